// The recording dialog: a child records up to eight seconds from the microphone, listens to it
// and saves it to a wave file. Record, Stop and Play drive the library's WaveDevice; Save ends
// the dialog with 1 when the recording reached its file, Cancel (also Escape) with 0 after
// telling the parent window that it closed. The bar under the buttons shows how much of the
// eight seconds the recording holds, or how far a playback has come.
//
// One dialog at a time: the library keeps the one LoadDialog made, and refuses to make another
// while it runs.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <memory>
#include <string>

#include "WaveDevice.h"

class CArtProgressCtrl;
class CImage;
class CImageButton;
struct LOGFONTA;

class CRecordDialog : public QDialog {
 public:
  // The dialog's commands, the ids of the buttons.
  enum : int { kSave = 2044, kCancel = 2024, kPlay = 2030, kRecord = 2040, kStop = 2034 };
  static constexpr int kBackgroundId = 2002;
  static constexpr uint32_t kLimitMs = 8000;
  static constexpr int kTimerMs = 250;

  CRecordDialog(QWidget* parent, const char* source, const char* target, int scale,
                const LOGFONTA* font, int savePictureId, const char* title);
  ~CRecordDialog() override;

  // Opens the source (or an empty recording) and runs the dialog modally: 1 when the recording
  // was saved, 0 when not. A source that cannot be opened shows the error box and gives 0.
  int DoAction();

  void OnRecord();
  void OnPlay();
  void OnStop();
  void OnOK();
  void OnCancel();
  void reject() override { OnCancel(); }

  CImageButton* Button(int id) const;
  CArtProgressCtrl* TimeBar() const { return m_timeBar; }
  const QString& Title() const { return m_title; }
  const QFont& BoldFont() const { return m_font; }
  jv::WaveDevice& Device() { return m_device; }
  bool IsBusy() const { return m_busy; }

  // The entry points' work: LoadDialog makes and keeps a dialog (1, or 0 when it failed or one
  // runs), CreatedDialog gives it, RunCreatedDialog runs it (2 when there is none to run).
  static int LoadDialog(QWidget* parent, const char* source, const char* target, int scale,
                        LOGFONTA* font, int savePictureId, const char* title);
  static CRecordDialog* CreatedDialog();
  static int RunCreatedDialog();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CImageButton* MakeButton(int id, int placeId, int up, int down, int disabled);
  // Stops what runs; false, after the error box and closing the device, when that failed.
  bool MCIStop();
  void OnTimer();
  void OnMCINotify(int error);
  // Shows the error box, closes the device and ends the dialog with 0.
  void Fail(int error);
  void StartTimeBar();

  CArtProgressCtrl* m_timeBar = nullptr;
  QElapsedTimer m_start;  // since recording or playing started
  CImageButton* m_record = nullptr;
  CImageButton* m_play = nullptr;
  CImageButton* m_stop = nullptr;
  CImageButton* m_save = nullptr;
  CImageButton* m_cancel = nullptr;
  std::string m_source;
  std::string m_target;
  QString m_title;
  int m_savePictureId;
  bool m_busy = false;      // recording or playing was started and not stopped
  bool m_recorded = false;  // a recording was started in this dialog
  bool m_playing = false;   // what runs is a playback (the bar follows the clock)
  QFont m_font;
  int m_scale;
  std::unique_ptr<CImage> m_background;
  QTimer m_timer;
  jv::WaveDevice m_device;
};
