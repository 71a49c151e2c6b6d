// The entry points of the sound-recording dialog library "JVRcdDlg.dll", which the sound player
// and the voice-mail accessory load by name. The caller makes the library the current resource
// module around the calls, deletes the dialog CreatedDialog returned after DoAction, and then
// frees the library.
#pragma once

class QDialog;
class QWidget;
struct LOGFONTA;

extern "C" {
// Builds the dialog and keeps it as the library's one current dialog; 1, or 0 when it failed.
using LoadDialogFunction = int (*)(QWidget* parent, const char* startSound, const char* savePath,
                                   int displayScale, LOGFONTA* captionFont, int okPictureId,
                                   const char* title);
// The dialog kept by the last LoadDialog, or null.
using CreatedDialogFunction = QDialog* (*)();
// Runs the kept dialog modally: 1 when a new recording was saved to the save path, 0 when
// not, 2 when no dialog is kept.
using DoActionFunction = int (*)();
}

constexpr const char* kRecordingDialogLibrary = "JVRcdDlg.dll";
constexpr const char* kRecordingDialogModule = "JVRcdDlg";
