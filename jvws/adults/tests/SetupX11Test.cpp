// The first opening of the adults' section on a fresh data root, on the test X server through
// the program's real desk services: the setup wizard takes the adults' password, the start-up
// and exit choice (the autostart entry appears), a child with a picture and a password, two
// programs found in the test's application folder, the Internet connection and a look at the
// approved sites (in a stand-in browser, closed when the page is left); then "Options..." changes
// the password and the start-up (the autostart entry goes), and the gate takes only the new
// password. Clicked and typed through XTest. Screenshots adults-wizard.png and
// adults-preferences.png.
#include <signal.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QWizard>
#include <algorithm>
#include <fstream>
#include <string>

#include "AdultSectionX11Fixture.h"
#include "AutostartEntry.h"
#include "CAddAppAutoCheckListBox.h"
#include "CAdultKidPage.h"
#include "CAdultPassDlg.h"
#include "CAdultPrefWin.h"
#include "CBitmapGridWnd.h"
#include "CImportDlg.h"
#include "CJVShortcut.h"
#include "CJVShortcutList.h"
#include "CKid.h"
#include "CKidList.h"
#include "CPrefsPasswordPage.h"
#include "CPrefsStartupPage.h"
#include "CPrefsWebPage.h"
#include "CSetWizAddKid.h"
#include "CSetWizStartupExitPage.h"
#include "CSetupWizard.h"
#include "CSetupWizardAddApp.h"
#include "CSetupWizardIntro.h"
#include "CSetupWizardSites.h"
#include "CSite.h"
#include "GeneralSettings.h"
#include "PrefsRadioGroup.h"
#include "StartMenuFixture.h"
#include "StoredPassword.h"
#include "WhenGateShows.h"
#include "WhenShown.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr xcb_keysym_t kSpaceKey = 0x20;

class SetupX11Test : public AdultSectionX11Fixture {
 protected:
  SetupX11Test() : folders_(root_) {
    // The children's pictures come from the icon editor's library.
    fs::create_symlink(JV_INSTALL_DIR "/libJVIcnEdt.so", install() / "libJVIcnEdt.so");
    // A fresh data root: the wizard opens with the section.
    SetGeneral(IDS_USE_SETUP_WIZARD, 1);
    // A stand-in for the children's browser that notes its pid and arguments and shows a
    // window until it is asked to close.
    std::ofstream(install() / "jbrowser")
        << "#!/bin/sh\nprintf '%s\\n' \"$$\" \"$@\" > \"$JOYVALE_ROOT/browser.tmp\"\n"
        << "mv \"$JOYVALE_ROOT/browser.tmp\" \"$JOYVALE_ROOT/browser-started\"\n"
        << "exec \"" JV_TEST_BIN_DIR "/jvplatform_x11_client\" Navigateur\n";
    fs::permissions(install() / "jbrowser", fs::perms::owner_all);
    CSite::SetConnectionStateSource([] { return 0; });
    // Two programs in the session's application folder.
    for (const char* name : {"Dessin", "Musique"}) {
      const std::string program =
          folders_.AddProgram(QString::fromUtf8(name).toLower().toStdString());
      StartMenuFolders::AddEntry(folders_.User(), std::string(name) + ".desktop",
                                 StartMenuFolders::App(name, program));
    }
  }
  ~SetupX11Test() override {
    CSite::SetConnectionStateSource({});
    const std::string started = ReadFile(root_.root() / "browser-started");
    if (!started.empty()) ::kill(std::stoi(started), SIGTERM);
  }

  static std::string StoredAdultPassword() {
    std::string stored;
    ReadSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD), &stored, "");
    return stored;
  }
  static bool AutostartEntryExists() {
    return fs::exists(AutostartEntry(DeskString(IDS_PRODUCT_NAME)).File());
  }

  StartMenuFolders folders_;
};

// A check box or radio button takes clicks on its mark and text only.
void ClickMark(QAbstractButton* button) {
  clickAt(button->mapToGlobal(QPoint(8, button->height() / 2)));
  QTest::qWait(100);
}

void ClickNext(QWizard& wizard, int expectedPage) {
  Click(wizard.button(QWizard::NextButton));
  ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.currentId() == expectedPage; }, 10000))
      << wizard.currentId();
}

// What the parent does in the wizard, while it runs modally.
void WalkThroughWizard(CSetupWizard& wizard, const fs::path& root) {
  ASSERT_TRUE(waitExposed(wizard));
  ASSERT_EQ(wizard.currentId(), CSetupWizard::kIntro);
  // Not again at the next opening.
  ClickMark(wizard.IntroPage()->DontShowAgainCheck());
  ClickNext(wizard, CSetupWizard::kPassword);

  Click(wizard.PasswordPage()->PasswordEdit());
  typeText(QStringLiteral("Tournesol"));
  Click(wizard.PasswordPage()->ConfirmEdit());
  typeText(QStringLiteral("tournesol"));
  ClickNext(wizard, CSetupWizard::kStartupExit);

  // Maximum security, the computer left on: started with the session, left by the adults.
  ClickMark(wizard.StartupExitPage()->Group()->Button(1));
  EXPECT_TRUE(wizard.StartupExitPage()->Group()->Button(1)->isChecked());
  ClickNext(wizard, CSetupWizard::kAddKid);

  CSetWizAddKid* kid = wizard.AddKidPage();
  Click(kid->FirstNameEdit());
  typeText(QStringLiteral("Lucie"));
  bool chosen = false;
  ChooseStockPictureWhenShown(4, &chosen);
  Click(kid->PictureButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }, 10000));
  ClickMark(kid->PasswordCheck());
  EXPECT_TRUE(kid->PasswordEdit()->hasFocus());
  typeText(QStringLiteral("soleil"));
  Shot(QStringLiteral("adults-wizard.png"));
  ClickNext(wizard, CSetupWizard::kAddInst);
  EXPECT_FALSE(wizard.button(QWizard::HelpButton)->isVisible());
  ClickNext(wizard, CSetupWizard::kAddApp);

  // The search of the application folders, then the two programs checked.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return wizard.ProgramsPage()->CheckList() != nullptr; }, 10000));
  CAddAppAutoCheckListBox* list = wizard.ProgramsPage()->CheckList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
  ASSERT_EQ(list->count(), 2);
  for (const char* title : {"Dessin", "Musique"}) {
    ClickRow(list, QString::fromUtf8(title));
    pressKey(kSpaceKey);
    QTest::qWait(100);
    EXPECT_TRUE(list->IsRowChecked(list->FindRowByTitle(QString::fromUtf8(title)))) << title;
  }
  ClickNext(wizard, CSetupWizard::kWeb);

  ClickMark(wizard.WebPage()->ConnectionButton(CPrefsWebPage::kNetwork));
  ClickNext(wizard, CSetupWizard::kSites);

  Click(wizard.SitesPage()->ApprovedButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(root / "browser-started"); }, 10000))
      << "the children's browser was not started";
  ClickNext(wizard, CSetupWizard::kFinish);
  // Leaving the page closed the browser it opened.
  const int browser = std::stoi(ReadFile(root / "browser-started"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(browser, 0) != 0; }, 5000));
  Click(wizard.button(QWizard::FinishButton));
}

// What the parent does in the preferences, while they run modally.
void ChangePasswordAndStartup(CAdultPrefWin& preferences) {
  ASSERT_TRUE(waitExposed(preferences));
  CPrefsPasswordPage* password = preferences.PasswordPage();
  Click(password->PasswordEdit());
  typeText(QStringLiteral("Marguerite"));
  Click(password->ConfirmEdit());
  typeText(QStringLiteral("marguerite"));
  ClickTab(preferences.Tabs(), preferences.StartupPage());
  ClickMark(preferences.StartupPage()->Group()->Button(1));
  Shot(QStringLiteral("adults-preferences.png"));
  bool told = false;
  WhenShown<QMessageBox>([&told](QMessageBox& box) {
    told = box.text() == QString::fromStdString(DeskString(IDS_PASSWORD_CHANGED));
    Click(box.button(QMessageBox::Ok));
  });
  Click(preferences.OkButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return told; }, 5000));
}

TEST_F(SetupX11Test, TheFirstOpeningRunsTheWizardAndTheOptionsChangeThePassword) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  platform_.screen = {screen.width(), screen.height()};
  ASSERT_FALSE(AutostartEntryExists());

  bool walked = false;
  WhenShown<CSetupWizard>([&](CSetupWizard& wizard) {
    auto done = qScopeGuard([&] {
      walked = true;
      QTest::qWait(300);
      if (wizard.isVisible()) wizard.reject();
    });
    WalkThroughWizard(wizard, root_.root());
  });
  OpenSection();
  ASSERT_TRUE(QTest::qWaitFor([&] { return walked; }, 60000));

  // What Finish wrote.
  EXPECT_TRUE(CheckStoredPassword("TOURNESOL", StoredAdultPassword().c_str()));
  EXPECT_EQ(ReadGeneralInt(IDS_STARTUP_OPTIONS, -1), 0);
  EXPECT_EQ(ReadGeneralInt(IDS_EXIT_OPTIONS, -1), 0);
  EXPECT_TRUE(AutostartEntryExists());
  EXPECT_EQ(ReadGeneralInt(IDS_INTERNET_CONNECTION_TYPE, -1), 0);
  EXPECT_EQ(ReadGeneralInt(IDS_USE_SETUP_WIZARD, -1), 0);
  CKid* lucie = nullptr;
  for (CKid* kid : app_.GetKidList()->Kids()) {
    if (kid->m_firstName == "Lucie") lucie = kid;
  }
  ASSERT_NE(lucie, nullptr);
  EXPECT_EQ(lucie->m_passwordEnabled, 1);
  EXPECT_TRUE(CheckStoredPassword("SOLEIL", lucie->m_password.c_str()));
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Lucie/KidIcon.bmp"));
  EXPECT_EQ(Page<CAdultKidPage>()->Model().Count(), 2) << "the guest and Lucie";
  std::vector<std::string> titles;
  CJVShortcutList* items = app_.GetDeskItemList();
  for (int i = 0; i < items->GetCount(); ++i) titles.push_back(items->GetAt(i)->GetTitle());
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Dessin", "Musique"}));

  // "Options...": a new password, and started by hand.
  bool changed = false;
  WhenShown<CAdultPrefWin>([&](CAdultPrefWin& preferences) {
    auto done = qScopeGuard([&] {
      changed = true;
      QTest::qWait(300);
      if (preferences.isVisible()) preferences.reject();
    });
    ChangePasswordAndStartup(preferences);
  });
  ChooseFileMenu(QStringLiteral("Options..."));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed; }, 30000));
  EXPECT_EQ(ReadGeneralInt(IDS_STARTUP_OPTIONS, -1), 1);
  EXPECT_FALSE(AutostartEntryExists());

  // The gate refuses the old password and takes the new one.
  ReturnToChildren();
  main_->activateWindow();
  QTest::qWait(300);
  bool oldRefused = false;
  WhenGateShows([&](CAdultPassDlg* gate) {
    auto closeGate = qScopeGuard([gate] {
      QTest::qWait(300);
      if (gate->isVisible()) gate->reject();
    });
    ASSERT_TRUE(waitExposed(*gate));
    ASSERT_TRUE(QTest::qWaitForWindowActive(gate));
    typeLetters("tournesol");
    pressKey(kReturnKey);
    QTest::qWait(200);
    ASSERT_TRUE(gate->isVisible());
    oldRefused = gate->ErrorLine()->isVisible();
    typeLetters("marguerite");
    pressKey(kReturnKey);
  });
  PressAdultHotKey();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }, 15000));
  EXPECT_TRUE(oldRefused);
}

}  // namespace
}  // namespace jv::test
