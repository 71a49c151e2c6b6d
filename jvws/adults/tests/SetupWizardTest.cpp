// The setup wizard offscreen over a fresh data root: the start-up and exit choice read from
// and written to the settings, the intro's check written at once, the children entered on
// the add-child page, and the limit of the programs page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "AutostartEntry.h"
#include "CAddAppAutoCheckListBox.h"
#include "CJVShortcutList.h"
#include "CPrefsWebPage.h"
#include "CSetWizAddKid.h"
#include "CSetWizStartupExitPage.h"
#include "CSetupWizard.h"
#include "CSetupWizardAddApp.h"
#include "CSetupWizardIntro.h"
#include "CSite.h"
#include "DeskItemFiles.h"
#include "KidSettingsFixture.h"
#include "PrefsRadioGroup.h"
#include "ProgramEntries.h"
#include "SetupMessage.h"
#include "StartMenuFixture.h"
#include "StoredPassword.h"

namespace jv::test {
namespace {

class SetupWizardTest : public KidSettingsFixture {
 protected:
  SetupWizardTest() {
    previous_ = adults::SetSetupMessageHook(
        [this](uint32_t id, const std::string&) { setupMessages_.push_back(id); });
  }
  ~SetupWizardTest() override { adults::SetSetupMessageHook(previous_); }

  std::unique_ptr<CSetupWizard> MakeWizard() {
    return std::make_unique<CSetupWizard>(
        app_, [this](CKid* kid) { added_.push_back(kid->GetFullName()); }, nullptr);
  }

  std::vector<uint32_t> setupMessages_;
  std::vector<std::string> added_;

 private:
  adults::SetupMessageHook previous_;
};

using Settings = CSetWizStartupExitPage::Settings;

// Every pair of stored settings shows one choice, and every choice writes its pair.
TEST_F(SetupWizardTest, TheStartupAndExitChoiceReadsAndWritesTheSettingsBothWays) {
  const int loaded[2][4] = {
      // exit 0, 1, 2, 3
      {1, 0, 0, 3},  // started with the session
      {2, 2, 3, 3},  // started by hand
  };
  for (int startup : {0, 1}) {
    for (int exit = 0; exit < 4; ++exit) {
      EXPECT_EQ(CSetWizStartupExitPage::ChoiceFor(startup, exit), loaded[startup][exit])
          << startup << " " << exit;
    }
  }
  EXPECT_EQ(CSetWizStartupExitPage::ChoiceFor(2, 0), 3) << "anything else";

  const struct {
    int choice;
    int startup, exit;
    bool runServices;
  } written[] = {{0, 0, 1, true}, {1, 0, 0, true}, {2, 1, 0, false}, {3, 1, 2, false}};
  for (const auto& w : written) {
    SCOPED_TRACE(w.choice);
    SetGeneral(IDS_STARTUP_OPTIONS, "1");
    SetGeneral(IDS_EXIT_OPTIONS, "2");
    SetRunServicesEntry(!w.runServices);
    auto wizard = MakeWizard();
    wizard->StartupExitPage()->Group()->Button(w.choice)->click();
    wizard->ApplyPages();
    EXPECT_EQ(General(IDS_STARTUP_OPTIONS), std::to_string(w.startup));
    EXPECT_EQ(General(IDS_EXIT_OPTIONS), std::to_string(w.exit));
    EXPECT_EQ(IsRunServicesEntrySet(), w.runServices);
    EXPECT_EQ(std::filesystem::exists(AutostartEntry(DeskString(IDS_PRODUCT_NAME)).File()),
              w.runServices);
  }

  // Started with the session and a way out shows choice 0, which Finish writes as is.
  SetGeneral(IDS_STARTUP_OPTIONS, "0");
  SetGeneral(IDS_EXIT_OPTIONS, "2");
  auto wizard = MakeWizard();
  EXPECT_TRUE(wizard->StartupExitPage()->Group()->Button(0)->isChecked());
  wizard->ApplyPages();
  EXPECT_EQ(General(IDS_EXIT_OPTIONS), "1");
  EXPECT_TRUE(IsRunServicesEntrySet());
}

// The intro's check is written the moment it is clicked, whatever ends the wizard.
TEST_F(SetupWizardTest, TheIntroCheckIsWrittenAtOnceAndSurvivesCancel) {
  {
    auto wizard = MakeWizard();
    EXPECT_FALSE(wizard->IntroPage()->DontShowAgainCheck()->isChecked());
    wizard->IntroPage()->DontShowAgainCheck()->click();
    EXPECT_EQ(General(IDS_USE_SETUP_WIZARD), "0");
    wizard->reject();
  }
  EXPECT_EQ(General(IDS_USE_SETUP_WIZARD), "0");
  auto wizard = MakeWizard();
  EXPECT_TRUE(wizard->IntroPage()->DontShowAgainCheck()->isChecked());
  wizard->IntroPage()->DontShowAgainCheck()->click();
  EXPECT_EQ(General(IDS_USE_SETUP_WIZARD), "1");
}

// Without a connection the wizard goes from the Internet page straight to its end; the
// connection is written on Next.
TEST_F(SetupWizardTest, NoConnectionJumpsToTheEndAndIsWrittenOnNext) {
  for (int type : {CPrefsWebPage::kNetwork, CPrefsWebPage::kModem, CPrefsWebPage::kNotConnected}) {
    SCOPED_TRACE(type);
    auto wizard = MakeWizard();
    wizard->WebPage()->ConnectionButton(type)->click();
    EXPECT_EQ(wizard->WebPage()->nextId(),
              type == CPrefsWebPage::kNotConnected ? CSetupWizard::kFinish : CSetupWizard::kSites);
    EXPECT_TRUE(wizard->WebPage()->validatePage());
    EXPECT_EQ(General(IDS_INTERNET_CONNECTION_TYPE), std::to_string(type));
  }
}

// Without a stored choice the Internet page takes what the system reports (network, or not
// connected); a parent's stored choice comes first.
TEST_F(SetupWizardTest, TheInternetPagePreselectsWhatTheSystemReports) {
  const struct {
    int reported;
    int selected;
  } cases[] = {
      {0, CPrefsWebPage::kNetwork},  // no network information
      {CSite::kConnectionLan, CPrefsWebPage::kNetwork},
      {CSite::kConnectionModem, CPrefsWebPage::kNetwork},
      {CSite::kConnectionNone, CPrefsWebPage::kNotConnected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    CSite::SetConnectionStateSource([&c] { return c.reported; });
    EXPECT_TRUE(MakeWizard()->WebPage()->ConnectionButton(c.selected)->isChecked());
  }
  SetGeneral(IDS_INTERNET_CONNECTION_TYPE, "1");
  EXPECT_TRUE(MakeWizard()->WebPage()->ConnectionButton(CPrefsWebPage::kModem)->isChecked());
  CSite::SetConnectionStateSource({});
}

// A first name makes a child at Finish; an empty one makes none; Next checks the names.
TEST_F(SetupWizardTest, FinishSavesTheChildOnScreenOnlyWithAFirstName) {
  {
    auto wizard = MakeWizard();
    EXPECT_TRUE(wizard->AddKidPage()->validatePage()) << "an empty first name leaves the page";
    wizard->ApplyPages();
  }
  app_.DropKidList();
  EXPECT_EQ(app_.GetKidList()->GetCount(), 1u) << "the guest only";
  EXPECT_TRUE(added_.empty());

  AddKid("Léa");
  auto wizard = MakeWizard();
  CSetWizAddKid* page = wizard->AddKidPage();
  QTest::keyClicks(page->FirstNameEdit(), QStringLiteral("LÉA"));
  EXPECT_TRUE(page->AddAnotherButton()->isEnabled());
  EXPECT_FALSE(page->validatePage());
  EXPECT_EQ(setupMessages_, std::vector<uint32_t>{IDS_NAME_IN_USE});
  page->FirstNameEdit()->clear();
  QTest::keyClicks(page->FirstNameEdit(), QStringLiteral("Hugo"));
  QTest::keyClicks(page->LastNameEdit(), QStringLiteral("Mar:tin"));
  EXPECT_EQ(page->LastNameEdit()->text(), QStringLiteral("Mar tin")) << "cleaned as typed";
  EXPECT_FALSE(page->PasswordEdit()->isEnabled());
  page->PasswordCheck()->click();
  EXPECT_TRUE(page->PasswordEdit()->isEnabled());
  QTest::keyClicks(page->PasswordEdit(), QStringLiteral("abcdefghijklmnopqrst"));
  EXPECT_EQ(page->PasswordEdit()->text().size(), CSetWizAddKid::kMaxPasswordLength);
  EXPECT_TRUE(page->validatePage());
  wizard->ApplyPages();

  EXPECT_EQ(added_, std::vector<std::string>{"Hugo Mar tin"});
  CKid* hugo = FindKid("Hugo", "Mar tin");
  ASSERT_NE(hugo, nullptr);
  EXPECT_EQ(hugo->m_passwordEnabled, 1);
  EXPECT_TRUE(CheckStoredPassword("ABCDEFGHIJKLMNOP", hugo->m_password.c_str()));
  app_.DropKidList();
  ASSERT_NE(FindKid("Hugo", "Mar tin"), nullptr) << "written to its folder";
}

// "Ajouter un autre enfant" saves at once and starts an empty child; a full family locks the
// inputs.
TEST_F(SetupWizardTest, AddingAnotherSavesAtOnceAndAFullFamilyLocksTheInputs) {
  auto wizard = MakeWizard();
  CSetWizAddKid* page = wizard->AddKidPage();
  QTest::keyClicks(page->FirstNameEdit(), QStringLiteral("Nina"));
  page->AddAnotherButton()->click();
  EXPECT_EQ(added_, std::vector<std::string>{"Nina"});
  EXPECT_TRUE(page->FirstNameEdit()->text().isEmpty());
  EXPECT_FALSE(page->AddAnotherButton()->isEnabled());
  EXPECT_NE(FindKid("Nina"), nullptr);

  CKidList* kids = app_.GetKidList();
  for (int i = int(kids->GetCount()); i < CSetWizAddKid::kMaxKids; ++i) {
    auto* kid = new CKid(nullptr);
    kid->m_firstName = "Enfant" + std::to_string(i);
    kids->AddSorted(kid);
  }
  page->OnSetActive();
  for (QWidget* input : std::initializer_list<QWidget*>{page->FirstNameEdit(), page->LastNameEdit(),
                                                        page->PasswordCheck(), page->PasswordEdit(),
                                                        page->PictureButton()}) {
    EXPECT_FALSE(input->isEnabled());
  }
}

// 290 programs on the desks and 11 checked: one too many, and none is added; 10 fit.
TEST_F(SetupWizardTest, ProgramsBeyondThreeHundredAreRefusedAtFinish) {
  StartMenuFolders folders(root_);
  folders.AddProgram("prog");
  for (int n = 0; n < 290; ++n) WriteProgramItem("Programme " + std::to_string(n), n);
  for (int n = 0; n < 11; ++n) {
    const std::string id = std::to_string(100 + n);
    StartMenuFolders::AddEntry(folders.Shared(), "app" + id + ".desktop",
                               StartMenuFolders::App("Jeu " + id, "prog"));
  }
  app_.ReloadDeskItemList();
  for (int checked : {11, 10}) {
    SCOPED_TRACE(checked);
    messages_.clear();
    auto wizard = MakeWizard();
    CSetupWizardAddApp* page = wizard->ProgramsPage();
    EXPECT_EQ(page->CheckList(), nullptr) << "searched only when shown";
    page->SetUp();
    CAddAppAutoCheckListBox* list = page->CheckList();
    ASSERT_EQ(list->count(), 11);
    for (int row = 0; row < checked; ++row) list->item(row)->setCheckState(Qt::Checked);
    EXPECT_TRUE(page->validatePage());
    if (checked == 11) AnswerNextMessage();
    wizard->ApplyPages();
    app_.ReloadDeskItemList();
    if (checked == 11) {
      EXPECT_EQ(messages_, std::vector<std::string>{DeskString(IDS_TOO_MANY_PROGRAMS, "1")});
      EXPECT_EQ(app_.GetDeskItemList()->CountApps(), 290);
    } else {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(app_.GetDeskItemList()->CountApps(), 300);
    }
  }
}

}  // namespace
}  // namespace jv::test
