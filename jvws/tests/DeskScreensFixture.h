// Fixture of the main window's, the selection screen's and the desk window's tests: a data
// root with the shipped themes installed (ThemeTest), a family written to disk, desk items in
// the base list, an application object over the fake platform on an 800 × 600 screen, and
// scripted desk services.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CDeskWin.h"
#include "CKid.h"
#include "CMainWind.h"
#include "CSelectWin.h"
#include "CShellLinkObject.h"
#include "CSiteDatabase.h"
#include "FakeDeskServices.h"
#include "GeneralSettings.h"
#include "MessageReport.h"
#include "ThemeTestSupport.h"

namespace jv::test {

class DeskScreensTest : public ThemeTest {
 protected:
  DeskScreensTest() {
    previous_ = SetMessageReporter([](const std::string&) {});
    std::filesystem::remove_all(GetChildrenFolder() + "Alpha");
    platform_.screen = {800, 600};
  }
  ~DeskScreensTest() override {
    main_.reset();
    app_.DropKidList();
    TheSiteDatabase().Close();
    SetMessageReporter(previous_);
  }

  // A child written to its folder.
  static void AddKid(const std::string& first, const std::function<void(CKid&)>& setup = {}) {
    CKid kid(nullptr);
    kid.m_firstName = first;
    if (setup) setup(kid);
    ASSERT_TRUE(kid.Save());
  }
  // `count` programs in the base list, named by number.
  static void AddPrograms(int count) {
    const std::string base = GetBaseListFolder();
    std::filesystem::create_directories(base);
    for (int n = 0; n < count; ++n) {
      const std::string name = "Raccourci vers Jeu " + std::to_string(100 + n);
      CShellLinkObject::CreateShortcut("/usr/bin/jeu", base + "/" + name + ".Encre", "");
      WriteFile(base + "/" + name + ".ini", "[Joyvale]\nFullPath=/usr/bin/jeu\n");
    }
  }
  static void SetGeneral(uint32_t nameId, int value) { WriteGeneralInt(nameId, value); }

  static void Pump() {
    for (int n = 0; n < 5; ++n) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // Lets the event loop run until the condition holds, at most two seconds.
  static bool WaitFor(const std::function<bool()>& condition) {
    for (int n = 0; n < 200 && !condition(); ++n) {
      Pump();
      QThread::msleep(10);
    }
    return condition();
  }
  // The main window, after its start-up picture: the selection screen.
  void Start() {
    main_ = std::make_unique<CMainWind>(app_, services_, [this] { ++quits_; });
    PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
    Pump();
  }
  // Picks the tile at `index` on the selection screen.
  void Choose(int index) {
    ASSERT_NE(main_->SelectWin(), nullptr);
    main_->SelectWin()->OnTileChosen(index);
    Pump();
  }
  CKid* KidAt(int index) {
    const auto& kids = app_.GetKidList()->Kids();
    return *std::next(kids.begin(), index);
  }

  FakeDeskServices services_;
  std::unique_ptr<CMainWind> main_;
  int quits_ = 0;

 private:
  MessageReporter previous_;
};

}  // namespace jv::test
