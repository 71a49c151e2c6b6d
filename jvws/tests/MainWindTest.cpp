// The main window and the selection screen, offscreen over scripted services: the way from the
// selection screen to a child's desk through the passwords, the adults' hot key, the work
// folder and kidnames.inf, the web-time answers to the browser and the delayed hang-up, the
// guest's tile, the Exit button's options and the layout at scale 2.
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "AskTimeLeft.h"
#include "CImageButton.h"
#include "CJVShortcutList.h"
#include "CKidList.h"
#include "CSelectKidBitmapGridWnd.h"
#include "DeskScreensFixture.h"
#include "StoredPassword.h"
#include "WorkFolder.h"

namespace jv::test {
namespace {

// The tests share the fixture's state: main_ is the window under test, services_ holds the
// scripted answers and the log of what was asked, and app_ keeps the child list. Settings and
// children are prepared before Start(). A test that starts several times resets main_ between
// rounds, and drops the child list too when the children change.
class MainWindTest : public DeskScreensTest {};

// --- The way to a desk through the child's password --------------------------------------

struct PasswordCase {
  const char* name;
  bool enabled;
  const char* stored;       // typed form; empty: none
  int answer;               // of the password dialog
  const char* newPassword;  // of the new-password dialog; null: cancelled
  bool deskOpens;
  const char* dialog;  // which dialog ran; empty: none
};

// The unused answer is set against the expected result where it can tell the dialogs apart. In
// "first password cancelled" the password dialog would say IDOK, so asking the wrong dialog would
// open the desk and fail the row. Likewise "switched off" opens the desk only if its IDCANCEL is
// never asked for.
const PasswordCase kPasswordCases[] = {
    {"switched off", false, "secret", IDCANCEL, nullptr, true, ""},
    {"right password", true, "secret", IDOK, nullptr, true, "kid password"},
    {"cancelled password", true, "secret", IDCANCEL, nullptr, false, "kid password"},
    {"first password", true, "", IDCANCEL, "abcdefghijklmnop", true, "new kid password"},
    {"first password cancelled", true, "", IDOK, nullptr, false, "new kid password"},
};

TEST_F(MainWindTest, ChildPasswordDecidesBetweenDeskAndSelectionScreen) {
  for (const PasswordCase& c : kPasswordCases) {
    SCOPED_TRACE(c.name);
    // The child is made afresh for each row, so that a password stored by an earlier row cannot
    // decide this one. Removing a folder that does not exist is no error.
    std::filesystem::remove_all(GetChildrenFolder() + "Zoé");
    AddKid("Zoé", [&](CKid& kid) {
      kid.m_passwordEnabled = c.enabled;
      kid.m_password = MakeStoredPassword(c.stored);
    });
    services_ = {};
    services_.kidPasswordAnswer = c.answer;
    // Left unset, newPassword stands for a cancelled dialog; an empty text would be an answer
    // instead.
    if (c.newPassword) services_.newPassword = c.newPassword;
    Start();
    Choose(1);  // the guest is first
    // Exactly one of the two screens exists once the choice is settled, which the opposite
    // conditions check together.
    EXPECT_EQ(main_->DeskWin() != nullptr, c.deskOpens);
    EXPECT_EQ(main_->SelectWin() != nullptr, !c.deskOpens);
    const std::vector<std::string> dialogs =
        *c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{};
    std::vector<std::string> asked;
    // The log also holds other steps, such as the greeting, so just the password dialogs are
    // picked out. Comparing the whole list then proves that the right dialog ran, that it ran
    // once, and that no other password dialog did.
    for (const std::string& step : services_.log) {
      if (step.find("password") != std::string::npos) asked.push_back(step);
    }
    EXPECT_EQ(asked, dialogs);
    if (!c.deskOpens) {
      // The screen is as it was: nothing selected, input taken again.
      EXPECT_EQ(main_->SelectWin()->Grid()->GetAnchor(), -1);
      EXPECT_TRUE(main_->SelectWin()->Grid()->IsInputEnabled());
    }
    if (c.newPassword && c.deskOpens) {
      // The dialog takes 16 characters; 15 are kept.
      CKid stored("Zoé");
      // The child is read back from its folder, which shows that the new password was saved and
      // not merely kept in memory. The 16 letters typed end in "p", and the stored form must match
      // the text without it.
      stored.Load();
      EXPECT_TRUE(CheckStoredPassword("abcdefghijklmno", stored.m_password.c_str()));
      EXPECT_FALSE(CheckStoredPassword("abcdefghijklmnop", stored.m_password.c_str()));
    }
    main_.reset();
    // The list is dropped after the window that shows it, and the next row's Start() reads the
    // changed child again.
    app_.DropKidList();
  }
}

TEST_F(MainWindTest, DeskOpensAfterTheGreetingWithTheChildsItems) {
  AddKid("Zoé");
  AddPrograms(3);
  Start();
  Choose(1);
  ASSERT_NE(main_->DeskWin(), nullptr);
  EXPECT_EQ(app_.GetSelectedKid()->m_firstName, "Zoé");
  EXPECT_NE(std::find(services_.log.begin(), services_.log.end(), "greeting"), services_.log.end());
  // The three programs made above must all lie on the middle shelf.
  EXPECT_EQ(main_->DeskWin()->ShelfList(CDeskWin::kMiddle).size(), 3);
  // Back to the selection screen with Stop.
  main_->DeskWin()->OnStop();
  Pump();
  EXPECT_EQ(main_->DeskWin(), nullptr);
  ASSERT_NE(main_->SelectWin(), nullptr);
}

// --- The adults' hot key --------------------------------------------------------------------

struct HotKeyCase {
  Qt::KeyboardModifiers modifiers;
  int key;
  bool fires;
};

TEST(AdultHotKeyTest, TwoOfAltCtrlShiftWithA) {
  // The rule is two or more of Alt, Ctrl and Shift, together with A. Meta does not count, so
  // Ctrl+Meta+A has one of the three and does not fire, while all three at once do. Ctrl+Shift+B
  // shows that the modifiers are not enough.
  const HotKeyCase cases[] = {
      {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A, true},
      {Qt::AltModifier | Qt::ControlModifier, Qt::Key_A, true},
      {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_A, true},
      {Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A, true},
      {Qt::ControlModifier, Qt::Key_A, false},
      {Qt::ShiftModifier, Qt::Key_A, false},
      {Qt::AltModifier, Qt::Key_A, false},
      {Qt::NoModifier, Qt::Key_A, false},
      {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B, false},
      {Qt::ControlModifier | Qt::MetaModifier, Qt::Key_A, false},
  };
  for (const HotKeyCase& c : cases) {
    SCOPED_TRACE(c.modifiers.toInt());
    EXPECT_EQ(IsAdultHotKey(c.key, c.modifiers), c.fires);
  }
}

// Ctrl+Shift+A as the keyboard brings it: to the top-level window.
void PressHotKey(QWidget* target) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "A");
  // The event goes to the QWindow, where the platform delivers real key presses, so the way from
  // there to the widgets is tested too. windowHandle() is null before the window has a native
  // handle, so the target must have been shown first.
  QCoreApplication::sendEvent(target->window()->windowHandle(), &press);
}

TEST_F(MainWindTest, HotKeyOnTheSelectionScreenAsksTheAdultsPassword) {
  WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD),
                     MakeStoredPassword("parent"));
  AddKid("Zoé");
  Start();
  // A refused gate must leave the selection screen in place; the same key is pressed again below
  // with the gate accepting.
  services_.adultPasswordAnswer = IDCANCEL;
  PressHotKey(main_->SelectWin());
  Pump();
  EXPECT_EQ(services_.log.back(), "adult password");
  EXPECT_NE(main_->SelectWin(), nullptr);
  EXPECT_EQ(main_->Adults(), nullptr);

  services_.adultPasswordAnswer = IDOK;
  PressHotKey(main_->SelectWin());
  Pump();
  ASSERT_NE(main_->Adults(), nullptr);
  // The section takes the place of the selection screen, and both the flag in the application and
  // the display scale of 1 belong to this state. The return to the children must undo it.
  EXPECT_EQ(main_->SelectWin(), nullptr);
  EXPECT_TRUE(app_.IsAdultSectionOpen());
  EXPECT_EQ(app_.GetDisplayScale(), 1);
  EXPECT_GE(main_->minimumWidth(), 150);
  ASSERT_NE(main_->AdultMenu(), nullptr);
  // The '&' marks the letter of each menu's keyboard shortcut and is part of the text.
  QStringList titles;
  for (QAction* action : main_->AdultMenu()->actions()) titles << action->text();
  EXPECT_EQ(titles, QStringList({"&Fichier", "&Affichage", "A&ide"}));
  // The first visit runs the setup wizard.
  EXPECT_NE(std::find(services_.log.begin(), services_.log.end(), "wizard"), services_.log.end());

  main_->OnCommand(CMainWind::kReturnToChildren);
  Pump();
  EXPECT_EQ(main_->Adults(), nullptr);
  EXPECT_NE(main_->SelectWin(), nullptr);
  EXPECT_FALSE(app_.IsAdultSectionOpen());
}

// The hot key typed into the gate, on the selection screen or over a desk, opens no second
// gate; the section, once open, opens nothing either.
TEST_F(MainWindTest, TheHotKeyDoesNothingWhileTheGateOrTheSectionIsOpen) {
  // With the wizard switched off, opening the section does not run it, so the test deals with the
  // section alone.
  SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD),
                     MakeStoredPassword("parent"));
  AddKid("Zoé");
  for (bool fromDesk : {false, true}) {
    SCOPED_TRACE(fromDesk ? "over a desk" : "on the selection screen");
    services_ = {};
    Start();
    if (fromDesk) {
      Choose(1);
      ASSERT_NE(main_->DeskWin(), nullptr);
    }
    // This runs while the scripted gate is open, which puts a second press of the hot key inside
    // the first one's question.
    services_.whileAdultGateOpen = [this] {
      PressHotKey(main_.get());
      Pump();
    };
    PressHotKey(main_.get());
    Pump();
    ASSERT_NE(main_->Adults(), nullptr);
    PressHotKey(main_.get());
    Pump();
    // The hot key is pressed three times: to open the gate, inside the gate, and over the open
    // section. One gate and one section in the log show that the last two did nothing.
    EXPECT_EQ(std::count(services_.log.begin(), services_.log.end(), "adult password"), 1);
    EXPECT_EQ(std::count(services_.log.begin(), services_.log.end(), "adult section"), 1);
    main_.reset();
    app_.DropKidList();
  }
}

// A stored value that is no password keeps the section shut and says how to set a new one.
TEST_F(MainWindTest, AnUnreadableAdultsPasswordKeepsTheSectionShut) {
  SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  // None of these values may be taken for a missing password, because without one the hot key
  // opens the section straight away. The gate is not shown either, since no typed text could
  // match.
  for (const char* damaged : {"zz", "0", "*", "$y$damaged"}) {
    SCOPED_TRACE(damaged);
    WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD), damaged);
    // The warnings are emptied for each row, so the count of one below belongs to this value
    // alone.
    services_ = {};
    Start();
    PressHotKey(main_->SelectWin());
    Pump();
    EXPECT_EQ(main_->Adults(), nullptr);
    EXPECT_NE(main_->SelectWin(), nullptr);
    EXPECT_EQ(std::count(services_.log.begin(), services_.log.end(), "adult password"), 0);
    ASSERT_EQ(services_.warnings.size(), 1u);
    EXPECT_TRUE(services_.warnings[0].contains("--set-adult-password"));
    EXPECT_TRUE(services_.warnings[0].startsWith("Le mot de passe adultes"));
    main_.reset();
  }
}

TEST_F(MainWindTest, AdultsQuitChoiceEndsTheProgramOnlyWhenAllowed) {
  WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD),
                     MakeStoredPassword("parent"));
  // The gate has a third answer besides IDOK and IDCANCEL: the adult asks to end the program.
  services_.adultPasswordAnswer = kAdultPassQuit;
  // The pairs hold the start-up option and the number of quits expected: with option 2 the request
  // is ignored, with option 1 it ends the program once.
  for (auto [options, quits] : {std::pair{2, 0}, std::pair{1, 1}}) {
    SetGeneral(IDS_STARTUP_OPTIONS, options);
    quits_ = 0;
    Start();
    PressHotKey(main_->SelectWin());
    Pump();
    EXPECT_EQ(quits_, quits) << options;
    main_.reset();
  }
}

TEST_F(MainWindTest, AdultsMenuDrivesTheSection) {
  SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  // The style is stored before the start, so finding 2 in the opened section shows that it was
  // read from the settings.
  WriteSettingDword(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ICON_VIEW_STYLE), 2);
  Start();
  PressHotKey(main_->SelectWin());  // no adults' password: straight in
  Pump();
  ASSERT_NE(main_->Adults(), nullptr);
  EXPECT_EQ(main_->Adults()->GetViewStyle(), 2);
  struct Command {
    int id;
    std::string logged;
  };
  // A help entry is logged as "help ", the topic and, for a search, " search". The contents have
  // an empty topic, which leaves the trailing space in "help " and the two spaces in "help
  // search".
  const Command commands[] = {
      {CMainWind::kSortProgramsFirst, "sort 1"},
      {CMainWind::kSortSitesFirst, "sort 2"},
      {CMainWind::kSortAlphabetical, "sort 0"},
      {CMainWind::kOptions, "preferences"},
      {CMainWind::kHelpContents, "help "},
      {CMainWind::kHelpSearch, "help  search"},
      {CMainWind::kAbout, "about"},
      {CMainWind::kPrintSetup, "printer setup"},
  };
  for (const Command& c : commands) {
    main_->OnCommand(c.id);
    EXPECT_EQ(services_.log.back(), c.logged) << c.id;
  }
  main_->OnCommand(CMainWind::kList);
  EXPECT_EQ(main_->Adults()->GetViewStyle(), 3);
  // The view style is kept for the next visit.
  main_->OnCommand(CMainWind::kReturnToChildren);
  // The default of 0 differs from both 2 and 3, so a value that was lost cannot pass for the one
  // kept.
  uint32_t kept = 0;
  ReadSettingDword(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ICON_VIEW_STYLE), &kept, 0);
  EXPECT_EQ(kept, 3u);
}

// The start-up picture asks for the selection screen as it goes; when the hot key opened the
// section over it, the section stays.
TEST_F(MainWindTest, TheStartPictureGoingLeavesTheSectionOpen) {
  SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  Start();
  PressHotKey(main_->SelectWin());
  Pump();
  ASSERT_NE(main_->Adults(), nullptr);
  PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
  // Both checks below would also hold before the message is handled, so the events must run first
  // for the test to mean anything.
  Pump();
  EXPECT_NE(main_->Adults(), nullptr);
  EXPECT_EQ(main_->SelectWin(), nullptr);
}

TEST_F(MainWindTest, F1OverAMenuItemOpensItsHelpInPlaceOfRunningIt) {
  SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  Start();
  PressHotKey(main_->SelectWin());
  Pump();
  ASSERT_NE(main_->Adults(), nullptr);
  const auto menus = main_->AdultMenu()->findChildren<QMenu*>();
  // Contents, search and About give under F1 what they give when chosen. The other commands here
  // have no help of their own and lead to the page "aide".
  const struct {
    int command;
    std::string logged;
  } cases[] = {
      {CMainWind::kHelpContents, "help "},
      {CMainWind::kHelpSearch, "help  search"},
      {CMainWind::kAbout, "about"},
      {CMainWind::kHelpOnHelp, "help aide"},
      {CMainWind::kOptions, "help aide"},
      {CMainWind::kSortSitesFirst, "help aide"},
      {CMainWind::kReturnToChildren, "help aide"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    QMenu* holder = nullptr;
    QAction* item = nullptr;
    for (QMenu* menu : menus) {
      for (QAction* action : menu->actions()) {
        // The items are found by the command number in their data, not by their text. The menu is
        // kept with the item, because F1 has to be sent to the menu that shows it.
        if (action->data() == QVariant(c.command)) std::tie(holder, item) = std::pair{menu, action};
      }
    }
    ASSERT_NE(item, nullptr);
    holder->popup(QPoint(10, 10));
    // F1 acts on the highlighted item, so the menu must be open and the item active before the key
    // is sent.
    holder->setActiveAction(item);
    const size_t logged = services_.log.size();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(holder, &f1);
    Pump();
    // Exactly one new step: had the command run as well as its help, the log would have grown by
    // two. ASSERT also protects back() on an empty log.
    ASSERT_EQ(services_.log.size(), logged + 1);
    EXPECT_EQ(services_.log.back(), c.logged);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_NE(main_->Adults(), nullptr);  // the item itself did not run
  }
  // Nothing highlighted: F1 leaves the open menu alone.
  QMenu* help = *std::find_if(menus.begin(), menus.end(),
                              [](QMenu* menu) { return menu->title() == QStringLiteral("A&ide"); });
  help->popup(QPoint(10, 10));
  // The count is taken with the menu open and nothing active; it must be the same after F1.
  const size_t logged = services_.log.size();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(help, &f1);
  Pump();
  EXPECT_EQ(services_.log.size(), logged);
  help->close();
}

// Reading many items shows the progress window, whose event loop may run a screen that asks
// for the lists again (the start-up animation does): the lists made then are the ones kept.
TEST_F(MainWindTest, ListsAskedForWhileTheItemsAreReadAreTheOnesKept) {
  // Enough items are needed for the progress window to appear and run its event loop. With too few
  // the timer below would not fire during the reading, and the ASSERT on inner would end the test.
  AddPrograms(150);
  CKidList* inner = nullptr;
  CJVShortcutList* innerItems = nullptr;
  // A timer of 0 ms fires at the first event loop that runs. Here that is the one inside the
  // GetKidList() call below, so the lists are asked for again while the outer call is still
  // reading.
  QTimer::singleShot(0, [&] {
    inner = app_.GetKidList();
    innerItems = app_.GetDeskItemList();
  });
  CKidList* outer = app_.GetKidList();
  ASSERT_NE(inner, nullptr) << "no event loop ran while the items were read";
  // Equal pointers show that the outer call gave up its own result for the lists made meanwhile.
  // Had it replaced them, a screen opened during the reading would hold a list no longer in use.
  EXPECT_EQ(outer, inner);
  EXPECT_EQ(app_.GetDeskItemList(), innerItems);
}

TEST_F(MainWindTest, ProgramThatDidNotStartIsNamed) {
  Start();
  // postEvent() takes ownership of the event, so it must be allocated with new and not deleted
  // here.
  QCoreApplication::postEvent(main_.get(), new LaunchFailedEvent(QStringLiteral("Dessin")));
  Pump();
  ASSERT_EQ(services_.warnings.size(), 1u);
  EXPECT_EQ(services_.warnings[0], QStringLiteral("Impossible de lancer l'application 'Dessin'."));
}

TEST_F(MainWindTest, ChildrensScreensCannotBeClosed) {
  Start();
  // The request is refused: the selection screen stays and no quit is counted.
  main_->close();
  Pump();
  EXPECT_NE(main_->SelectWin(), nullptr);
  EXPECT_EQ(quits_, 0);
}

// --- The work folder and kidnames.inf -------------------------------------------------------

TEST_F(MainWindTest, KidNamesOfTwoChildrenWithoutLastNamesIs70Bytes) {
  AddKid("Anne");
  CKidList* kids = app_.GetKidList();
  ASSERT_EQ(kids->GetCount(), 2u);  // the guest and Anne
  const std::string record = MakeKidNamesRecord(*kids);
  // The record is a count of 2 bytes followed by 34 bytes for each child: 16 for the first name,
  // 16 for the last name and 2 for the number. Two children make 2 + 2 × 34 = 70. The guest's
  // fields start at 2, 18 and 34, and Anne's at 36, 52 and 68.
  ASSERT_EQ(record.size(), 70u);
  // Numbers are stored with the low byte first. The length is given because the text holds a zero
  // byte, at which a plain literal would end.
  EXPECT_EQ(record.substr(0, 2), std::string("\x02\x00", 2));
  std::string guest = KidAt(0)->m_firstName;
  // The guest's name is padded with zeros to the width of its field before the comparison.
  guest.resize(16, '\0');
  EXPECT_EQ(record.substr(2, 16), guest);
  EXPECT_EQ(record.substr(18, 16), std::string(16, '\0'));
  EXPECT_EQ(record.substr(34, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(record.substr(36, 16), std::string("Anne") + std::string(12, '\0'));
  EXPECT_EQ(record.substr(68, 2), std::string("\x02\x00", 2));
}

TEST_F(MainWindTest, KidNamesAreCutOnACharacterBoundary) {
  AddKid("ÉÉÉÉÉÉÉÉÉÉÉÉ");  // 12 characters, 24 bytes
  // The record is written and read back, so the cut is checked through both functions. "É" takes 2
  // bytes in UTF-8; eight of them would fill the 16-byte field and leave no zero to end the name,
  // and a cut at 15 would split a character.
  const std::vector<KidNamesEntry> entries =
      ReadKidNamesRecord(MakeKidNamesRecord(*app_.GetKidList()));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].firstName, "ÉÉÉÉÉÉÉ");  // 14 bytes: the 8th would need 16
  // Numbers start at 1 with the guest, so the first child added has 2.
  EXPECT_EQ(entries[1].number, 2);
}

TEST_F(MainWindTest, WorkFolderHoldsThePreferencesWhileADeskIsOpen) {
  AddKid("Anne");
  const std::string prefs = GetChildrenFolder() + "Anne/" + DeskString(IDS_PREFS_FOLDER);
  WriteFile(prefs + "/jeu.ini", "niveau=3\n");
  Start();
  Choose(1);
  ASSERT_NE(main_->DeskWin(), nullptr);
  const std::filesystem::path work = WorkFolderPath();
  EXPECT_EQ(ReadFile(work / "kidnames.inf").size(), 70u);
  // Anne's number in kidnames.inf is 2, and her preferences are therefore in the folder jv2.
  EXPECT_EQ(ReadFile(work / "jv2" / "jeu.ini"), "niveau=3\n");
  // A program changes the child's file; leaving the desk takes it back.
  WriteFile(work / "jv2" / "jeu.ini", "niveau=4\n");
  main_->DeskWin()->OnStop();
  Pump();
  // The work folder exists just while the desk is open; its files must be back with the child
  // before it is removed.
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_EQ(ReadFile(prefs + "/jeu.ini"), "niveau=4\n");
}

// With the guest switched off a desk takes the guest out of the child list while it is open;
// every child's files still come back to that child, whichever way the desk is left.
TEST_F(MainWindTest, WithTheGuestOffEachChildsPreferencesComeBackToThatChild) {
  SetGeneral(IDS_IS_GUEST_ENABLED, 0);
  SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  const std::vector<std::string> children = {"Anne", "Bruno", "Chloé"};
  const auto prefs = [](const std::string& name) {
    return GetChildrenFolder() + name + "/" + DeskString(IDS_PREFS_FOLDER) + "/jeu.ini";
  };
  for (const bool hotKey : {false, true}) {
    SCOPED_TRACE(hotKey ? "left by the hot key" : "left by Stop");
    std::vector<std::string> family = children;
    // The guest is switched off but has preferences too, and they must survive like the others'.
    family.push_back(DeskString(IDS_GUEST_NAME));
    for (const std::string& name : children) AddKid(name);
    // The files are written again for each way of leaving, so the results of the first round
    // cannot make the second one pass.
    for (const std::string& name : family) WriteFile(prefs(name), "niveau de " + name + "\n");
    Start();
    Choose(1);  // the guest's tile is hidden: Bruno
    ASSERT_NE(main_->DeskWin(), nullptr);
    // Programs change each child's files in the folder kidnames.inf gives it.
    const std::filesystem::path work = WorkFolderPath();
    const std::vector<KidNamesEntry> entries = ReadKidNamesRecord(ReadFile(work / "kidnames.inf"));
    // Four entries: kidnames.inf still lists the guest. Its numbers therefore follow the full
    // list, where Anne is 2, while with the guest taken out she would be first. Copying back by
    // position in the shortened list would give each child a neighbour's files.
    ASSERT_EQ(entries.size(), 4u);
    for (const KidNamesEntry& entry : entries) {
      // The text names the child of the entry, so a file that came back to the wrong child shows
      // whose it was.
      WriteFile(work / ("jv" + std::to_string(entry.number)) / "jeu.ini",
                "changé pour " + entry.firstName + "\n");
    }
    // Stop leads back to the selection screen and the hot key to the adults' section; the files
    // must be taken back on both ways.
    if (hotKey) {
      PressHotKey(main_.get());
      Pump();
      ASSERT_NE(main_->Adults(), nullptr);
    } else {
      main_->DeskWin()->OnStop();
      Pump();
      ASSERT_NE(main_->SelectWin(), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(work));
    for (const std::string& name : family) {
      EXPECT_EQ(ReadFile(prefs(name)), "changé pour " + name + "\n") << name;
    }
    main_.reset();
    app_.DropKidList();
  }
}

TEST_F(MainWindTest, PreferencesLeftByAnUncleanEndGoBackToTheirChild) {
  AddKid("Anne");
  const std::filesystem::path work = WorkFolderPath();
  // The state after an unclean end is built by hand: a work folder with its record and a changed
  // file, present before the window starts.
  WriteFile(work / "kidnames.inf", MakeKidNamesRecord(*app_.GetKidList()));
  WriteFile(work / "jv2" / "jeu.ini", "niveau=9\n");
  Start();
  // No child has been chosen, so it is the start itself that returns the files and removes the
  // folder.
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_EQ(ReadFile(GetChildrenFolder() + "Anne/" + DeskString(IDS_PREFS_FOLDER) + "/jeu.ini"),
            "niveau=9\n");
}

// --- The browser's questions and the delayed hang-up ----------------------------------------

TEST(WebTimeBoardTest, AnswersFromWhatTheDeskPublished) {
  using Clock = WebTimeBoard::Clock;
  // The time is taken once and handed to SecondsLeft, so the differences are exactly 100 s however
  // long the test takes.
  const Clock::time_point now = Clock::now();
  struct Case {
    const char* name;
    WebTimeBoard::State state;
    uint32_t answer;
  };
  // The time browsed is taken off what was left at the start: 600 - 100 gives 500. With 60 s left,
  // 100 s of browsing gives 0 and does not wrap round to a huge unsigned number. Without a limit
  // the stored 0 is ignored and the answer is kUnlimited, whereas without a desk it is 0.
  const Case cases[] = {
      {"no desk", {}, 0},
      {"not limited", {true, false, 0, false, {}}, WebTimeBoard::kUnlimited},
      {"limited, not browsing", {true, true, 600, false, {}}, 600},
      {"browsing 100 s", {true, true, 600, true, now - std::chrono::seconds(100)}, 500},
      {"browsing past the end", {true, true, 60, true, now - std::chrono::seconds(100)}, 0},
      {"nothing left", {true, true, 0, false, {}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebTimeBoard board;
    board.Publish(c.state);
    EXPECT_EQ(board.SecondsLeft(now), c.answer);
  }
}

TEST_F(MainWindTest, BrowserAsksTheDeskForTheTimeLeft) {
  AddKid("Anne", [](CKid& kid) {
    kid.m_limitWebTime = 1;
    kid.m_dailyWebTime = 600;
  });
  AddKid("Bruno");
  Start();
  Choose(1);
  ASSERT_NE(main_->DeskWin(), nullptr);
  // Anne has used nothing yet and is not browsing, so the whole daily allowance is left.
  EXPECT_EQ(AskTimeLeft(), 600u);
  main_->DeskWin()->OnStop();
  Pump();
  // No desk, no channel.
  EXPECT_EQ(AskTimeLeft(), 12345u);
  // Bruno has no limit set. This also shows that the channel opens again for the next desk and
  // does not answer with Anne's time.
  Choose(2);
  EXPECT_EQ(AskTimeLeft(), WebTimeBoard::kUnlimited);
}

TEST_F(MainWindTest, HangUpFollowsTheBrowsersClosingAfterTheSetMinutes) {
  AddKid("Anne", [](CKid& kid) { kid.m_limitWebTime = 1; });
  SetGeneral(IDS_INTERNET_TIME_DISCONNECT_AFTER_BROWSER_CLOSED, 3);
  WriteSettingDword("Browser", "ConnectMode", 1);
  Start();
  Choose(1);
  ASSERT_NE(main_->DeskWin(), nullptr);
  // The browser reports its closing over the channel; the desk hears it on its own thread.
  IpcHandle client = nullptr;
  ASSERT_EQ(IpcClientStartup("Joyvale", &client), IpcStartupOk);
  uint32_t length = 0;
  // The closing is a notice, not a question, so IpcNoReply is the result expected here and not a
  // failure.
  EXPECT_EQ(IpcClientRequest(client, IpcBrowserClosed, nullptr, &length, 5000), IpcNoReply);
  IpcClientShutdown(client);
  // The wait ends as soon as the timer runs and gives up after 100 rounds of at least 10 ms, about
  // a second. Pump() is needed in each round, because this thread has to handle what the channel's
  // thread passes on.
  for (int n = 0; n < 100 && !main_->IsDisconnectTimerRunning(); ++n) {
    Pump();
    QThread::msleep(10);
  }
  ASSERT_TRUE(main_->IsDisconnectTimerRunning());
  // The setting is in minutes and the timer in milliseconds: 3 × 60000 = 180000.
  EXPECT_EQ(main_->DisconnectInterval(), 3 * 60000);
  // Until the timer ends the connection still counts as open, which is why the desk offers its
  // Disconnect button.
  EXPECT_TRUE(main_->IsConnectionOpen());
  // isVisibleTo() asks whether the button would show with its desk, so the answer does not depend
  // on the windows around it.
  EXPECT_TRUE(main_->DeskWin()->GetButton(CDeskWin::kDisconnect)->isVisibleTo(main_->DeskWin()));
  // A site opened again: no hang-up.
  main_->CancelDisconnect();
  EXPECT_FALSE(main_->IsDisconnectTimerRunning());
  EXPECT_FALSE(main_->IsConnectionOpen());
}

TEST_F(MainWindTest, DisconnectButtonFollowsToTheSelectionScreenUntilHungUp) {
  AddKid("Anne", [](CKid& kid) { kid.m_limitWebTime = 1; });
  WriteSettingDword("Browser", "ConnectMode", 1);
  Start();
  Choose(1);
  main_->OnBrowserClosed();
  // The desk is left while the hang-up is still pending, so the new selection screen has to take
  // over the button.
  main_->DeskWin()->OnStop();
  Pump();
  ASSERT_NE(main_->SelectWin(), nullptr);
  ASSERT_NE(main_->SelectWin()->DisconnectButton(), nullptr);
  // The answer is set beforehand, because OnDisconnect() asks its question and acts on the reply
  // within the same call.
  services_.boxAnswers = {IDOK};
  main_->SelectWin()->OnDisconnect();
  EXPECT_EQ(services_.boxes.back(), IDS_DISCONNECT_QUESTION);
  // After the hang-up the button, the timer and the open connection must go together; one left
  // behind would offer or repeat a hang-up already done.
  EXPECT_EQ(main_->SelectWin()->DisconnectButton(), nullptr);
  EXPECT_FALSE(main_->IsDisconnectTimerRunning());
  EXPECT_FALSE(main_->IsConnectionOpen());
}

// --- The selection screen -------------------------------------------------------------------

TEST_F(MainWindTest, HiddenGuestLeavesFourTilesAndTheFirstOpensTheSecondChild) {
  for (const char* name : {"Anne", "Bruno", "Chloé", "David"}) AddKid(name);
  SetGeneral(IDS_IS_GUEST_ENABLED, 0);
  Start();
  CSelectWin* screen = main_->SelectWin();
  EXPECT_TRUE(screen->IsGuestHidden());
  // The guest and four children make five, and hiding the guest leaves four tiles. They fit
  // without scrolling, so no arrows are made at all.
  EXPECT_EQ(screen->TileCount(), 4);
  EXPECT_EQ(screen->LeftArrow(), nullptr);
  EXPECT_EQ(screen->RightArrow(), nullptr);
  // Tile 0 stands for the second entry of the child list, so the choice must be shifted by one
  // while the guest is hidden.
  Choose(0);
  ASSERT_NE(main_->DeskWin(), nullptr);
  EXPECT_EQ(app_.GetSelectedKid()->m_firstName, "Anne");
  // The desk sets the guest aside while it is shown and puts it back when it goes.
  EXPECT_EQ(app_.GetKidList()->GetCount(), 4u);
  main_->DeskWin()->OnStop();
  Pump();
  EXPECT_EQ(app_.GetKidList()->GetCount(), 5u);
  // The guest must come back in first place, not at the end, since the tiles and the numbers in
  // kidnames.inf follow the order of the list.
  EXPECT_EQ(KidAt(0)->m_firstName, DeskString(IDS_GUEST_NAME));
}

TEST_F(MainWindTest, LoneGuestKeepsItsTile) {
  SetGeneral(IDS_IS_GUEST_ENABLED, 0);
  Start();
  // The setting is overruled when there is no other child, as the screen would otherwise have no
  // tile to choose.
  EXPECT_FALSE(main_->SelectWin()->IsGuestHidden());
  EXPECT_EQ(main_->SelectWin()->TileCount(), 1);
}

TEST_F(MainWindTest, ArrowsPageThroughMoreThanFourChildren) {
  // Five children and the guest make six tiles, two more than fit.
  for (const char* name : {"Anne", "Bruno", "Chloé", "David", "Emma"}) AddKid(name);
  Start();
  CSelectWin* screen = main_->SelectWin();
  ASSERT_NE(screen->LeftArrow(), nullptr);
  EXPECT_FALSE(screen->LeftArrow()->isEnabled());
  EXPECT_TRUE(screen->RightArrow()->isEnabled());
  screen->OnRightArrow();
  // A single step brings both remaining tiles into view, so the right arrow is already at its end
  // and the left one becomes usable.
  EXPECT_EQ(screen->Grid()->GetScrollStep(), 1);
  EXPECT_TRUE(screen->LeftArrow()->isEnabled());
  EXPECT_FALSE(screen->RightArrow()->isEnabled());
  screen->OnLeftArrow();
  EXPECT_EQ(screen->Grid()->GetScrollStep(), 0);
  EXPECT_FALSE(screen->LeftArrow()->isEnabled());
  EXPECT_TRUE(screen->RightArrow()->isEnabled());
}

struct ExitCase {
  int option;
  bool powerOffWorks;
  bool button;
  int quits;
  // Whether switching off was asked for; it is true as well when the attempt fails.
  bool poweredOff;
  bool failureBox;
};

TEST_F(MainWindTest, ExitButtonLeavesOrSwitchesOffAsTheOptionSays) {
  // Option 0 shows no button, 2 ends the program, and 1 switches the computer off. 7 gives the
  // same result as 1. The last row repeats option 1 with a power-off that fails, which must bring
  // the message box.
  const ExitCase cases[] = {
      {0, true, false, 0, false, false}, {2, true, true, 1, false, false},
      {1, true, true, 0, true, false},   {7, true, true, 0, true, false},
      {1, false, true, 0, true, true},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.option);
    SetGeneral(IDS_EXIT_OPTIONS, c.option);
    // The log, the boxes and the answers start empty for each row, so powerOffWorks has to be set
    // after this line.
    services_ = {};
    services_.powerOffWorks = c.powerOffWorks;
    quits_ = 0;
    platform_.log.clear();
    Start();
    CSelectWin* screen = main_->SelectWin();
    // ASSERT, because OnExit() below makes sense just where the option gives a button.
    ASSERT_EQ(screen->ExitButton() != nullptr, c.button);
    if (c.button) {
      screen->OnExit();
      Pump();
    }
    EXPECT_EQ(quits_, c.quits);
    const bool poweredOff =
        std::find(services_.log.begin(), services_.log.end(), "power off") != services_.log.end();
    EXPECT_EQ(poweredOff, c.poweredOff);
    // The test for an empty list comes first, since back() on an empty vector is undefined.
    EXPECT_EQ(!services_.boxes.empty() && services_.boxes.back() == IDS_POWER_OFF_FAILED,
              c.failureBox);
    if (c.failureBox) {
      // The desk is whole again: web pages still go to the children's browser, the tiles
      // answer.
      EXPECT_EQ(platform_.log.back(), FakeDeskPlatform::kRegisterShell);
      EXPECT_TRUE(main_->SelectWin()->Grid()->IsInputEnabled());
    } else if (c.poweredOff) {
      // Once the computer is going off, the shell registration is withdrawn and stays so. The
      // failing row above must register it again afterwards.
      EXPECT_EQ(platform_.log.back(), FakeDeskPlatform::kUnregisterShell);
    }
    main_.reset();
  }
}

TEST_F(MainWindTest, ScaleTwoDoublesEveryDesignPoint) {
  // A screen of this size gives scale 2; the size must be set before Start(), which lays out the
  // screen.
  platform_.screen = {1280, 1024};
  WriteSettingDword("Browser", "ConnectMode", 1);
  Start();
  ASSERT_EQ(app_.GetDisplayScale(), 2);
  CSelectWin* screen = main_->SelectWin();
  // No connection is open in this test, so the button is asked for directly.
  screen->ShowDisconnectButton(true);
  ASSERT_NE(screen->DisconnectButton(), nullptr);
  // The position is measured from the picture's origin, so it does not depend on where the picture
  // lies on the screen. Halved, (1194, 868) is the design point (597, 434).
  EXPECT_EQ(screen->DisconnectButton()->pos() - screen->PictureOrigin(), QPoint(1194, 868));
  // The grid in design units is at (71, 154) and measures 498 × 297; both its place and its size
  // are doubled.
  EXPECT_EQ(screen->Grid()->geometry(),
            QRect(screen->PictureOrigin() + QPoint(142, 308), QSize(996, 594)));
}

}  // namespace
}  // namespace jv::test
