/*
 * Checks the steps that take the earlier edition off the machine: restoring the shell line,
 * dropping its piece of the run line, and deleting its registry keys and files. Each fixture test
 * prepares ini text, keys or files under a fresh TestRoot, calls a step directly and compares what
 * is left, byte for byte where it is an ini file. The fixture's reporter gathers messages, so an
 * empty list means that the step had nothing to report. The last test covers LegacyIni, whose
 * reading and writing must keep the old encoding and line ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LegacyIni.h"
#include "OldEditionRemoval.h"
#include "RegistryStore.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

constexpr const char* kOld = "Software\\Quorly\\Joyvale Hearthline";
// Ends in a backslash so that an entry's name can be put straight after it; kOld does not.
constexpr const char* kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class OldEditionRemovalTest : public ::testing::Test {
 protected:
  fs::path Windows() const { return root_.root() / "Windows"; }
  RegistryStore& Store() { return RegistryStore::forDataRoot(); }
  // openKey returns 0 when the key is there.
  bool Exists(const std::string& key) { return Store().openKey(Hive::LocalMachine, key) == 0; }

  TestRoot root_;
  std::vector<std::string> messages_;
  Reporter report_ = [this](const std::string& text) { messages_.push_back(text); };
};

// In the first case the shell becomes explorer.exe, and the old value is kept as OldShell at the
// end of the section; the \xE9 bytes in between must come back unchanged. A shell naming another
// program, or a file without a [boot] section, is left exactly as it was and the result is false.
TEST_F(OldEditionRemovalTest, PutsTheShellBackOnlyWhenItNamesTheEarlierProgram) {
  struct Case {
    std::string before, after;
    bool changed;
  } cases[] = {
      {"[boot]\r\nshell=C:\\OLD\\JOYVALE.EXE\r\n\xE9t\xE9=1\r\n",
       "[boot]\r\nshell=explorer.exe\r\n\xE9t\xE9=1\r\nOldShell=C:\\OLD\\JOYVALE.EXE\r\n", true},
      {"[boot]\r\nshell=Explorer.exe\r\n", "[boot]\r\nshell=Explorer.exe\r\n", false},
      {"[386Enh]\r\nx=1\r\n", "[386Enh]\r\nx=1\r\n", false},
  };
  for (const Case& c : cases) {
    WriteFile(Windows() / "system.ini", c.before);
    EXPECT_EQ(RestoreWindowsShell(kOldProgramFile), c.changed) << c.before;
    EXPECT_EQ(ReadFile(Windows() / "system.ini"), c.after);
  }
}

// The line is cut at blanks, the piece naming the program is dropped whatever its case, and each
// piece left is written with a blank after it. So "a.exe X b.exe" becomes "a.exe b.exe " with a
// blank at the end. An empty piece between two blanks is kept in the same way. Without a match the
// line is not rewritten and gains no blank.
TEST_F(OldEditionRemovalTest, DropsTheRunPieceNamingTheEarlierProgram) {
  struct Case {
    std::string run, after;
    bool changed;
  } cases[] = {
      {"a.exe c:\\old\\joyvale.exe b.exe", "a.exe b.exe ", true},
      {"a.exe  C:\\OLD\\JOYVALE.EXE b.exe", "a.exe  b.exe ", true},  // two blanks stay two
      {"joyvale.exe", "", true},
      {"a.exe b.exe", "a.exe b.exe", false},
  };
  for (const Case& c : cases) {
    WriteFile(Windows() / "win.ini", "[windows]\r\nload=\r\nrun=" + c.run + "\r\n");
    EXPECT_EQ(RemoveRunEntry(kOldProgramFile), c.changed) << c.run;
    EXPECT_EQ(ReadFile(Windows() / "win.ini"), "[windows]\r\nload=\r\nrun=" + c.after + "\r\n");
  }
}

// There is one piece more than there are separators, so a separator at the end gives a last empty
// piece and an empty text gives one empty piece.
TEST_F(OldEditionRemovalTest, SplitKeepsEmptyPieces) {
  EXPECT_EQ(SplitText("a  b ", ' '), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitText("", '.'), (std::vector<std::string>{""}));
  EXPECT_EQ(SplitText("App2-App5-", '-'), (std::vector<std::string>{"App2", "App5", ""}));
}

// The version key goes with its subkey, and its entry in the uninstall list too. That leaves the
// product key empty, so it goes as well, while the other program's uninstall entry stays.
TEST_F(OldEditionRemovalTest, RemovesTheEarlierKeysAndThenTheEmptyProductKey) {
  Store().setString(Hive::LocalMachine, std::string(kOld) + "\\1.2", "Install Path", "C:\\JV");
  Store().setString(Hive::LocalMachine, std::string(kOld) + "\\1.2\\Sub", "x", "y");
  Store().setString(Hive::LocalMachine, std::string(kUninstall) + "Joyvale Hearthline 1.2",
                    "UninstallString", "x");
  Store().setString(Hive::LocalMachine, std::string(kUninstall) + "Other", "x", "y");
  RemoveOldRegistryKeys(report_);
  EXPECT_FALSE(Exists(kOld));
  EXPECT_FALSE(Exists(std::string(kUninstall) + "Joyvale Hearthline 1.2"));
  EXPECT_TRUE(Exists(std::string(kUninstall) + "Other"));
  EXPECT_TRUE(messages_.empty());
}

// With only "Browser" under the product key there is no version, and the first call changes
// nothing. Once 1.5 is added, the second call removes that version alone, and the remaining subkey
// holds the product key in place.
TEST_F(OldEditionRemovalTest, AProductKeyWithOtherSubkeysStaysAndNothingHappensWithoutVersions) {
  Store().setString(Hive::LocalMachine, std::string(kOld) + "\\Browser", "x", "y");
  RemoveOldRegistryKeys(report_);
  EXPECT_TRUE(Exists(std::string(kOld) + "\\Browser"));
  Store().setString(Hive::LocalMachine, std::string(kOld) + "\\1.5", "x", "y");
  RemoveOldRegistryKeys(report_);
  EXPECT_FALSE(Exists(std::string(kOld) + "\\1.5"));
  EXPECT_TRUE(Exists(std::string(kOld) + "\\Browser"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OldEditionRemovalTest, RemovesTheEarlierFilesAndKeepsAFolderWithTheParentsOwn) {
  const fs::path old = root_.root() / "Hearthline";
  // The files are made from the same list that the removal goes by, so the count below is what
  // notices a change to that list.
  for (const std::string& path : ListOldProgramFiles(old.string())) WriteFile(path, "x");
  EXPECT_EQ(ListOldProgramFiles(old.string()).size(), 22u);
  fs::rename(old / "Joyvale.exe", old / "JOYVALE.EXE");  // names found ignoring case
  WriteFile(old / "Ad1" / "page.htm", "x");
  WriteFile(old / "HTML" / "a" / "b.htm", "x");
  WriteFile(old / "Htmlhelp" / "c.chm", "x");
  WriteFile(old / "mine.doc", "parents'");
  // True is returned although the folder stays: a file that is not the edition's own is no
  // failure.
  EXPECT_TRUE(RemoveOldFiles(old.string(), report_));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(old)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"mine.doc"});
  fs::remove(old / "mine.doc");
  // Now only one of the listed files exists. The missing ones do not make the removal fail, and
  // the folder, empty afterwards, goes too.
  WriteFile(old / "Kids.ini", "x");
  EXPECT_TRUE(RemoveOldFiles(old.string(), report_));
  EXPECT_FALSE(fs::exists(old));
}

// Reading turns the bytes into UTF-8, takes the quotes off and ignores the case of section and
// key: \xE9 gives é and \x80 gives €. Saving must bring back the old lines as they were, quotes
// included, and put the new key at the end of its section, with Ç as \xC7.
TEST(LegacyIniTest, WritesWindows1252BackAndKeepsLineEnds) {
  TestRoot root;
  const fs::path file = root.root() / "kids.ini";
  WriteFile(file,
            "[Jv1]\r\nFirstName=\"L\xE9"
            "a\"\r\nNote=\x80\r\n");
  auto ini = LegacyIni::Load(file.string());
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->Get("JV1", "firstname"), "Léa");
  EXPECT_EQ(ini->Get("Jv1", "Note"), "€");
  ini->Set("Jv1", "LastName", "Ç");
  ASSERT_TRUE(ini->Save());
  EXPECT_EQ(ReadFile(file),
            "[Jv1]\r\nFirstName=\"L\xE9"
            "a\"\r\nNote=\x80\r\nLastName=\xC7\r\n");
  // A character that Windows-1252 does not have becomes a question mark.
  EXPECT_EQ(EncodeWindows1252("☺"), "?");
}

}  // namespace
}  // namespace jv::maint
