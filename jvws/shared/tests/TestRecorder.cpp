// A recording dialog library for the sound player's tests, loaded as "JVRcdDlg.dll". Each call
// appends a line to the file named by JV_TEST_RECORDER_LOG: what LoadDialog was given and the
// resource module current then, that DoAction ran, that the dialog was deleted. DoAction saves
// a short recording when the title is "save" or JV_TEST_RECORDER_SAVE is set, and cancels
// otherwise. Built without DoAction
// (JV_TEST_RECORDER_NO_DO_ACTION) it stands for a library that lacks an entry point.
#include <QDialog>
#include <cstdlib>
#include <fstream>
#include <string>

#include "LOGFONTA.h"
#include "ResourceModule.h"
#include "WaveFile.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Log(const std::string& line) {
  if (const char* file = std::getenv("JV_TEST_RECORDER_LOG")) {
    std::ofstream(file, std::ios::app) << line << "\n";
  }
}

class TestRecordDialog : public QDialog {
 public:
  TestRecordDialog(QWidget* parent, std::string savePath, bool save)
      : QDialog(parent), savePath_(std::move(savePath)), save_(save) {}
  ~TestRecordDialog() override { Log("deleted"); }

  int run() {
    Log("do");
    if (!save_) return 0;
    jv::WaveSound recording;
    recording.samples.assign(1102, '\x90');
    return jv::WaveFile::write(savePath_, recording) ? 1 : 0;
  }

 private:
  std::string savePath_;
  bool save_;
};

TestRecordDialog* current = nullptr;

}  // namespace

EXPORT int LoadDialog(QWidget* parent, const char* startSound, const char* savePath,
                      int displayScale, LOGFONTA* captionFont, int okPictureId, const char* title) {
  Log("load module=" + jv::CurrentResourceModule().toStdString() +
      " parent=" + (parent ? parent->objectName().toStdString() : "none") + " start=" + startSound +
      " save=" + savePath + " scale=" + std::to_string(displayScale) + " font=" +
      captionFont->lfFaceName + " ok=" + std::to_string(okPictureId) + " title=" + title);
  current = new TestRecordDialog(
      parent, savePath, std::string(title) == "save" || std::getenv("JV_TEST_RECORDER_SAVE"));
  return 1;
}

EXPORT QDialog* CreatedDialog() {
  return current;
}

#ifndef JV_TEST_RECORDER_NO_DO_ACTION
EXPORT int DoAction() {
  return current ? current->run() : 2;
}
#endif
