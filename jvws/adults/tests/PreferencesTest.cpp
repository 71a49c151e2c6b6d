// The preferences offscreen over a fresh data root: the adults' password as the gate checks
// it, the start-up and exit choices with their warning, the Internet page's controls and
// range, and only the tabs that were shown written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AutostartEntry.h"
#include "CAdultPrefWin.h"
#include "CPrefsExitPage.h"
#include "CPrefsPasswordPage.h"
#include "CPrefsSoundPage.h"
#include "CPrefsStartupPage.h"
#include "CPrefsWebPage.h"
#include "DeskFixture.h"
#include "DeskStrings.h"
#include "PrefsRadioGroup.h"
#include "ProgramEntries.h"
#include "SetupMessage.h"
#include "StoredPassword.h"

namespace jv::test {
namespace {

// Drives the preferences sheet through its real widgets and then reads the settings back. A test
// may first store settings, then opens a sheet, shows tabs and clicks or fills their controls, and
// ends with ApplyShownPages or OnOK. Messages raised on the way go to a hook that keeps their ids
// in messages_, so a test clears that list before the step whose messages it compares. Several
// sheets opened in one test share the same store, so a later sheet starts from what an earlier one
// wrote.
class PreferencesTest : public DeskFixture {
 protected:
  PreferencesTest() {
    previous_ = adults::SetSetupMessageHook(
        [this](uint32_t id, const std::string&) { messages_.push_back(id); });
  }
  // The hook's lambda holds this fixture's address, so the earlier hook has to be back in place
  // before messages_ is destroyed.
  ~PreferencesTest() override { adults::SetSetupMessageHook(previous_); }

  // Looks for the file itself, so the tests can check it separately from what
  // IsRunServicesEntrySet answers.
  static bool AutostartFileExists() {
    return std::filesystem::exists(AutostartEntry(DeskString(IDS_PRODUCT_NAME)).File());
  }
  // The marker keeps a setting that was never written apart from one written as empty text; an
  // emptied password must give "" and not the marker.
  std::string Stored(uint32_t nameId) { return General(nameId).value_or("<absent>"); }
  bool Written(uint32_t nameId) { return General(nameId).has_value() && !General(nameId)->empty(); }

  std::vector<uint32_t> messages_;

 private:
  adults::SetupMessageHook previous_;
};

// What the password tab does with what was typed, from a stored "Ancien".
TEST_F(PreferencesTest, ThePasswordIsStoredAsTheGateChecksItOnlyOnceConfirmed) {
  const struct {
    const char* name;
    const char* password;  // null: the field not touched
    const char* confirm;
    bool applied;
    std::vector<uint32_t> messages;
    const char* opens;  // a text the stored password then takes ("" : no gate)
  } cases[] = {
      {"untouched", nullptr, "", true, {}, "Ancien"},
      {"confirmation empty", "Soleil", "", false, {IDS_CONFIRM_PASSWORD}, "Ancien"},
      {"confirmation differs", "Soleil", "Lune", false, {IDS_PASSWORDS_DIFFER}, "Ancien"},
      {"case aside", "Soleil", "SOLEIL", true, {IDS_PASSWORD_CHANGED}, "soleil"},
      {"typed then emptied", "", "", true, {IDS_PASSWORD_CHANGED}, ""},
      {"seventeen typed, sixteen kept",
       "abcdefghijklmnopq",
       "abcdefghijklmnop",
       true,
       {IDS_PASSWORD_CHANGED},
       "abcdefghijklmnop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored afresh for each case, because the accepted ones replace it.
    SetGeneral(IDS_ADULT_PASSWORD, MakeStoredPassword("Ancien"));
    messages_.clear();
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    CPrefsPasswordPage* page = sheet.PasswordPage();
    EXPECT_FALSE(page->ConfirmEdit()->isEnabled());
    if (c.password) {
      // QLineEdit signals a change only when its text differs, so setting "" on an empty field
      // would pass unnoticed. Going through "x" makes "typed then emptied" a real edit.
      page->PasswordEdit()->setText(QStringLiteral("x"));
      page->PasswordEdit()->setText(QString::fromUtf8(c.password));
      EXPECT_TRUE(page->ConfirmEdit()->isEnabled());
      page->ConfirmEdit()->setText(QString::fromUtf8(c.confirm));
    }
    // A refused page gives false and leaves "Ancien" stored. In the last case the seventeen
    // letters a to q match a confirmation of sixteen, a to p, because the field drops the q.
    EXPECT_EQ(sheet.ApplyShownPages(), c.applied);
    EXPECT_EQ(messages_, c.messages);
    const std::string stored = Stored(IDS_ADULT_PASSWORD);
    EXPECT_TRUE(CheckStoredPassword(c.opens, stored.c_str())) << stored;
    // Empty text needs its own branch: front() on an empty string is undefined, and searching for
    // "" finds it at position 0.
    if (*c.opens != '\0') {
      EXPECT_EQ(stored.front(), '$') << "a salted hash, never the text";
      EXPECT_EQ(stored.find(c.opens), std::string::npos);
    } else {
      EXPECT_EQ(stored, "");
    }
  }
}

// Start by hand with a way back to the system warns, from either tab; the autostart entry
// follows only a changed start-up choice.
TEST_F(PreferencesTest, StartingByHandWithAWayOutWarnsAndTheEntryFollowsAChangedChoice) {
  const struct {
    const char* name;
    // For the start-up, 0 is with the session and 1 by hand; for the exit, 0 keeps it with the
    // adults and 2 lets the child leave. The first row goes from 0 and 2 to 1 and 2 with its
    // click, which is the pair that warns.
    int startup, exit;  // stored
    int tab, click;     // the tab clicked and its choice
    bool warned;
  } cases[] = {
      {"by hand while the child may leave", 0, 2, CAdultPrefWin::kStartup, 1, true},
      {"by hand while the exit stays with the adults", 0, 0, CAdultPrefWin::kStartup, 1, false},
      {"leaving chosen while started by hand", 1, 0, CAdultPrefWin::kExit, 2, true},
      {"leaving clicked again while started by hand", 1, 2, CAdultPrefWin::kExit, 2, true},
      {"leaving chosen while started with the session", 0, 0, CAdultPrefWin::kExit, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetGeneral(IDS_STARTUP_OPTIONS, std::to_string(c.startup));
    SetGeneral(IDS_EXIT_OPTIONS, std::to_string(c.exit));
    messages_.clear();
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    sheet.ShowTab(c.tab);
    // Only the clicked tab is shown, so the other half of the pair can come only from the settings
    // stored above.
    PrefsRadioGroup* group =
        c.tab == CAdultPrefWin::kStartup ? sheet.StartupPage()->Group() : sheet.ExitPage()->Group();
    // Clicking a radio button that is already checked sends clicked but not toggled in Qt, so the
    // "clicked again" row holds only if the warning follows the click.
    group->Button(c.click)->click();
    EXPECT_EQ(messages_,
              c.warned ? std::vector<uint32_t>{IDS_MANUAL_START_WARNING} : std::vector<uint32_t>{});
  }

  // The entry is written only when the choice changed since the sheet opened.
  SetGeneral(IDS_STARTUP_OPTIONS, "0");
  {
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    sheet.ShowTab(CAdultPrefWin::kStartup);
    // The stored choice is 0, with the session, yet no entry exists. Writing the entry regardless
    // of a change would create it here and fail the next check.
    sheet.OnOK();
    EXPECT_FALSE(IsRunServicesEntrySet()) << "unchanged: not written";
  }
  // Set directly, since the sheet above wrote none; without it the later checks that the entry is
  // gone would prove nothing.
  SetRunServicesEntry(true);
  ASSERT_TRUE(AutostartFileExists());
  {
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    sheet.ShowTab(CAdultPrefWin::kStartup);
    sheet.StartupPage()->Group()->Button(1)->click();
    sheet.OnOK();
    EXPECT_FALSE(IsRunServicesEntrySet());
    EXPECT_FALSE(AutostartFileExists());
    EXPECT_EQ(Stored(IDS_STARTUP_OPTIONS), "1");
  }
  {
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    sheet.ShowTab(CAdultPrefWin::kStartup);
    EXPECT_TRUE(sheet.StartupPage()->Group()->Button(1)->isChecked());
    // Back from the 1 stored by the previous sheet, so this is again a change and the entry
    // returns.
    sheet.StartupPage()->Group()->Button(0)->click();
    sheet.OnOK();
    EXPECT_TRUE(IsRunServicesEntrySet());
    EXPECT_TRUE(AutostartFileExists());
    EXPECT_EQ(Stored(IDS_STARTUP_OPTIONS), "0");
  }
}

// The modem's hang-ups are offered only with the modem; the minutes are checked on leaving.
TEST_F(PreferencesTest, TheHangUpsFollowTheModemAndTheMinutesMustBeInRange) {
  CAdultPrefWin sheet(nullptr);
  sheet.show();
  sheet.ShowTab(CAdultPrefWin::kWeb);
  CPrefsWebPage* web = sheet.WebPage();
  EXPECT_TRUE(web->ConnectionButton(CPrefsWebPage::kNetwork)->isChecked())
      << "the default: a home computer is on a network";
  EXPECT_FALSE(web->HangUpOnLeaveCheck()->isEnabled());
  web->ConnectionButton(CPrefsWebPage::kModem)->click();
  EXPECT_TRUE(web->HangUpOnLeaveCheck()->isEnabled());
  EXPECT_TRUE(web->MinutesBox()->isEnabled());
  EXPECT_EQ(web->MinutesBox()->value(), 2);

  web->ConnectionButton(CPrefsWebPage::kNotConnected)->click();
  // The element type is spelled out because the controls are of different widget classes and a
  // plain braced list could not deduce a common one.
  for (QWidget* control : std::initializer_list<QWidget*>{
           web->HangUpOnLeaveCheck(), web->HangUpAfterBrowserCheck(), web->MinutesBox()}) {
    EXPECT_FALSE(control->isEnabled());
  }
  web->ConnectionButton(CPrefsWebPage::kModem)->click();
  web->HangUpAfterBrowserCheck()->click();
  EXPECT_FALSE(web->MinutesBox()->isEnabled()) << "unchecked: no minutes";
  web->HangUpAfterBrowserCheck()->click();
  EXPECT_TRUE(web->MinutesBox()->isEnabled());

  // QSpinBox clamps setValue to its own range, so that range must reach beyond the accepted
  // minutes; otherwise 61 would be cut down before the page could refuse it.
  for (int minutes : {0, 61}) {
    messages_.clear();
    web->MinutesBox()->setValue(minutes);
    // Leaving the tab triggers the check, and a refusal keeps the Internet tab current.
    sheet.ShowTab(CAdultPrefWin::kSound);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), CAdultPrefWin::kWeb) << minutes;
    EXPECT_EQ(messages_, std::vector<uint32_t>{IDS_DISCONNECT_MINUTES_RANGE});
    // Applying is refused too. It runs after the messages were compared, so one it adds is cleared
    // on the next pass.
    EXPECT_FALSE(sheet.ApplyShownPages());
  }
  EXPECT_FALSE(General(IDS_INTERNET_CONNECTION_TYPE)) << "nothing written";

  web->MinutesBox()->setValue(60);
  web->VisitDialogCheck()->click();
  // Both boxes start checked, so one click stores "0"; the check for hanging up after the browser
  // was clicked twice and stays "1".
  web->HangUpOnLeaveCheck()->click();
  sheet.OnOK();
  EXPECT_EQ(Stored(IDS_INTERNET_CONNECTION_TYPE), "1");
  EXPECT_EQ(Stored(IDS_INTERNET_TIME_DISCONNECT_AFTER_BROWSER_CLOSED), "60");
  EXPECT_EQ(Stored(IDS_INTERNET_AUTO_DISCONNECT_AFTER_BROWSER_CLOSED), "1");
  EXPECT_EQ(Stored(IDS_INTERNET_AUTO_DISCONNECT), "0");
  EXPECT_EQ(Stored(IDS_SHOW_VISIT_SITE_DLG), "0");
}

// OK after only the first tab writes the password alone; the tabs shown later write theirs.
TEST_F(PreferencesTest, OnlyTheTabsThatWereShownWriteTheirSettings) {
  const uint32_t others[] = {IDS_STARTUP_OPTIONS,
                             IDS_EXIT_OPTIONS,
                             IDS_INTERNET_CONNECTION_TYPE,
                             IDS_INTERNET_AUTO_DISCONNECT,
                             IDS_AOL_BEING_USED,
                             IDS_PLAY_SOUND,
                             IDS_SCALE_DISPLAY};
  {
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    // No ShowTab is needed, as the sheet opens on the password tab.
    sheet.PasswordPage()->PasswordEdit()->setText(QStringLiteral("Tulipe"));
    sheet.PasswordPage()->ConfirmEdit()->setText(QStringLiteral("tulipe"));
    sheet.OnOK();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(CheckStoredPassword("Tulipe", Stored(IDS_ADULT_PASSWORD).c_str()));
  // An empty optional means the setting was never written, not even with its default.
  for (uint32_t id : others) EXPECT_FALSE(General(id)) << DeskString(id);

  {
    CAdultPrefWin sheet(nullptr);
    sheet.show();
    sheet.ShowTab(CAdultPrefWin::kExit);
    sheet.ShowTab(CAdultPrefWin::kSound);
    EXPECT_TRUE(sheet.SoundPage()->PlaySoundCheck()->isChecked());
    // Moving between tabs does not count as a change; the click below does.
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    sheet.SoundPage()->ScaleDisplayCheck()->click();
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    sheet.OnOK();
  }
  // The exit tab was shown but not touched, and OK still writes its default. The start-up tab was
  // never shown, so its setting stays absent.
  EXPECT_EQ(Stored(IDS_EXIT_OPTIONS), "0");
  EXPECT_EQ(Stored(IDS_PLAY_SOUND), "1");
  EXPECT_EQ(Stored(IDS_SCALE_DISPLAY), "0");
  EXPECT_FALSE(General(IDS_STARTUP_OPTIONS));
  EXPECT_TRUE(CheckStoredPassword("TULIPE", Stored(IDS_ADULT_PASSWORD).c_str()))
      << "the password tab shown but untouched keeps the password";
}

}  // namespace
}  // namespace jv::test
