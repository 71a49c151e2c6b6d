// The progress window of long work done on the GUI thread: a text, a bar, a looping animation
// and an optional Cancel button, application-modal. The work itself keeps it alive: each
// SetPosition, SetRange and cancel check lets it handle what is pending, at most every 40 ms
// (ProcessPendingEvents). Very short jobs may keep it hidden.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "JvwsSharedExport.h"

class QLabel;
class QProgressBar;
class QPushButton;
namespace jv {
class AnimateControl;
}

class JVWSSHARED_EXPORT CProcessingDlg : public QDialog {
 public:
  enum : int { kAnimationId = 205 };

  CProcessingDlg(int minimum, int maximum, const QString& text, bool showCancel,
                 bool hideWhenShort);
  ~CProcessingDlg() override;

  // Shows the window (unless the job is short and may stay hidden) with its text, its bar
  // (none when minimum ≥ maximum, the text then centred), its animation and Cancel.
  void Create();

  // The bar's new position; returns the previous one (0 without a bar).
  int SetPosition(int position);
  void SetRange(int minimum, int maximum);
  void EnableProgress(bool enable) { m_progressInUse = enable; }
  void ShowCancelButton(bool show);
  bool IsCancelled() const { return m_cancelled; }

  // Repaints, animates and takes clicks on this window when 40 ms have passed since it last
  // did. Other windows get no input (the window is modal), sockets wait, and timers of other
  // objects are held back until the window goes (they fire again later).
  void ProcessPendingEvents();

  QProgressBar* GetProgressBar() const { return m_bar; }
  QLabel* GetMessageField() const { return m_message; }
  QPushButton* GetCancelButton() const { return m_cancel; }
  jv::AnimateControl* GetAnimation() const { return m_animation; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int m_minimum;
  int m_maximum;
  bool m_hideWhenShort;
  bool m_showCancel;
  QString m_text;
  bool m_progressInUse = true;
  bool m_cancelled = false;
  QLabel* m_message;
  QProgressBar* m_bar;
  QPushButton* m_cancel;
  jv::AnimateControl* m_animation;
  QElapsedTimer m_sinceEvents;
};
