/*
 * Wraps the progress window in an object the job holds by pointer; no thread is started, and the
 * window lives on the caller's.
 */
#include "CProcessingThread.h"

CProcessingThread::CProcessingThread(int minimum, int maximum, const QString& text, bool showCancel,
                                     bool hideWhenShort)
    : m_dialog(
          std::make_unique<CProcessingDlg>(minimum, maximum, text, showCancel, hideWhenShort)) {
  m_dialog->Create();
  // Gives the window a first turn to paint before the job begins.
  m_dialog->ProcessPendingEvents();
}

bool CProcessingThread::IsCancelled() {
  // Handles waiting clicks first, so a Cancel just pressed is seen by this check.
  m_dialog->ProcessPendingEvents();
  return m_dialog->IsCancelled();
}

void CProcessingThread::Finish() {
  m_dialog->hide();
  delete this;
}

CProcessingThread* StartProcessingThread(int minimum, int maximum, const QString& text,
                                         bool showCancel, bool hideWhenShort) {
  return new CProcessingThread(minimum, maximum, text, showCancel, hideWhenShort);
}
