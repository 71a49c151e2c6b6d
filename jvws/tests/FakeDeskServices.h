// Desk services that tests script: the dialogs' answers, the boxes' answers in turn, and a log
// of what the screens asked for.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeskMessages.h"
#include "DeskServices.h"

namespace jv::test {

class FakeAdultSection final : public AdultSection {
 public:
  // The widget belongs to the Qt parent and is not deleted here, so Widget() is valid only while
  // the parent lives. The log must outlive the section too.
  explicit FakeAdultSection(QWidget* parent, std::vector<std::string>* log)
      : widget_(new QWidget(parent)), log_(log) {
    widget_->resize(500, 400);
  }
  QWidget* Widget() override { return widget_; }
  int GetViewStyle() const override { return style_; }
  void SetViewStyle(int style) override { style_ = style; }
  void ResortPages() override { log_->push_back("resort"); }
  bool IsDeskViewPageActive() const override { return false; }
  void SetSortOrder(int order) override { log_->push_back("sort " + std::to_string(order)); }
  void RunSetupWizard() override { log_->push_back("wizard"); }
  void RunPreferences() override { log_->push_back("preferences"); }

 private:
  QWidget* widget_;  // the main window's child
  std::vector<std::string>* log_;
  int style_ = 0;
};

class FakeDeskServices final : public DeskServices {
 public:
  // Given at every call, unlike the box answers, which are used up one by one.
  int kidPasswordAnswer = IDOK;
  std::optional<std::string> newPassword;
  int adultPasswordAnswer = IDOK;
  // Runs while the adults' gate is up, as a parent's keys would.
  std::function<void()> whileAdultGateOpen;
  // When false, the request is still logged but null is returned.
  bool adultSectionAvailable = true;
  // Answers of the picture boxes in turn; IDOK once they run out.
  std::deque<int> boxAnswers;
  bool powerOffWorks = true;
  // Kept apart from log, so the order of boxes against logged steps can't be read from either.
  std::vector<unsigned> boxes;  // the boxes' message ids
  std::vector<std::string> log;
  int beeps = 0;
  // Rises with each SetAppletHook and falls with each UnhookAppletHook, so 0 means balanced and an
  // extra unhook gives -1. hookCalls only rises: set, set, unhook leaves level 1 and calls 2.
  int hookLevel = 0;
  int hookCalls = 0;
  std::vector<int> hookModes;
  std::vector<QString> warnings;

  int RunKidPassword(QWidget*, CKid&, int) override {
    log.push_back("kid password");
    return kidPasswordAnswer;
  }
  std::optional<std::string> RunKidNewPassword(QWidget*, CKid&, int) override {
    log.push_back("new kid password");
    return newPassword;
  }
  int RunAdultPassword(QWidget*, const std::string&) override {
    log.push_back("adult password");
    // The function is taken out before it runs, so it runs once and can open the gate again
    // without calling itself. It may also change adultPasswordAnswer, which is read afterwards.
    if (whileAdultGateOpen) std::exchange(whileAdultGateOpen, nullptr)();
    return adultPasswordAnswer;
  }
  std::unique_ptr<AdultSection> OpenAdultSection(QWidget* parent) override {
    log.push_back("adult section");
    if (!adultSectionAvailable) return nullptr;
    // The section shares this log, so its steps fall in order among those of the services, which
    // must outlive it.
    return std::make_unique<FakeAdultSection>(parent, &log);
  }
  int ArtMessageBox(QWidget*, unsigned messageId, const ArtButtonSpec&,
                    const ArtButtonSpec&) override {
    boxes.push_back(messageId);
    // With boxAnswers = {IDCANCEL}, the first box answers IDCANCEL and the next IDOK.
    if (boxAnswers.empty()) return IDOK;
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  void Warning(QWidget*, const QString& text) override { warnings.push_back(text); }
  void Beep() override { ++beeps; }
  void PlayGreeting(CKid&) override { log.push_back("greeting"); }
  void PlayWaveUntilClick(unsigned id, const ResourceModule&, QWidget*) override {
    // Returns at once without waiting for a click; id 12 logs "sound 12".
    log.push_back("sound " + std::to_string(id));
  }
  void ShowSplash(QWidget*) override { log.push_back("splash"); }
  void CloseSplash() override { log.push_back("splash closed"); }
  void ShowAbout(QWidget*) override { log.push_back("about"); }
  void ShowHelp(const QString& anchor, bool search) override {
    log.push_back("help " + anchor.toStdString() + (search ? " search" : ""));
  }
  void RunPrinterSetup(QWidget*) override { log.push_back("printer setup"); }
  void SetAppletHook(int mode, QWidget*) override {
    ++hookLevel;
    ++hookCalls;
    hookModes.push_back(mode);
  }
  void UnhookAppletHook() override { --hookLevel; }
  bool PowerOff() override {
    // Logged before the answer, so a refused power-off shows up as well.
    log.push_back("power off");
    return powerOffWorks;
  }
};

}  // namespace jv::test
