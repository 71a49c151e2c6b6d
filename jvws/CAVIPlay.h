// The small video player under the start-up animation: it opens and plays a clip in its video
// window and turns what the media underneath reports into the system's mode, position, size
// and error notices for the current receiver (ZAVIPlayCallback). Its input watcher reports
// every key and mouse button over the video window and lets the event go on.
//
// The media underneath is a subclass's: MakeAviPlayer gives Qt Multimedia's player with a
// video widget; tests give their own.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

class QWidget;

class CAVIPlay : public QObject {
 public:
  ~CAVIPlay() override;

  // Stops, then opens the clip; false when it cannot be opened.
  bool Open(const QString& path);
  // Stops, then plays from the start; false when it cannot.
  bool Play();
  // Stops a clip that plays.
  void Stop();

  bool IsPlaying() const { return m_playing; }
  bool IsPaused() const { return m_paused; }
  QWidget* GetVideoWindow() const { return m_video; }
  // The clip's length in ms, read when it stopped.
  long GetLength() const { return m_length; }
  // The last error text.
  const QString& GetErrorText() const { return m_text; }

  // The notices of the media underneath, passed on to the current receiver. A stop clears
  // playing and paused first.
  void OnModeNotify(unsigned mode);
  void OnPositionNotify(long milliseconds);
  void OnMediaNotify(const QString& name);
  // The clip's frame size: the video window takes it, centred on the screen.
  void OnSizeNotify(QSize size);
  void OnErrorNotify(const QString& text);

  // The mode's name, empty for an unknown one.
  static QString ModeName(unsigned mode);

 protected:
  // `video` the window the clip shows in, kept by its parent; the input watcher watches it.
  explicit CAVIPlay(QWidget* video);

  // The media underneath; each false when it fails. A subclass stops its media when it goes.
  virtual bool OpenMedia(const QString& path) = 0;
  virtual bool PlayFromStart() = 0;
  virtual bool StopMedia() = 0;
  virtual long MediaLength() const = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsOverVideo(QObject* receiver) const;

  bool m_playing = false;
  bool m_paused = false;
  QWidget* m_video;
  QString m_text;
  long m_length = 0;
};

// Qt Multimedia's player showing its clip in a video widget made as a child of `parent`.
std::unique_ptr<CAVIPlay> MakeAviPlayer(QWidget* parent);
