// The child's greeting in the child settings window offscreen, with a recording dialog
// library that saves a short recording when JV_TEST_RECORDER_SAVE is set: which greeting the
// buttons offer, and which files exist and what kid.ini names after each way out of the
// window (OK, apply, Cancel, a new name, a new child).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "CKidSetSettingsPage.h"
#include "AdultsX11Input.h"
#include "CMyOpenDialog.h"
#include "IniSettings.h"
#include "KidSetupFixture.h"
#include "WaveFile.h"
#include "WelcomeSound.h"

namespace jv {
namespace {

namespace fs = std::filesystem;
using Clear = WelcomeSound::ClearButton;

constexpr const char* kDeleteQuestion =
    "Êtes-vous sûr de vouloir supprimer ce message de bienvenue ?";

// Each test gets a new fixture object, with helpers that look at three places separately: the
// greeting files on disk, the values in kid.ini and, through the page, the buttons. Distinct
// sample bytes tell where a file came from: 'a' is the child's own greeting, 'b' a file from
// elsewhere and '\x90' what the recording dialog saved.
class WelcomeSoundTest : public test::KidSetupFixture {
 protected:
  WelcomeSoundTest() {
    // Without an overwrite option copy_file throws when the target exists, so the install folder
    // must not hold a JVRcdDlg.so yet.
    fs::copy_file(JV_TEST_RECORDER, install() / "JVRcdDlg.so");
    // Set again for each test, so the test that unsets it midway does not affect the next.
    root_.set("JV_TEST_RECORDER_SAVE", "1");
  }

  // The parts are joined without a separator, so GetChildrenFolder() has to end in a slash. "Anne"
  // gives <children folder>Anne/welcome.wav.
  static std::string Own(const std::string& folder) {
    return GetChildrenFolder() + folder + "/welcome.wav";
  }
  // A wave file whose samples are `fill`.
  static void WriteWave(const std::string& path, char fill) {
    WaveSound sound;
    sound.samples.assign(500, fill);
    ASSERT_TRUE(WaveFile::write(path, sound));
  }
  // Looks at the first sample alone, which is enough because WriteWave fills all 500 alike. A
  // missing, unreadable or empty file gives '\0', so no test may use that as its fill.
  static char FillOf(const std::string& path) {
    const std::optional<WaveSound> sound = WaveFile::read(path);
    return sound && !sound->samples.empty() ? sound->samples.front() : '\0';
  }
  // A child whose greeting is its own welcome.wav.
  void AddKidWithOwnGreeting(const std::string& first) {
    AddKid(first);
    WriteWave(Own(first), 'a');
    CKid* kid = FindKid(first);
    // The path counts only while this is 0; a child on the standard greeting is stored as 1 with
    // an empty path.
    kid->m_standardWelcome = 0;
    kid->m_welcomePath = Own(first);
    ASSERT_TRUE(kid->Save());
    app_.DropKidList();
  }
  // The recordings waiting in the children folder.
  static std::vector<std::string> Recordings() {
    // Full paths come back so that a test can compare them with WelcomeSound::Path(). The search
    // does not enter the children's own folders, so a saved welcome.wav is not found here.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(GetChildrenFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("welsnd")) found.push_back(entry.path().string());
    }
    return found;
  }
  struct Stored {
    int standard;
    std::string path;
    bool operator==(const Stored&) const = default;
    // A friend found by argument lookup, so a failed EXPECT_EQ prints the number and path instead
    // of raw bytes.
    friend void PrintTo(const Stored& stored, std::ostream* out) {
      *out << "{" << stored.standard << ", \"" << stored.path << "\"}";
    }
  };
  static Stored InKidIni(const std::string& folder) {
    Stored stored{-1, {}};
    const std::string ini = GetKidIniPath(folder, true);
    ReadIniInt(DeskString(IDS_PRODUCT_NAME), "StandardWelcome", &stored.standard, -1, ini);
    ReadIniString(DeskString(IDS_PRODUCT_NAME), "WelcomePath", &stored.path, "<none>", ini);
    return stored;
  }
  static WelcomeSound* Greeting(CKidSettingsWin& sheet) { return sheet.GeneralPage()->Greeting(); }
};

TEST_F(WelcomeSoundTest, WhatALoadedGreetingOffers) {
  const std::string elsewhere = (root_.base() / "bonjour.wav").string();
  WriteWave(elsewhere, 'b');
  struct Case {
    // Also the child's first name, and so its folder: the "Own" case needs that for Own("Own") to
    // be the child's file.
    const char* name;
    // Changes the record in memory, without a save, before the window opens on it.
    std::function<void(CKid&)> setUp;
    std::string path;
    bool pageFile;
    Clear clear;
    QString caption;
  };
  const Case cases[] = {
      {"Standard", [](CKid&) {}, "", false, Clear::Erase, "&Effacer"},
      {"None",
       [](CKid& kid) {
         kid.m_standardWelcome = 0;
         kid.m_welcomePath = "None";
       },
       "", false, Clear::Erase, "&Effacer"},
      {"Missing",
       [this](CKid& kid) {
         // No file is ever written at this path, so the page treats the child as having no
         // greeting.
         kid.m_standardWelcome = 0;
         kid.m_welcomePath = (root_.base() / "parti.wav").string();
       },
       "", false, Clear::Erase, "&Effacer"},
      {"Own",
       [](CKid& kid) {
         WriteWave(Own("Own"), 'a');
         kid.m_standardWelcome = 0;
         kid.m_welcomePath = Own("Own");
       },
       Own("Own"), true, Clear::Erase, "&Effacer"},
      {"Elsewhere",
       [&elsewhere](CKid& kid) {
         // The file exists but lies outside the child's folder: it can be played, is not the
         // page's own file, and the clear button resets instead of erasing.
         kid.m_standardWelcome = 0;
         kid.m_welcomePath = elsewhere;
       },
       elsewhere, false, Clear::Reset, "Redéfinir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddKid(c.name);
    CKid* kid = FindKid(c.name);
    c.setUp(*kid);
    auto sheet = Sheet(kid);
    WelcomeSound* greeting = Greeting(*sheet);
    EXPECT_EQ(greeting->Path(), c.path);
    EXPECT_EQ(greeting->HasPageFile(), c.pageFile);
    EXPECT_EQ(greeting->ClearKind(), c.clear);
    EXPECT_EQ(greeting->ClearButtonWidget()->text(), c.caption);
    // Clear and Play follow the path: both are off for "Standard", "None" and "Missing", and both
    // on for "Own" and "Elsewhere".
    EXPECT_EQ(greeting->ClearButtonWidget()->isEnabled(), !c.path.empty());
    EXPECT_EQ(greeting->PlayButton()->isEnabled(), !c.path.empty());
    EXPECT_TRUE(greeting->ImportButton()->isEnabled());
    EXPECT_TRUE(greeting->RecordButton()->isEnabled());
  }
}

TEST_F(WelcomeSoundTest, AnOwnGreetingStaysUntilItIsClearedAndSaved) {
  AddKidWithOwnGreeting("Anne");
  const Stored own{0, Own("Anne")};
  // OK and then Cancel, both without a change, must leave file and kid.ini alone.
  for (const bool ok : {true, false}) {
    auto sheet = Sheet(Loaded("Anne"));
    ok ? sheet->OnOK() : sheet->reject();
    EXPECT_TRUE(fs::exists(Own("Anne")));
    EXPECT_EQ(InKidIni("Anne"), own);
  }

  // Cleared without a question, and deleted by the save only.
  auto sheet = Sheet(Loaded("Anne"));
  Greeting(*sheet)->ClearButtonWidget()->click();
  EXPECT_FALSE(Greeting(*sheet)->PlayButton()->isEnabled());
  EXPECT_TRUE(fs::exists(Own("Anne")));
  sheet->OnOK();
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(fs::exists(Own("Anne")));
  EXPECT_EQ(InKidIni("Anne"), (Stored{1, ""}));
}

TEST_F(WelcomeSoundTest, CancelDropsTheRecordingAndPutsTheGreetingBack) {
  AddKidWithOwnGreeting("Anne");
  CKid* anne = Loaded("Anne");
  auto sheet = Sheet(anne);
  Greeting(*sheet)->RecordButton()->click();
  ASSERT_EQ(Recordings().size(), 1u);
  EXPECT_EQ(Greeting(*sheet)->Path(), Recordings().front());
  // For a recording the caption has no "&", unlike the "&Effacer" of a loaded greeting.
  EXPECT_EQ(Greeting(*sheet)->ClearButtonWidget()->text(), QStringLiteral("Effacer"));
  sheet->reject();
  EXPECT_TRUE(Recordings().empty());
  EXPECT_EQ(FillOf(Own("Anne")), 'a');
  // The record in memory is checked besides kid.ini, since the page changes it while the window is
  // open.
  EXPECT_EQ((Stored{anne->m_standardWelcome, anne->m_welcomePath}), (Stored{0, Own("Anne")}));
  EXPECT_EQ(InKidIni("Anne"), (Stored{0, Own("Anne")}));

  // Cleared to the standard greeting, then cancelled: the record is as it was.
  sheet = Sheet(anne);
  Greeting(*sheet)->ClearButtonWidget()->click();
  // The click reaches the record before any save, so Cancel has to restore both values; merely not
  // saving would leave 1 here.
  EXPECT_EQ(anne->m_standardWelcome, 1);
  sheet->reject();
  EXPECT_EQ((Stored{anne->m_standardWelcome, anne->m_welcomePath}), (Stored{0, Own("Anne")}));
  EXPECT_TRUE(fs::exists(Own("Anne")));
}

TEST_F(WelcomeSoundTest, ARecordingBecomesTheChildsGreetingWhenSaved) {
  AddKid("Anne");
  auto sheet = Sheet(Loaded("Anne"));
  Greeting(*sheet)->RecordButton()->click();
  const std::vector<std::string> first = Recordings();
  Greeting(*sheet)->RecordButton()->click();
  // The first recording went when the second was saved by the dialog.
  ASSERT_EQ(Recordings().size(), 1u);
  // Together with the count of one, a different name shows that the second recording replaced the
  // first instead of joining it.
  EXPECT_NE(Recordings(), first);
  sheet->OnApply();
  EXPECT_TRUE(Recordings().empty());
  // The recorder's byte proves that the saved welcome.wav holds the recording.
  EXPECT_EQ(FillOf(Own("Anne")), '\x90');
  EXPECT_EQ(InKidIni("Anne"), (Stored{0, Own("Anne")}));

  // Another change saved afterwards keeps the greeting.
  sheet->GeneralPage()->PrintingCheck()->click();
  sheet->OnApply();
  EXPECT_TRUE(fs::exists(Own("Anne")));
  EXPECT_EQ(InKidIni("Anne"), (Stored{0, Own("Anne")}));

  // A recording not kept (the dialog cancelled) changes nothing.
  ::unsetenv("JV_TEST_RECORDER_SAVE");
  Greeting(*sheet)->RecordButton()->click();
  EXPECT_TRUE(Recordings().empty());
  EXPECT_FALSE(sheet->IsModified());
}

TEST_F(WelcomeSoundTest, ARecordingIsDeletedOnlyAfterTheQuestion) {
  AddKid("Anne");
  auto sheet = Sheet(Loaded("Anne"));
  Greeting(*sheet)->RecordButton()->click();
  // The answer has to be prepared before the click, because the question is asked during it.
  AnswerNextMessage(QMessageBox::No);
  Greeting(*sheet)->ClearButtonWidget()->click();
  EXPECT_EQ(Recordings().size(), 1u);
  AnswerNextMessage(QMessageBox::Yes);
  Greeting(*sheet)->ClearButtonWidget()->click();
  EXPECT_TRUE(Recordings().empty());
  EXPECT_EQ(messages_, std::vector<std::string>(2, kDeleteQuestion));
  sheet->OnOK();
  EXPECT_FALSE(fs::exists(Own("Anne")));
  EXPECT_EQ(InKidIni("Anne"), (Stored{1, ""}));
}

TEST_F(WelcomeSoundTest, TheGreetingFollowsAChildWhoseNameChanges) {
  AddKidWithOwnGreeting("Anne");
  AddKid("Paul");
  struct Case {
    const char* from;
    const char* to;
    bool record;
  };
  // Anne's existing file has to move along, keeping 'a'; Paul has none, so his recording has to
  // land in the new folder as '\x90'.
  for (const Case& c : {Case{"Anne", "Anna", false}, Case{"Paul", "Paulo", true}}) {
    SCOPED_TRACE(c.to);
    auto sheet = Sheet(Loaded(c.from));
    if (c.record) Greeting(*sheet)->RecordButton()->click();
    sheet->GeneralPage()->FirstNameEdit()->clear();
    QTest::keyClicks(sheet->GeneralPage()->FirstNameEdit(), QString::fromUtf8(c.to));
    sheet->OnOK();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_FALSE(fs::exists(GetChildrenFolder() + c.from));
    EXPECT_EQ(FillOf(Own(c.to)), c.record ? '\x90' : 'a');
    // A path still naming the old folder would fail here: for Anne it must end in
    // Anna/welcome.wav.
    EXPECT_EQ(InKidIni(c.to), (Stored{0, Own(c.to)}));
    EXPECT_EQ(FindKid(c.to)->GetWelcomeSoundPath(), Own(c.to));
  }
  EXPECT_TRUE(Recordings().empty());
}

TEST_F(WelcomeSoundTest, ANewChildTakesItsRecordedGreeting) {
  auto sheet = Sheet();
  QTest::keyClicks(sheet->GeneralPage()->FirstNameEdit(), QStringLiteral("Lucie"));
  Greeting(*sheet)->RecordButton()->click();
  sheet->OnApply();
  EXPECT_EQ(FillOf(Own("Lucie")), '\x90');
  EXPECT_EQ(InKidIni("Lucie"), (Stored{0, Own("Lucie")}));
  // The next child starts with the standard greeting.
  EXPECT_TRUE(Greeting(*sheet)->Path().empty());
  EXPECT_FALSE(Greeting(*sheet)->PlayButton()->isEnabled());
}

TEST_F(WelcomeSoundTest, AnImportedGreetingIsUsedInPlace) {
  AddKidWithOwnGreeting("Anne");
  const fs::path folder = root_.base() / "sons";
  fs::create_directories(folder);
  const std::string chosen = (folder / "bonjour.wav").string();
  WriteWave(chosen, 'b');
  const std::string before = fs::current_path().string();

  auto sheet = Sheet(Loaded("Anne"));
  QString opened;
  // Call this before the import click: the callback acts once the dialog shows. It keeps its own
  // copy of `file` but writes to `opened` by reference.
  const auto choose = [&opened](const std::string& file) {
    test::WhenShown<CMyOpenDialog>([&opened, file](CMyOpenDialog& dialog) {
      opened = dialog.directory().absolutePath();
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Importer un fichier son"));
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(file));
      QPushButton* open = test::ButtonNamed(dialog, QStringLiteral("&OK"));
      ASSERT_NE(open, nullptr);
      open->click();
      // If OK did not close the dialog, this does, so the click on Import can return and the
      // checks fail instead of hanging.
      if (dialog.isVisible()) dialog.reject();
    });
  };
  choose(chosen);
  Greeting(*sheet)->ImportButton()->click();
  EXPECT_EQ(Greeting(*sheet)->Path(), chosen);
  EXPECT_EQ(Greeting(*sheet)->ClearButtonWidget()->text(), QStringLiteral("Redéfinir"));
  sheet->OnOK();
  EXPECT_EQ(InKidIni("Anne"), (Stored{0, chosen}));
  EXPECT_EQ(FillOf(chosen), 'b');
  std::string last;
  ReadSettingString("MRUs", "LastWavePath", &last, "");
  EXPECT_EQ(last, folder.string());
  // Choosing a file in another folder must not change the process's working folder.
  EXPECT_EQ(fs::current_path().string(), before);

  // The next import opens in that folder; "Redéfinir" goes back to the standard greeting.
  sheet = Sheet(Loaded("Anne"));
  choose(chosen);
  Greeting(*sheet)->ImportButton()->click();
  EXPECT_EQ(opened.toStdString(), folder.string());
  Greeting(*sheet)->ClearButtonWidget()->click();
  sheet->OnOK();
  EXPECT_TRUE(messages_.empty());
  // Resetting drops the reference alone; an imported file stays, unlike the child's own
  // welcome.wav, which a save deletes.
  EXPECT_TRUE(fs::exists(chosen));
  EXPECT_EQ(InKidIni("Anne"), (Stored{1, ""}));
}

}  // namespace
}  // namespace jv
