// The accessories page of the child settings window offscreen: the page entries of the
// shipped accessory libraries and of damaged ones, which programs may stand in for an
// accessory, and what the page shows and writes into the child's kid.ini.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "ACCRES.h"
#include "CAccessoryPageButton.h"
#include "CKidSetAccessoriesPage.h"
#include "CKidSetWebSettingsPage.h"
#include "CShellLinkObject.h"
#include "IniSettings.h"
#include "KidSetupFixture.h"
#include "LaunchPath.h"
#include "ResourceLibrary.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLaunchPathMessage =
    "L'option Lancer l'application nécessite un chemin valide pour l'application.";

// The helpers make files to launch, read back what the window wrote into a child's kid.ini, and
// work the page as an adult would, by clicking its buttons.
class AccessoriesPageTest : public test::KidSetupFixture {
 protected:
  // A file of the test root with `text`, made executable or not.
  std::string MakeFile(const std::string& name, const std::string& text, bool executable) {
    const std::string path = (root_.base() / name).string();
    test::WriteFile(path, text);
    // The mode is set after the text is written, since a document gets a read-only mode that would
    // stop an ordinary user from writing it. It replaces the whole mode, so the umask plays no
    // part in whether the file is executable.
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
    return path;
  }
  static int KidIniInt(const std::string& folder, const std::string& section,
                       const std::string& key) {
    // The default of -1 tells a key that was never written from a stored 0, which is a real value
    // for a state or an option.
    int value = -1;
    ReadIniInt(section, key, &value, -1, GetKidIniPath(folder, true));
    return value;
  }
  static std::string KidIniString(const std::string& folder, const std::string& section,
                                  const std::string& key) {
    std::string value;
    ReadIniString(section, key, &value, "<none>", GetKidIniPath(folder, true));
    return value;
  }
  // The page of `sheet`, made the current one.
  static CKidSetAccessoriesPage* Page(CKidSettingsWin& sheet) {
    // A widget on a tab that is not current counts as invisible, so the visibility checks in the
    // tests need this page in front and the sheet shown.
    sheet.Tabs()->setCurrentWidget(sheet.AccessoriesPage());
    return sheet.AccessoriesPage();
  }
  // Clicks the first button with this title. The button of the current accessory is disabled, and
  // a click on a disabled button does nothing. The click may also be refused by the page, so
  // callers that care check Current() afterwards.
  static void Choose(CKidSetAccessoriesPage* page, const char* title) {
    for (CAccessoryPageButton* button : page->Buttons()) {
      if (button->Settings().title == title) {
        button->click();
        return;
      }
    }
    // Records the failure without leaving the test, so the later checks still run and show what a
    // missing button leads to.
    ADD_FAILURE() << "no button " << title;
  }
};

// Reads the entry record straight from each library, without a window, and compares it field by
// field, so a failure names the field as well as the library.
TEST_F(AccessoriesPageTest, ShippedLibrariesDescribeTheirEntries) {
  InstallShippedAccessories();
  struct Case {
    const char* library;
    ACCRES expected;
  };
  // The values follow the member order of ACCRES: title, first option (label, key, default),
  // second option, the three choice labels with their key and default, then the normal and the
  // current bitmap. An unused option or choice has empty texts and a default of 0, as the
  // calendar's row shows.
  const Case cases[] = {
      {"JVEmail.dll",
       {"Boîte aux lettres",
        "Autoriser l'enfant à envoyer un courrier à plusieurs bureaux à la fois",
        "MultipleSend",
        0,
        "",
        "",
        0,
        {"", "", ""},
        "",
        0,
        130,
        129}},
      {"JVVMail.dll",
       {"Téléphone",
        "Autoriser l'enfant à envoyer des messages à plusieurs bureaux à la fois",
        "MultipleSend",
        0,
        "",
        "",
        0,
        {"Utiliser le message d'accueil par défaut", "Utiliser le message d'accueil personnalisé",
         ""},
        "CustomGreeting",
        0,
        132,
        130}},
      {"JVClndr.dll", {"Calendrier", "", "", 0, "", "", 0, {"", "", ""}, "", 0, 132, 131}},
      {"JVPhoto.dll",
       {"Cadre photo",
        "Autoriser l'enfant à éditer son icône",
        "IconEditing",
        1,
        "",
        "",
        0,
        {"", "", ""},
        "",
        0,
        137,
        138}},
      {"JVName.dll", {"Plaque nominative", "", "", 0, "", "", 0, {"", "", ""}, "", 0, 130, 129}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    const ResourceLibrary library = ResourceLibrary::load(c.library);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    const std::optional<QByteArray> bytes =
        library.data(QStringLiteral("ACCRES"), "IDR_ACC_SETTINGS");
    // The optionals are dereferenced right after, so a missing or unreadable record has to end the
    // test here.
    ASSERT_TRUE(bytes);
    const std::optional<ACCRES> read = ReadACCRES(*bytes);
    ASSERT_TRUE(read);
    const ACCRES& e = c.expected;
    EXPECT_EQ(read->title, e.title);
    EXPECT_EQ(read->label1, e.label1);
    EXPECT_EQ(read->key1, e.key1);
    EXPECT_EQ(read->default1, e.default1);
    EXPECT_EQ(read->label2, e.label2);
    EXPECT_EQ(read->key2, e.key2);
    EXPECT_EQ(read->default2, e.default2);
    EXPECT_EQ(read->choiceLabels, e.choiceLabels);
    EXPECT_EQ(read->choiceKey, e.choiceKey);
    EXPECT_EQ(read->choiceDefault, e.choiceDefault);
    EXPECT_EQ(read->normalBitmap, e.normalBitmap);
    EXPECT_EQ(read->currentBitmap, e.currentBitmap);
    // A record has a choice exactly when its choice key is set: of these five only the voice mail
    // does, with "CustomGreeting".
    EXPECT_EQ(read->HasChoice(), !e.choiceKey.empty());
  }
  // The desk changer has no entry.
  const ResourceLibrary changer = ResourceLibrary::load("JVChngr.dll");
  ASSERT_TRUE(changer.isLoaded());
  // The library loads but lacks the resource, which is a different case from a library that cannot
  // be loaded; the page gives no button in either.
  EXPECT_FALSE(changer.data(QStringLiteral("ACCRES"), "IDR_ACC_SETTINGS"));
}

// Feeds hand-made bytes to the reader. The numbers are 16-bit, low byte first: FE FF reads as -2
// and 2C 01 as 0x012C, that is 300. The literal is split after \xFF because the D and e of "Deux"
// are hex digits and would be taken into the escape.
TEST_F(AccessoriesPageTest, DamagedRecordsAreRefused) {
  // Title, option 1 (-2), option 2 (7), the choice (default 2), bitmaps 300 and 0x7FFF.
  static const char kWhole[] =
      "Titre\0Option\0Cle\0\xFE\xFF"
      "Deux\0Cle2\0\x07\0"
      "A\0B\0C\0Choix\0\x02\0"
      "\x2C\x01\xFF\x7F";
  // The size is given because the record holds NULs, at which a plain C string would end. One is
  // taken off for the NUL the compiler adds after the last bitmap number.
  const QByteArray whole(kWhole, sizeof kWhole - 1);
  const std::optional<ACCRES> read = ReadACCRES(whole);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->default1, -2);
  EXPECT_EQ(read->default2, 7);
  EXPECT_EQ(read->choiceLabels[2], "C");
  EXPECT_EQ(read->choiceDefault, 2);
  EXPECT_EQ(read->normalBitmap, 300);
  EXPECT_EQ(read->currentBitmap, 0x7FFF);
  // Cut anywhere, the record is refused: in a text (no NUL) or in a value.
  for (qsizetype size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(ReadACCRES(whole.left(size))) << size;
  }
  // Bytes after the record are not its concern.
  EXPECT_TRUE(ReadACCRES(whole + QByteArray("\0\0", 2)));

  // A record of the earlier edition: its texts in Windows-1252.
  QByteArray ansi("Plaque \xE0 nom");
  // The 15 bytes are 1 for the end of the title, 4 for each of the two options (two empty texts
  // and a 16-bit default) and 6 for the choice (four empty texts and its default).
  ansi += QByteArray(15, '\0');  // the title's end, the empty options and choice
  ansi += QByteArray("\x82\0\x81\0", 4);
  const std::optional<ACCRES> old = ReadACCRES(ansi);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->title, "Plaque à nom");
  EXPECT_EQ(old->normalBitmap, 130);
}

// Covers plain files by their mode and shortcuts by their target. The shortcuts are made with the
// same class the program uses, apart from the last one, which is written by hand to get an
// executable mode.
TEST_F(AccessoriesPageTest, WhatMayStandInForAnAccessory) {
  const std::string program = MakeFile("jeu", "#!/bin/sh\n", true);
  const std::string document = MakeFile("lettre.txt", "Bonjour\n", false);
  const std::string entry = (root_.base() / "Jeu.desktop").string();
  ASSERT_EQ(CShellLinkObject::CreateShortcut(program, entry, "Jeu"), S_OK);
  const std::string toDocument = (root_.base() / "Lettre.desktop").string();
  ASSERT_EQ(CShellLinkObject::CreateShortcut(document, toDocument, "Lettre"), S_OK);
  const std::string toMissing = (root_.base() / "Parti.desktop").string();
  ASSERT_EQ(CShellLinkObject::CreateShortcut("/nulle/part/jeu", toMissing, "Parti"), S_OK);
  // The target has no directory, so it has to be found by name as a shell would find it; this
  // needs an "sh" on the search path of the machine running the tests.
  const std::string byName = (root_.base() / "Shell.desktop").string();
  ASSERT_EQ(CShellLinkObject::CreateShortcut("sh", byName, "Shell"), S_OK);
  // The file itself is executable but its Exec target does not exist. Judging by the mode alone
  // would accept it; the expected answer is false.
  const std::string executableEntry = MakeFile(
      "Faux.desktop", "[Desktop Entry]\nType=Application\nName=Faux\nExec=/nulle/part\n", true);
  struct Case {
    std::string path;
    bool launchable;
  };
  const Case cases[] = {
      {"", false},
      {program, true},
      {document, false},
      {root_.base().string(), false},
      {(root_.base() / "absent").string(), false},
      {entry, true},
      {byName, true},
      {toDocument, false},
      {toMissing, false},
      // A Desktop Entry stays a shortcut, whatever its mode.
      {executableEntry, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adults::IsLaunchablePath(c.path), c.launchable) << c.path;
  }
}

// The list mixes in a library that does not exist and one without an entry. Neither gets a button,
// yet both keep their place in the numbering.
TEST_F(AccessoriesPageTest, ButtonsComeFromTheLibrariesThatDescribeAnEntry) {
  InstallAccessories({"JVEmail.dll", "Absent.dll", "JVChngr.dll", "JVVMail.dll", "JVClndr.dll",
                      "JVPhoto.dll", "JVName.dll"});
  AddKid("Anne");
  auto sheet = Sheet(Loaded("Anne"));
  EXPECT_EQ(sheet->Tabs()->tabText(2), QStringLiteral("Accessoires"));
  CKidSetAccessoriesPage* page = Page(*sheet);
  EXPECT_EQ(page->GetHelpContext(), 20);
  std::vector<std::pair<std::string, int>> buttons;
  for (const CAccessoryPageButton* button : page->Buttons()) {
    buttons.emplace_back(button->Settings().title, button->Accessory());
  }
  // The numbers are positions in the installed list, not among the buttons: positions 1 and 2 are
  // the two left out, so the second button stands for accessory 3. Values saved under the button's
  // own position would reach the wrong library.
  EXPECT_EQ(buttons, (std::vector<std::pair<std::string, int>>{{"Boîte aux lettres", 0},
                                                               {"Téléphone", 3},
                                                               {"Calendrier", 4},
                                                               {"Cadre photo", 5},
                                                               {"Plaque nominative", 6}}));
  // The first accessory is the one being edited; its button shows its other picture.
  EXPECT_EQ(page->Current(), 0);
  // The current accessory's button is disabled, which is why its other picture is asked for in the
  // Disabled mode below.
  EXPECT_FALSE(page->Buttons()[0]->isEnabled());
  EXPECT_TRUE(page->Buttons()[1]->isEnabled());
  EXPECT_FALSE(page->Buttons()[0]->icon().pixmap(42, QIcon::Disabled).isNull());
  EXPECT_EQ(page->SettingsBox()->title(), QStringLiteral("Boîte aux lettres"));
}

// Installs 32 usable entries, two more than the page takes. The first 30 get a button, so the last
// one stands for accessory 29 and the remaining two are left out without a failure.
TEST_F(AccessoriesPageTest, AtMostThirtyAccessoriesGetAButton) {
  InstallAccessories(std::vector<std::string>(32, "JVName.dll"));
  AddKid("Anne");
  auto sheet = Sheet(Loaded("Anne"));
  const std::vector<CAccessoryPageButton*>& buttons = sheet->AccessoriesPage()->Buttons();
  ASSERT_EQ(buttons.size(), 30u);
  EXPECT_EQ(buttons.back()->Accessory(), 29);
}

TEST_F(AccessoriesPageTest, TheControlsFollowTheAccessoryAndItsDisplay) {
  InstallShippedAccessories();
  AddKid("Anne");
  auto sheet = Sheet(Loaded("Anne"));
  // isVisible() is false for all children of a window that is not shown, so without this the
  // checks for visible controls would fail and those for hidden ones would prove nothing.
  sheet->show();
  CKidSetAccessoriesPage* page = Page(*sheet);

  // The calendar: only the display radios.
  Choose(page, "Calendrier");
  EXPECT_TRUE(page->DisplayRadio(CAccessoryPageButton::kShow)->isChecked());
  EXPECT_FALSE(page->Option1Check()->isVisible());
  EXPECT_FALSE(page->Option2Check()->isVisible());
  for (int choice = 0; choice < 3; ++choice) EXPECT_FALSE(page->ChoiceRadio(choice)->isVisible());
  EXPECT_FALSE(page->PathEdit()->isEnabled());

  // The voice mail: two choices and one option; hiding it keeps their values.
  Choose(page, "Téléphone");
  EXPECT_TRUE(page->Option1Check()->isVisible());
  EXPECT_TRUE(page->ChoiceRadio(0)->isVisible());
  EXPECT_TRUE(page->ChoiceRadio(1)->isVisible());
  EXPECT_FALSE(page->ChoiceRadio(2)->isVisible());
  EXPECT_TRUE(page->ChoiceRadio(0)->isChecked());
  // Both values are moved off their defaults (choice 0, option unchecked) before the accessory is
  // hidden, so finding them again later cannot be mistaken for the defaults being loaded.
  page->ChoiceRadio(1)->click();
  page->Option1Check()->click();
  page->DisplayRadio(CAccessoryPageButton::kHide)->click();
  EXPECT_TRUE(sheet->IsModified());
  EXPECT_FALSE(page->ChoiceRadio(1)->isEnabled());
  EXPECT_FALSE(page->Option1Check()->isEnabled());
  // Going to another accessory and back makes the page store the controls in the button's settings
  // and fill them again from there.
  Choose(page, "Calendrier");
  Choose(page, "Téléphone");
  EXPECT_TRUE(page->DisplayRadio(CAccessoryPageButton::kHide)->isChecked());
  EXPECT_TRUE(page->ChoiceRadio(1)->isChecked());
  EXPECT_TRUE(page->Option1Check()->isChecked());

  // "Lancer l'application" opens the path to the adult.
  page->DisplayRadio(CAccessoryPageButton::kLaunch)->click();
  EXPECT_TRUE(page->PathEdit()->isEnabled());
  EXPECT_TRUE(page->BrowseButton()->isEnabled());
  // The accessory's own settings stay disabled while a program stands in for it, just as when it
  // is hidden.
  EXPECT_FALSE(page->ChoiceRadio(0)->isEnabled());
}

// One save covers a launched, a hidden and two shown accessories plus one never opened. State is
// written as 0 for hidden, 1 for shown and 2 for launched.
TEST_F(AccessoriesPageTest, SavedValuesReachTheChildsAccessorySections) {
  InstallShippedAccessories();
  AddKid("Anne");
  const std::string program = MakeFile("courrier", "#!/bin/sh\n", true);
  auto sheet = Sheet(Loaded("Anne"));
  sheet->show();
  CKidSetAccessoriesPage* page = Page(*sheet);
  Choose(page, "Boîte aux lettres");
  page->DisplayRadio(CAccessoryPageButton::kLaunch)->click();
  page->PathEdit()->setText(QString::fromStdString(program));
  Choose(page, "Téléphone");
  page->ChoiceRadio(1)->click();
  Choose(page, "Calendrier");
  page->DisplayRadio(CAccessoryPageButton::kHide)->click();
  Choose(page, "Cadre photo");
  // The icon option starts checked because the photo's record gives it a default of 1; the click
  // therefore has to store 0.
  EXPECT_TRUE(page->Option1Check()->isChecked());
  page->Option1Check()->click();
  sheet->OnOK();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);

  EXPECT_EQ(KidIniInt("Anne", "JVEmail.dll", "State"), 2);
  EXPECT_EQ(KidIniString("Anne", "JVEmail.dll", "Pathname"), program);
  // Options never touched are written too, with their defaults, and so is the state of the name
  // plate, whose button was not clicked.
  EXPECT_EQ(KidIniInt("Anne", "JVEmail.dll", "MultipleSend"), 0);
  EXPECT_EQ(KidIniInt("Anne", "JVVMail.dll", "State"), 1);
  EXPECT_EQ(KidIniInt("Anne", "JVVMail.dll", "CustomGreeting"), 1);
  EXPECT_EQ(KidIniInt("Anne", "JVClndr.dll", "State"), 0);
  EXPECT_EQ(KidIniInt("Anne", "JVPhoto.dll", "IconEditing"), 0);
  EXPECT_EQ(KidIniInt("Anne", "JVName.dll", "State"), 1);
  // An accessory without an entry is not touched.
  EXPECT_EQ(KidIniInt("Anne", "JVChngr.dll", "State"), -1);

  // Read back by the next window.
  app_.DropKidList();
  auto again = Sheet(Loaded("Anne"));
  CKidSetAccessoriesPage* reread = Page(*again);
  EXPECT_TRUE(reread->DisplayRadio(CAccessoryPageButton::kLaunch)->isChecked());
  EXPECT_EQ(reread->PathEdit()->text().toStdString(), program);
}

// Starts on the first accessory, the mail box, with a path to a file that is not executable.
// Whatever would leave the entry has to check it first.
TEST_F(AccessoriesPageTest, AnInvalidLaunchPathKeepsTheAdultOnThePage) {
  InstallShippedAccessories();
  AddKid("Anne");
  const std::string document = MakeFile("lettre.txt", "Bonjour\n", false);
  auto sheet = Sheet(Loaded("Anne"));
  sheet->show();
  CKidSetAccessoriesPage* page = Page(*sheet);
  page->DisplayRadio(CAccessoryPageButton::kLaunch)->click();
  page->PathEdit()->setText(QString::fromStdString(document));

  // Another accessory, another page, and saving are all refused with the message.
  AnswerNextMessage();
  Choose(page, "Calendrier");
  EXPECT_EQ(page->Current(), 0);
  AnswerNextMessage();
  sheet->Tabs()->setCurrentWidget(sheet->WebPage());
  EXPECT_EQ(sheet->Tabs()->currentWidget(), page);
  AnswerNextMessage();
  sheet->OnOK();
  EXPECT_FALSE(sheet->result() == QDialog::Accepted);
  EXPECT_EQ(messages_, std::vector<std::string>(3, kLaunchPathMessage));
  // -1 shows that the refused save wrote nothing, not even the state, which was valid.
  EXPECT_EQ(KidIniInt("Anne", "JVEmail.dll", "State"), -1);

  page->PathEdit()->setText(QStringLiteral("/bin/sh"));
  sheet->OnOK();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(KidIniString("Anne", "JVEmail.dll", "Pathname"), "/bin/sh");
  // Still three messages: the valid path was saved without another one.
  EXPECT_EQ(messages_.size(), 3u);
}

// The option is hidden for the guest, though the photo's record offers it with a default of 1. The
// stored 0 must survive a save that does write the photo's state.
TEST_F(AccessoriesPageTest, TheGuestNeverGetsThePhotosIconEditing) {
  InstallShippedAccessories();
  CKid guest(nullptr);
  guest.InitGuest();
  guest.SetAccessoryValue(3, "IconEditing", 0);
  app_.DropKidList();
  CKid* stored = Loaded("Invité");
  // Ends the test here if the guest is not in the reloaded list, since the window is built on this
  // child.
  ASSERT_NE(stored, nullptr);
  auto sheet = Sheet(stored);
  sheet->show();
  CKidSetAccessoriesPage* page = Page(*sheet);
  Choose(page, "Cadre photo");
  EXPECT_FALSE(page->Option1Check()->isVisible());
  page->DisplayRadio(CAccessoryPageButton::kHide)->click();
  sheet->OnOK();
  EXPECT_EQ(KidIniInt("Invité", "JVPhoto.dll", "State"), 0);
  EXPECT_EQ(KidIniInt("Invité", "JVPhoto.dll", "IconEditing"), 0);
}

}  // namespace
}  // namespace jv
