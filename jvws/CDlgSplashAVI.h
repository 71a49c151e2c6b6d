// The start-up animation: a frameless modal window on a black ground, centred on the screen,
// that plays a clip (the install folder's Logojv2.avi) in its video window and ends when the
// clip stops: IDOK, the video area filled black first. When closable, a key or mouse button
// over the video ends it with 0 (and the video window still gets the event). A clip that
// cannot be opened or played, or that reports an error, ends it at once with kNotPlayed, so
// that the caller shows the still picture instead.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "Palette.h"

class CAVIPlay;
class ZAVICallback;

class CDlgSplashAVI : public QDialog {
 public:
  static constexpr int kNotPlayed = -1;
  // The picture whose colour table is the animation's palette.
  static constexpr unsigned kPalettePicture = 131;
  static constexpr QSize kVideoSize{640, 480};

  CDlgSplashAVI(QWidget* parent, bool closable);
  ~CDlgSplashAVI() override;

  virtual void SetClipName(const QString& path) { m_clipPath = path; }
  // Opens the clip, plays it once the window shows, and runs until it ends (see above).
  int DoModal();

  // The animation's palette in `window` (else the main window); the number of entries
  // realised, which a true-colour display never needs: 0. With `redraw` the window and its
  // children are drawn again.
  virtual int RealizePaletteIn(QWidget* window, bool redraw);

  // The player's reports.
  virtual void OnError(const QString& text);
  virtual void OnModeChange(const QString& name, unsigned mode);
  virtual void OnPosition(long milliseconds);
  virtual void OnMedia(const QString& name);
  virtual void OnSize(QWidget* window);
  virtual void OnUserInput();

  bool IsStarted() const { return m_started; }
  // Whether the video area was filled black at the clip's end.
  bool IsBlackedOut() const { return m_blackedOut; }
  CAVIPlay* GetPlayer() const { return m_player.get(); }
  const jv::Palette* GetPalette() const { return m_palette.get(); }

 protected:
  // The player; tests give their own.
  virtual std::unique_ptr<CAVIPlay> MakePlayer();

  void paintEvent(QPaintEvent* event) override;

 private:
  // Palette, player and the clip opened; false when it cannot be opened.
  bool OnInitDialog();
  void PlayClip();
  bool MakePalette();
  // Ends the dialog with `result`, also before its modal run starts; the first end counts.
  void End(int result);

  std::unique_ptr<jv::Palette> m_palette;
  std::unique_ptr<ZAVICallback> m_callback;
  std::unique_ptr<CAVIPlay> m_player;
  QString m_clipPath;
  bool m_started = false;
  bool m_closable;
  bool m_blackedOut = false;
  bool m_playAsked = false;
  bool m_ended = false;
  int m_result = 0;
};
