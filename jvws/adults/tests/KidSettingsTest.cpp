// The child settings window offscreen: the name rules, what the sheet writes into a new or an
// existing child (kid.ini, the hidden items, the site database), what it refuses, and the
// family's limit of 100 children.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "CJVShortcutCheckListBox.h"
#include "CJVShortcutList.h"
#include "CKidSetLimitAppsPage.h"
#include "CKidSetLimitSitesPage.h"
#include "CKidSetSettingsPage.h"
#include "CKidSetWebSettingsPage.h"
#include "CKidSettingsWin.h"
#include "GeneralSettings.h"
#include "KidNames.h"
#include "KidSettingsFixture.h"
#include "SiteQueries.h"
#include "StoredPassword.h"

namespace jv {
namespace {

namespace fs = std::filesystem;
using adults::NameProblem;

// Drives the child settings sheet as an adult would, by typing, ticking and pressing its buttons,
// then checks what reached the disk, the family list and the site database. A sheet is made
// without a child to add one, or for an existing child to change it. OK and the add button check
// the input, save, and report a new child through the callback into added_. Message boxes block
// the call that opens them, so a test arranges the answer before the click. AddKid drops the
// family list, so child pointers are fetched after the last AddKid.
class KidSettingsTest : public test::KidSettingsFixture {
 protected:
  // A sheet in add mode (no child) or for `kid`, whose added children are recorded.
  std::unique_ptr<CKidSettingsWin> Sheet(CKid* kid = nullptr) {
    return std::make_unique<CKidSettingsWin>(
        app_, kid, [this](CKid* added) { added_.push_back(added); }, 0, nullptr);
  }
  static void Type(QLineEdit* edit, const QString& text) {
    // Clears first so the new text replaces the old, then sends key presses, so the edit reacts as
    // it does to a user.
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // The row of the list showing `title`.
  static int RowOf(const CJVShortcutCheckListBox& list, const QString& title) {
    for (int row = 0; row < list.count(); ++row) {
      if (list.item(row)->text() == title) return row;
    }
    return -1;
  }
  static bool Hidden(const CKid& kid, const std::string& fileName) {
    // An item is hidden from a child when a file with the item's file name exists in the child's
    // excluded folder.
    return fs::exists(kid.GetExcludedFolder() + "/" + fileName);
  }

  // Pointers to children that the family list holds; the fixture drops that list at its end, and
  // nothing is deleted here.
  std::vector<CKid*> added_;
};

TEST_F(KidSettingsTest, NamesTable) {
  AddKid("Anne");
  AddKid("Paul", "Martin");
  // Taken after both AddKid calls, since AddKid drops the list and would leave an earlier pointer
  // dangling.
  const CKidList* kids = app_.GetKidList();
  struct Case {
    const char* first;
    const char* last;
    const char* rememberedFirst;
    const char* rememberedLast;
    NameProblem expected;
  };
  // A name of dots and blanks alone is refused, while a dot after letters is allowed. The first
  // name is judged before the last. Duplicates are found on both names together, ignoring case:
  // "Paul" alone is free because the family has "Paul Martin". The remembered names are the
  // child's own before the change, so "ANNE" is a duplicate for a new child but not for Anne
  // herself.
  const Case cases[] = {
      {"", "", "", "", NameProblem::BadFirstName},
      {".", "", "", "", NameProblem::BadFirstName},
      {"..", "Durand", "", "", NameProblem::BadFirstName},
      {". .", "", "", "", NameProblem::BadFirstName},
      {"Lucie", "..", "", "", NameProblem::BadLastName},
      {"Lucie", ". ", "", "", NameProblem::BadLastName},
      {"Lucie", "", "", "", NameProblem::None},
      {"Lucie.", "", "", "", NameProblem::None},
      {"anne", "", "", "", NameProblem::Duplicate},
      {"PAUL", "martin", "", "", NameProblem::Duplicate},
      // The guest is one of the family.
      {"invité", "", "", "", NameProblem::Duplicate},
      // "Anne." would take Anne's folder.
      {"Anne.", "", "", "", NameProblem::Duplicate},
      {"Anne", "Martin", "", "", NameProblem::None},
      // A child whose names change in case only is not compared.
      {"ANNE", "", "Anne", "", NameProblem::None},
      {"Paul", "", "Anne", "", NameProblem::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adults::CheckKidNames(c.first, c.last, c.rememberedFirst, c.rememberedLast, kids),
              c.expected)
        << c.first << "|" << c.last;
  }
}

TEST_F(KidSettingsTest, ForbiddenCharactersBecomeBlanksFirstNameFirst) {
  struct Case {
    std::string first, last, cleanFirst, cleanLast;
    bool replaced;
  };
  // Each forbidden character becomes one blank, so "a:b/c" keeps its length as "a b c". When the
  // first name needed cleaning, the last name is left for another call: "c?d" comes back unchanged
  // beside "a*b", although the result is true.
  const Case cases[] = {
      {"Jean_Luc", "Roy", "Jean Luc", "Roy", true},
      {"Jean", "a:b/c", "Jean", "a b c", true},
      {"a*b", "c?d", "a b", "c?d", true},
      {"Zoé", "Dupont", "Zoé", "Dupont", false},
  };
  // A copy of the case, because CleanNameCharacters changes both strings in place and the table is
  // const.
  for (Case c : cases) {
    EXPECT_EQ(adults::CleanNameCharacters(c.first, c.last), c.replaced);
    EXPECT_EQ(c.first, c.cleanFirst);
    EXPECT_EQ(c.last, c.cleanLast);
  }
  // Blanks inside the name stay; a name of blanks alone becomes empty.
  EXPECT_EQ(adults::TrimBlanks("  Anne Marie "), "Anne Marie");
  EXPECT_EQ(adults::TrimBlanks("   "), "");
}

TEST_F(KidSettingsTest, TypedUnderscoreTurnsIntoABlankAndTheCaptionFollows) {
  auto sheet = Sheet();
  EXPECT_EQ(sheet->OkButton()->text(), QStringLiteral("Terminer"));
  EXPECT_EQ(sheet->ApplyButton()->text(), QStringLiteral("Ajouter"));
  EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
  QLineEdit* first = sheet->GeneralPage()->FirstNameEdit();
  // The underscore is replaced while typing goes on. One blank takes its place, so the text keeps
  // its six characters and the cursor ends at 6, behind the "L".
  QTest::keyClicks(first, QStringLiteral("Jean_L"));
  EXPECT_EQ(first->text(), QStringLiteral("Jean L"));
  EXPECT_EQ(first->cursorPosition(), 6);
  EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Ajout - Jean L"));
  EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
}

TEST_F(KidSettingsTest, AddingAChildWritesWhatTheAdultChose) {
  // The programs and sites have to exist before the sheet is made, so that its pages can list
  // them.
  AddProgram("Dessin");
  AddProgram("Musique");
  AddSite("http://www.exemple.fr/", "Exemple");
  AddSite("http://www.autre.fr/", "Autre");
  auto sheet = Sheet();
  CKidSetSettingsPage* general = sheet->GeneralPage();
  // The blanks around the name are trimmed on saving: the child is found below as "Lucie", in the
  // folder "Lucie_Durand".
  Type(general->FirstNameEdit(), QStringLiteral("  Lucie "));
  Type(general->LastNameEdit(), QStringLiteral("Durand"));
  // Ticking the box enables the password edit; a disabled edit would ignore the keys typed into
  // it.
  general->PasswordCheck()->click();
  EXPECT_TRUE(general->PasswordEdit()->isEnabled());
  Type(general->PasswordEdit(), QStringLiteral("Soleil"));
  sheet->WebPage()->LimitCheck()->click();
  sheet->WebPage()->MinutesBox()->setValue(30);
  CJVShortcutCheckListBox* programs = sheet->AppsPage()->CheckList();
  CJVShortcutCheckListBox* sites = sheet->SitesPage()->CheckList();
  ASSERT_EQ(programs->count(), 2);
  ASSERT_EQ(sites->count(), 2);
  // Items start ticked for a new child, and taking the tick away hides the item.
  programs->item(RowOf(*programs, QStringLiteral("Musique")))->setCheckState(Qt::Unchecked);
  sites->item(RowOf(*sites, QStringLiteral("Autre")))->setCheckState(Qt::Unchecked);
  sheet->OkButton()->click();

  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  CKid* kid = FindKid("Lucie", "Durand");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(added_, std::vector<CKid*>{kid});
  EXPECT_EQ(app_.GetSelectedKid(), kid);
  const std::string ini = KidIni("Lucie_Durand");
  EXPECT_NE(ini.find("LimitWebTime=1"), std::string::npos) << ini;
  // The page counts in minutes and kid.ini in seconds: 30 * 60 = 1800.
  EXPECT_NE(ini.find("WebDisconnect=1800"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PasswordEnabled=1"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Soleil"), std::string::npos);
  // The password was typed as "Soleil" and is not in kid.ini as plain text. The check ignores
  // case, so a child with Caps Lock on still gets in.
  EXPECT_TRUE(CheckStoredPassword("sOLEIL", kid->m_password.c_str()));

  // The hidden program and site have their markers; the site database refuses the hidden site
  // to the child's own user and allows the shown one.
  CJVShortcutList* items = app_.GetDeskItemList();
  for (int i = 0; i < items->GetCount(); ++i) {
    const CJVShortcut* item = items->GetAt(i);
    const bool hidden = item->GetTitle() == "Musique" || item->GetTitle() == "Autre";
    EXPECT_EQ(Hidden(*kid, item->GetFileName()), hidden) << item->GetTitle();
  }
  ASSERT_GE(kid->m_userId, 0);
  EXPECT_FALSE(test::UserMayOpen(kid->m_userId, "http://www.autre.fr/"));
  EXPECT_TRUE(test::UserMayOpen(kid->m_userId, "http://www.exemple.fr/"));

  // Showing the site again allows it again.
  kid->Load();
  auto again = Sheet(kid);
  CJVShortcutCheckListBox* siteList = again->SitesPage()->CheckList();
  // The second sheet reads the markers the first one wrote, so "Autre" opens without its tick.
  EXPECT_FALSE(siteList->IsRowChecked(RowOf(*siteList, QStringLiteral("Autre"))));
  siteList->item(RowOf(*siteList, QStringLiteral("Autre")))->setCheckState(Qt::Checked);
  again->OkButton()->click();
  EXPECT_TRUE(test::UserMayOpen(kid->m_userId, "http://www.autre.fr/"));
  // Saving the site's change must leave the program's marker alone: "Musique" stays hidden.
  for (int i = 0; i < items->GetCount(); ++i) {
    const CJVShortcut* item = items->GetAt(i);
    EXPECT_EQ(Hidden(*kid, item->GetFileName()), item->GetTitle() == "Musique") << item->GetTitle();
  }
}

TEST_F(KidSettingsTest, RefusedNamesKeepTheSheetOpenOnTheName) {
  AddKid("Anne");
  struct Case {
    const char* first;
    const char* last;
    const char* message;
    bool focusOnLast;
  };
  // A bad last name gives the same message as a bad first name; the focus alone shows which one is
  // meant. " . " counts as bad because nothing but a dot is left once the blanks are gone.
  const Case cases[] = {
      {"   ", "", "Tapez un prénom.", false},
      {"..", "", "Tapez un prénom.", false},
      {"Lucie", " . ", "Tapez un prénom.", true},
      {"ANNE", "",
       "Ce nom est déjà utilisé par un autre utilisateur de Joyvale. Choisissez-en un autre.",
       false},
  };
  for (const Case& c : cases) {
    auto sheet = Sheet();
    sheet->show();
    Type(sheet->GeneralPage()->FirstNameEdit(), QString::fromUtf8(c.first));
    Type(sheet->GeneralPage()->LastNameEdit(), QString::fromUtf8(c.last));
    // Moves off the name page so that the return to it can be seen. No answer is waiting yet, so
    // this change of tab has to pass without a message box.
    sheet->Tabs()->setCurrentWidget(sheet->SitesPage());
    messages_.clear();
    AnswerNextMessage();
    sheet->OkButton()->click();
    ASSERT_EQ(messages_, std::vector<std::string>{c.message}) << c.first;
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->Tabs()->currentWidget(), sheet->GeneralPage());
    QWidget* focus = c.focusOnLast ? sheet->GeneralPage()->LastNameEdit()
                                   : sheet->GeneralPage()->FirstNameEdit();
    // Asks the sheet for its own focus widget, which is known even when the window is not the
    // active one.
    EXPECT_EQ(sheet->focusWidget(), focus) << c.first;
    EXPECT_TRUE(added_.empty());
  }
  EXPECT_EQ(app_.GetKidList()->GetCount(), 2u);
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(GetChildrenFolder())) {
    folders.push_back(entry.path().filename().string());
  }
  // The directory iterator gives no fixed order. The list shows that a refused child leaves no
  // folder behind, and that the base list lives beside the children's folders.
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"Anne", "Invité", "Liste de base"}));
}

TEST_F(KidSettingsTest, WebMinutesAreCheckedOnlyWhileTheLimitIsOn) {
  AddKid("Anne");
  CKid* anne = FindKid("Anne");
  auto sheet = Sheet(anne);
  sheet->show();
  sheet->Tabs()->setCurrentWidget(sheet->WebPage());
  sheet->WebPage()->LimitCheck()->setChecked(true);
  QSpinBox* minutes = sheet->WebPage()->MinutesBox();
  // With the old number selected, the typed "4" replaces it instead of being added to its digits.
  // It lies just below the lower limit of 5.
  minutes->selectAll();
  QTest::keyClicks(minutes, QStringLiteral("4"));
  AnswerNextMessage();
  // Leaving the page is enough to start the check: the box opens inside this call, and afterwards
  // the sheet is back on the web page.
  sheet->Tabs()->setCurrentWidget(sheet->GeneralPage());
  EXPECT_EQ(messages_,
            std::vector<std::string>{
                "Le temps d'accès à Internet doit être compris entre 5 et 180 minutes."});
  EXPECT_EQ(sheet->Tabs()->currentWidget(), sheet->WebPage());

  // With the limit off the minutes are not checked, and kept as they are.
  sheet->WebPage()->LimitCheck()->setChecked(false);
  sheet->OkButton()->click();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(messages_.size(), 1u);
  // The refused 4 minutes are still stored, as 4 * 60 = 240 seconds, because the limit that would
  // use them is off.
  EXPECT_NE(KidIni("Anne").find("WebDisconnect=240"), std::string::npos);
  EXPECT_NE(KidIni("Anne").find("LimitWebTime=0"), std::string::npos);
}

TEST_F(KidSettingsTest, StoredWebTimeIsShownWithinTheRange) {
  struct Case {
    int seconds, minutes;
  };
  // 30 seconds is under the minimum and shows as 5 minutes; 4 * 3600 seconds is 240 minutes and is
  // cut to 180; 2700 / 60 = 45 lies within the range and shows as it is.
  for (const Case c : {Case{30, 5}, Case{4 * 3600, 180}, Case{2700, 45}}) {
    CKid kid(nullptr);
    kid.m_dailyWebTime = c.seconds;
    CKidSetWebSettingsPage page(nullptr);
    page.LoadFromKid(kid);
    EXPECT_EQ(page.MinutesBox()->value(), c.minutes) << c.seconds;
  }
}

TEST_F(KidSettingsTest, OkWithoutAChangeWritesNothing) {
  AddKid("Anne");
  CKid* anne = FindKid("Anne");
  const std::string ini = GetChildrenFolder() + "Anne/kid.ini";
  // Read before the sheet is made, so that opening the sheet may not write the file either.
  const auto written = fs::last_write_time(ini);
  auto sheet = Sheet(anne);
  sheet->OkButton()->click();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(fs::last_write_time(ini), written);

  // A new child that was never touched is dropped.
  auto add = Sheet();
  // The empty first name brings no message here, unlike in the refused names above: an untouched
  // sheet closes without checking or saving.
  add->OkButton()->click();
  EXPECT_TRUE(added_.empty());
  EXPECT_EQ(app_.GetKidList()->GetCount(), 2u);
}

TEST_F(KidSettingsTest, TheGuestKeepsItsNameAndOnlyItsSwitchIsWritten) {
  CKid* guest = FindKid("Invité");
  ASSERT_NE(guest, nullptr);
  auto sheet = Sheet(guest);
  // The sheet must be on screen, because isVisible() is false for the children of a window that is
  // not shown.
  sheet->show();
  CKidSetSettingsPage* general = sheet->GeneralPage();
  EXPECT_TRUE(general->IsGuest());
  EXPECT_FALSE(general->FirstNameEdit()->isEnabled());
  EXPECT_FALSE(general->LastNameEdit()->isVisible());
  EXPECT_TRUE(general->GuestEnabledCheck()->isVisible());
  EXPECT_TRUE(general->GuestEnabledCheck()->isChecked());
  EXPECT_FALSE(general->PictureButton()->isEnabled());
  EXPECT_FALSE(general->MultiAppCheck()->isEnabled());
  general->GuestEnabledCheck()->click();
  sheet->OkButton()->click();
  // The default of 1 means a missing value would read as enabled, so 0 proves that the switch was
  // written.
  EXPECT_EQ(ReadGeneralInt(IDS_IS_GUEST_ENABLED, 1), 0);
  EXPECT_EQ(guest->GetFullName(), "Invité");
  EXPECT_TRUE(fs::exists(GetChildrenFolder() + "Invité/kid.ini"));
}

TEST_F(KidSettingsTest, AjouterSavesAndStartsTheNextChild) {
  auto sheet = Sheet();
  Type(sheet->GeneralPage()->FirstNameEdit(), QStringLiteral("Lucie"));
  sheet->ApplyButton()->click();
  CKid* lucie = FindKid("Lucie");
  ASSERT_NE(lucie, nullptr);
  EXPECT_EQ(added_, std::vector<CKid*>{lucie});
  EXPECT_TRUE(sheet->SavedByAdd());
  // An empty child is on screen, nothing changed yet.
  EXPECT_NE(sheet->GetKid(), lucie);
  EXPECT_TRUE(sheet->GeneralPage()->FirstNameEdit()->text().isEmpty());
  EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
  EXPECT_EQ(sheet->Tabs()->currentWidget(), sheet->GeneralPage());

  // The next one with the same name is a duplicate.
  Type(sheet->GeneralPage()->FirstNameEdit(), QStringLiteral("lucie"));
  AnswerNextMessage();
  sheet->ApplyButton()->click();
  EXPECT_EQ(messages_.size(), 1u);
  Type(sheet->GeneralPage()->FirstNameEdit(), QStringLiteral("Marc"));
  sheet->OkButton()->click();
  // Lucie and Marc: the refused "lucie" was not reported, and OK reports its child through the
  // same callback as the add button.
  EXPECT_EQ(added_.size(), 2u);
  EXPECT_NE(FindKid("Marc"), nullptr);
}

TEST_F(KidSettingsTest, AjouterWithNinetyNineChildrenSavesTheHundredthAndCloses) {
  // 98 children besides the guest: their folders are all the family needs.
  for (int i = 1; i < 99; ++i)
    fs::create_directories(GetChildrenFolder() + "Enfant" + std::to_string(i));
  // Drops a list that may have been read before the folders were made, so that the next call
  // counts them.
  app_.DropKidList();
  ASSERT_EQ(app_.GetKidList()->GetCount(), 99u);
  auto sheet = Sheet();
  // Shown first, since a sheet that was never shown would pass the check that it is no longer
  // visible.
  sheet->show();
  Type(sheet->GeneralPage()->FirstNameEdit(), QStringLiteral("Dernier"));
  // With room left in the family this button would start an empty child. Here it saves the
  // hundredth, the guest included, and closes the sheet as accepted.
  sheet->ApplyButton()->click();
  EXPECT_NE(FindKid("Dernier"), nullptr);
  EXPECT_EQ(app_.GetKidList()->GetCount(), 100u);
  EXPECT_EQ(added_.size(), 1u);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace jv
