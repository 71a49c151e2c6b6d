// The progress window of a long job on the GUI thread (CProcessingDlg.h): started with the
// job's range and text, asked whether Cancel was pressed, finished when the job ends.
#pragma once

#include <QString>
#include <memory>

#include "CProcessingDlg.h"
#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT CProcessingThread {
 public:
  CProcessingThread(int minimum, int maximum, const QString& text, bool showCancel,
                    bool hideWhenShort);

  CProcessingDlg* GetDialog() const { return m_dialog.get(); }
  // Whether Cancel was pressed; the job decides itself when to stop.
  bool IsCancelled();
  // Closes the window and deletes this object; the caller must not use it afterwards.
  void Finish();

 private:
  ~CProcessingThread() = default;

  std::unique_ptr<CProcessingDlg> m_dialog;
};

// Shows the progress window of a job from `minimum` to `maximum`; with `hideWhenShort` a job
// of 25 steps or fewer keeps it hidden.
JVWSSHARED_EXPORT CProcessingThread* StartProcessingThread(int minimum, int maximum,
                                                           const QString& text, bool showCancel,
                                                           bool hideWhenShort);
