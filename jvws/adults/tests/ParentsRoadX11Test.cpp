// A parent's road from the adults' section to a child's desk on the test X server and the test
// sound server, with the real registry store, base list, site database, accessory libraries
// and recording dialog: the first child already there, a second one entered through the
// children page with a password, a greeting recorded through the test microphone (the sink's
// monitor), a 20-minute web limit, the photo's icon editing off, the calendar hidden, the
// e-mail replaced by a program of the test, and one of two sites hidden. Back on the
// selection screen the child picks its picture and types its password, hears its greeting
// and gets a desk with exactly its programs, sites and accessories; its web time over the IPC
// channel is 1200 s and the site database refuses the hidden site. Last, the real program
// started on that data root shows the same selection screen. Screenshots
// adults-accessories.png, child-desk-second-child.png and joyvale-selection-two-children.png.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "AdultsX11Fixture.h"
#include "AskTimeLeft.h"
#include "CAccessoryPageButton.h"
#include "CImageButton.h"
#include "CJVShortcutCheckListBox.h"
#include "CKidSetAccessoriesPage.h"
#include "CKidSetLimitSitesPage.h"
#include "CKidSetSettingsPage.h"
#include "CKidSetWebSettingsPage.h"
#include "CKidSettingsWin.h"
#include "CSound.h"
#include "DeskProgramX11.h"
#include "IniSettings.h"
#include "SinkRecording.h"
#include "TestTones.h"
#include "WelcomeSound.h"
#include "WhenShown.h"

namespace jv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kToneMs = 1500;
// How long a capture stream may take to give its first samples after the dialog opens.
constexpr int kCaptureStartMs = 2500;
// The accessories' ids: the photo, the calendar and the e-mail.
constexpr int kPhotoId = 2;
constexpr int kCalendarId = 3;
constexpr int kEmailId = 4;

// A click on the box of a check or radio button: a wide button takes clicks on its box and
// text only.
void ClickBox(QWidget* button) {
  clickAt(button->mapToGlobal(QPoint(button->height() / 2, button->height() / 2)));
  QTest::qWait(100);
}

// Pixels of two shots that are the same, as a share of the whole.
double Likeness(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 0;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  qint64 same = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int column = 0; column < x.width(); ++column)
      same += x.pixel(column, row) == y.pixel(column, row);
  }
  return double(same) / (qint64(x.width()) * x.height());
}

class ParentsRoadX11Test : public AdultsX11Test {
 protected:
  ParentsRoadX11Test() {
    // Every shipped accessory, and the recording dialog, as a first run installs them.
    for (const char* library : {"libJVVMail.so", "libJVClndr.so", "libJVRcdDlg.so"}) {
      if (fs::exists(fs::path(JV_INSTALL_DIR) / library)) {
        fs::create_symlink(fs::path(JV_INSTALL_DIR) / library, install() / library);
      }
    }
    SetAccessories(
        {"JVEmail.dll", "JVVMail.dll", "JVClndr.dll", "JVPhoto.dll", "JVName.dll", "JVChngr.dll"});
  }

  // The accessory's button on the page.
  static CAccessoryPageButton* AccessoryButton(CKidSetAccessoriesPage* page, const char* title) {
    for (CAccessoryPageButton* button : page->Buttons()) {
      if (button->Settings().title == title) return button;
    }
    ADD_FAILURE() << "no button " << title;
    return nullptr;
  }

  // Records the greeting in the recording dialog: the tone played into the sink while the
  // dialog records from the sink's monitor.
  void RecordGreeting(CKidSettingsWin& sheet) {
    bool recorded = false;
    const auto running = [&sheet] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      return dialog != &sheet ? dialog : nullptr;
    };
    // Polled from inside the dialog's own modal run.
    auto* poll = new QTimer(&sheet);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      QDialog* dialog = running();
      if (!dialog) return;
      poll->stop();
      poll->deleteLater();
      auto done = qScopeGuard([&] {
        recorded = true;
        if (dialog->isVisible()) dialog->reject();
      });
      ASSERT_TRUE(waitExposed(*dialog));
      QTest::qWait(kCaptureStartMs);
      const auto press = [dialog](int id) {
        CImageButton* button = ButtonOf(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        // The frameless dialog's own place: it moves itself when it shows.
        clickAt(dialog->geometry().topLeft() + button->geometry().center());
        QTest::qWait(100);
      };
      press(2040);  // Record
      CSound tone;
      ASSERT_TRUE(tone.PlayFile(tone_.string(), true, nullptr));
      QTest::qWait(kToneMs + 600);
      press(2034);  // Stop
      press(2044);  // Save
    });
    poll->start(50);
    Click(sheet.GeneralPage()->Greeting()->RecordButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded; }, 30000));
  }

  // What the parent does in the child settings window, while it runs modally.
  void EnterChild(CKidSettingsWin& sheet) {
    ASSERT_TRUE(waitExposed(sheet));
    CKidSetSettingsPage* general = sheet.GeneralPage();
    Click(general->FirstNameEdit());
    TypeText("Lucie");
    Click(general->LastNameEdit());
    TypeText("Durand");
    Click(general->PasswordCheck());
    TypeText("soleil");
    RecordGreeting(sheet);
    ASSERT_TRUE(general->Greeting()->PlayButton()->isEnabled());

    ClickTab(sheet.Tabs(), sheet.WebPage());
    Click(sheet.WebPage()->LimitCheck());
    QSpinBox* minutes = sheet.WebPage()->MinutesBox();
    Click(minutes);
    pressKey(kEndKey);
    for (int n = 0; n < 3; ++n) pressKey(kBackSpaceKey);
    TypeText("20");

    CKidSetAccessoriesPage* accessories = sheet.AccessoriesPage();
    ClickTab(sheet.Tabs(), accessories);
    Click(AccessoryButton(accessories, "Cadre photo"));
    ASSERT_TRUE(accessories->Option1Check()->isChecked());
    ClickBox(accessories->Option1Check());
    Click(AccessoryButton(accessories, "Calendrier"));
    EXPECT_EQ(accessories->SettingsBox()->title(), QStringLiteral("Calendrier"));
    ClickBox(accessories->DisplayRadio(CAccessoryPageButton::kHide));
    EXPECT_TRUE(accessories->DisplayRadio(CAccessoryPageButton::kHide)->isChecked());
    Click(AccessoryButton(accessories, "Boîte aux lettres"));
    ClickBox(accessories->DisplayRadio(CAccessoryPageButton::kLaunch));
    EXPECT_TRUE(accessories->PathEdit()->hasFocus());
    QTest::keyClicks(accessories->PathEdit(), QString::fromStdString(mailer_.string()));
    Shot(QStringLiteral("adults-accessories.png"));

    ClickTab(sheet.Tabs(), sheet.SitesPage());
    ClickRow(sheet.SitesPage()->CheckList(), QStringLiteral("Autre"));
    Click(sheet.SitesPage()->HideButton());
    Click(sheet.OkButton());
  }

  const fs::path tone_ = root_.base() / "tone.wav";
  const fs::path mailer_ = root_.base() / "courrier";
  const fs::path mailerStarted_ = root_.base() / "courrier-lance";
};

TEST_F(ParentsRoadX11Test, AChildsDeskFollowsWhatTheParentSet) {
  if (!OnTestServer()) GTEST_SKIP() << "no test X server";
  if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server";
  ASSERT_TRUE(WaveFile::write(tone_, Tone(440, kToneMs)));
  WriteFile(mailer_.string(), "#!/bin/sh\necho $$ > '" + mailerStarted_.string() + "'\n");
  fs::permissions(mailer_, fs::perms::owner_all);
  AddProgram("Dessin", 0);
  AddProgram("Musique", 1);
  AddSite("http://www.exemple.fr/", "Exemple", 2);
  AddSite("http://www.autre.fr/", "Autre", 3);
  AddKid("Anne");
  OpenSection();

  bool entered = false;
  WhenShown<CKidSettingsWin>([this, &entered](CKidSettingsWin& sheet) {
    auto done = qScopeGuard([&] {
      entered = true;
      QTest::qWait(300);
      if (sheet.isVisible()) sheet.reject();
    });
    EnterChild(sheet);
  });
  Click(KidPage()->AddButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return entered; }, 90000));
  ASSERT_EQ(KidPage()->Model().Count(), 3);

  // What the window wrote.
  const std::string folder = "Lucie_Durand";
  const std::string greeting = GetChildrenFolder() + folder + "/welcome.wav";
  const std::optional<WaveSound> recorded = WaveFile::read(greeting);
  ASSERT_TRUE(recorded) << "no greeting in the child's folder";
  const std::optional<LoudSpan> tone = LoudSpanOf(*recorded);
  ASSERT_TRUE(tone) << "the tone is not in the greeting";
  EXPECT_NEAR(tone->lengthMs(), kToneMs, 300);
  EXPECT_EQ(KidIniInt(folder, "JVPhoto.dll", "IconEditing"), 0);
  EXPECT_EQ(KidIniInt(folder, "JVClndr.dll", "State"), 0);
  EXPECT_EQ(KidIniInt(folder, "JVEmail.dll", "State"), 2);

  ReturnToChildren();
  CSelectWin* selection = main_->SelectWin();
  ASSERT_TRUE(waitExposed(*main_));
  QTest::qWait(500);
  ASSERT_EQ(selection->TileCount(), 3);
  const QImage chooser = Screen();

  // Lucie's tile, her password; her greeting is heard before her desk.
  SinkRecording sink;
  ASSERT_TRUE(sink.running());
  CDeskWin* desk = OpenDeskWithPassword(2, "soleil");
  ASSERT_NE(desk, nullptr);
  sink.stop();
  const std::optional<LoudSpan> heard = sink.loudSpan();
  ASSERT_TRUE(heard) << "no greeting was heard";
  EXPECT_NEAR(heard->lengthMs(), kToneMs, 400);
  movePointer(ScreenPoint(desk, QPoint(4, 4)));
  Shot(QStringLiteral("child-desk-second-child.png"));

  CKid* lucie = app_.GetSelectedKid();
  ASSERT_NE(lucie, nullptr);
  EXPECT_EQ(lucie->GetFullName(), "Lucie Durand");
  EXPECT_EQ(ShownItems(), (std::vector<std::string>{"Dessin", "Musique", "Exemple"}));
  EXPECT_EQ(TileCount(desk), 3u);
  EXPECT_FALSE(UserMayOpen(lucie->m_userId, "http://www.autre.fr/"));
  EXPECT_TRUE(UserMayOpen(lucie->m_userId, "http://www.exemple.fr/"));
  EXPECT_EQ(AccessoryOf(desk, kCalendarId), nullptr);
  ASSERT_NE(AccessoryOf(desk, kPhotoId), nullptr);
  CAccessory* email = AccessoryOf(desk, kEmailId);
  ASSERT_NE(email, nullptr);
  EXPECT_TRUE(email->RunAlternateApp());
  EXPECT_EQ(AskTimeLeft(), 1200u);

  // The e-mail's place starts the program the parent named.
  ClickAccessory(desk, kEmailId);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(mailerStarted_); }, 10000));
  main_.reset();

  // The program itself, on the same data root and a whole install, shows the same children.
  for (const auto& entry : fs::directory_iterator(JV_INSTALL_DIR)) {
    const fs::path link = install() / entry.path().filename();
    if (!fs::exists(link)) fs::create_symlink(entry.path(), link);
  }
  Process joyvale({JV_JOYVALE_PROGRAM});
  ASSERT_GT(joyvale.pid(), 0);
  QImage real;
  const bool same = QTest::qWaitFor(
      [&] {
        clickAt(QPoint(2, 2));  // past the start-up animation
        QTest::qWait(500);
        real = Screen();
        return Likeness(real, chooser) > 0.97;
      },
      40000);
  real.save(screenshotPath(QStringLiteral("joyvale-selection-two-children.png")));
  EXPECT_TRUE(same) << "the program's selection screen differs: " << Likeness(real, chooser);
  EXPECT_TRUE(joyvale.Running());
}

}  // namespace
}  // namespace jv::test
