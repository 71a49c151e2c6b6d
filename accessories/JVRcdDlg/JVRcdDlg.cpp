// The recording library's entry points, with the types the sound player calls them through.
#include "CRecordDialog.h"
#include "RecordingDialogLibrary.h"

#define JV_EXPORT extern "C" __attribute__((visibility("default")))

JV_EXPORT int LoadDialog(QWidget* parent, const char* startSound, const char* savePath,
                         int displayScale, LOGFONTA* captionFont, int okPictureId,
                         const char* title) {
  return CRecordDialog::LoadDialog(parent, startSound, savePath, displayScale, captionFont,
                                   okPictureId, title);
}

JV_EXPORT QDialog* CreatedDialog() {
  return CRecordDialog::CreatedDialog();
}

JV_EXPORT int DoAction() {
  return CRecordDialog::RunCreatedDialog();
}

// The compiler checks the exports against the types the callers use.
static_assert(std::is_same_v<decltype(&LoadDialog), LoadDialogFunction>);
static_assert(std::is_same_v<decltype(&CreatedDialog), CreatedDialogFunction>);
static_assert(std::is_same_v<decltype(&DoAction), DoActionFunction>);
