// Older settings brought forward: joyvale.ini split into apps.ini and kids.ini, and the desk
// moved out of win.ini's run line. Nothing is lost, also when a move is interrupted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DeskStrings.h"
#include "PrivateProfile.h"
#include "Settings.h"
#include "SettingsMigration.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives a test a JVC folder of its own under a temporary root. MigrateOldSettingsFile receives the
// folder, not a file name, so the tests only write joyvale.ini there, call Migrate() and look at
// what ended up in which ini file.
class OldSettingsFileTest : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return folder_ / name; }
  std::string Text(const char* name) const { return test::ReadFile(File(name)); }
  // The "<absent>" default tells a key that is missing from one that is there with an empty value.
  std::string Value(const char* file, const std::string& section, const std::string& key) const {
    return profileString(File(file).string(), section, key, "<absent>");
  }
  bool Migrate() const { return MigrateOldSettingsFile(folder_.string()); }

  // Declared before folder_, whose initialiser reads it; members are built in this order.
  test::TestRoot root_;
  const fs::path folder_ = root_.root() / "JVC";
};

// Sections by their first letters, as the older edition named them (case counts).
TEST_F(OldSettingsFileTest, SectionsMoveByTheirNames) {
  // The names differ by case and by a few letters on purpose: "Apps" must go and "apps" must stay,
  // so the match is case-sensitive, and "Kid 2" stays although it begins like "Kids".
  test::WriteFile(File("joyvale.ini"),
                  "[Apps]\nCount=2\n"
                  "[Kd]\nKid1=Léa\n"
                  "[Kids]\nCount=1\n"
                  "[Kid 2]\nName=Tom\n"
                  "[apps]\nLower=1\n"
                  "[Other]\nKeep=yes\n");
  ASSERT_TRUE(Migrate());
  EXPECT_THAT(profileSections(File("apps.ini").string()), ElementsAre("Apps"));
  EXPECT_THAT(profileSections(File("kids.ini").string()), ElementsAre("Kd", "Kids"));
  EXPECT_THAT(profileSections(File("joyvale.ini").string()), ElementsAre("Kid 2", "apps", "Other"));
  EXPECT_EQ(Value("apps.ini", "Apps", "Count"), "2");
  EXPECT_EQ(Value("kids.ini", "Kids", "Count"), "1");
  EXPECT_EQ(Value("joyvale.ini", "Other", "Keep"), "yes");
}

TEST_F(OldSettingsFileTest, ProgramsGetTheirNameFromPathAndExecutable) {
  // App1 has quotes at both ends of Path and Executable, but one lone quote on Title and on Icon.
  // App2 has no Path and App3 no Executable, and both spell their key in another case, so key
  // names must match whatever their case.
  test::WriteFile(File("joyvale.ini"),
                  "[App1]\nPath=\"C:\\Program Files\\Paint\"\nExecutable=\"paint.exe\"\n"
                  "Title=\"Dessin\nIcon=3\"\n"
                  "[App2]\nexecutable=calc.exe\n"
                  "[App3]\nPATH=C:\\Jeux\n");
  ASSERT_TRUE(Migrate());
  // Path and Executable lose their quotes and are joined with a backslash into Name; the two
  // source keys are not copied.
  EXPECT_EQ(Value("apps.ini", "App1", "Name"), "C:\\Program Files\\Paint\\paint.exe");
  EXPECT_EQ(Value("apps.ini", "App1", "Path"), "<absent>");
  EXPECT_EQ(Value("apps.ini", "App1", "Executable"), "<absent>");
  EXPECT_EQ(Value("apps.ini", "App1", "Title"), "Dessin") << "a lone leading quote is dropped";
  EXPECT_EQ(Value("apps.ini", "App1", "Icon"), "3") << "a lone trailing quote is dropped";
  // The joining backslash is written even when the part before it is empty.
  EXPECT_EQ(Value("apps.ini", "App2", "Name"), "\\calc.exe") << "no Path";
  EXPECT_EQ(Value("apps.ini", "App3", "Path"), "<absent>");
  // A section leaves the old file once it has moved, so with three App sections and nothing else
  // no section is left.
  EXPECT_THAT(profileSections(File("joyvale.ini").string()), IsEmpty());
}

TEST_F(OldSettingsFileTest, EveryKeyAndEveryLongValueMovesWhole) {
  std::string old = "[Kids]\n";
  // The 300 names alone come to 6490 characters (300 × 19 letters plus 790 digits), which makes
  // the key list long as well as the one value below.
  for (int i = 0; i < 300; ++i)
    old += "EnfantAvecUnLongNom" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  const std::string longValue(3000, 'x');
  old += "Note=" + longValue + "\n";
  test::WriteFile(File("joyvale.ini"), old);

  ASSERT_TRUE(Migrate());
  const std::vector<std::string> keys = profileKeys(File("kids.ini").string(), "Kids");
  // 300 numbered keys and Note. The count would show a list of keys cut short, which reading
  // single keys would not.
  ASSERT_EQ(keys.size(), 301u);
  EXPECT_EQ(Value("kids.ini", "Kids", "EnfantAvecUnLongNom299"), "299");
  EXPECT_EQ(Value("kids.ini", "Kids", "Note"), longValue);
}

TEST_F(OldSettingsFileTest, OldTextIsReadAsWindows1252) {
  // In Windows-1252 \xe9 is é and \xe8 is è, one byte each. The values are expected back as the
  // two-byte UTF-8 text of this source, so the move converts key names as well as values.
  test::WriteFile(File("joyvale.ini"), "[Kids]\nPr\xe9nom=H\xe9l\xe8ne\n");
  ASSERT_TRUE(Migrate());
  EXPECT_EQ(Value("kids.ini", "Kids", "Prénom"), "Hélène");
}

TEST_F(OldSettingsFileTest, AMovedSectionReplacesTheOneAlreadyThere) {
  // Kids is in both files, Kd2 only in the new one. The section is replaced and not merged: Stale
  // disappears and Count goes from 9 to 1, while Kd2, which the old file doesn't have, is left
  // alone.
  test::WriteFile(File("kids.ini"), "[Kids]\nStale=1\nCount=9\n[Kd2]\nOther=1\n");
  test::WriteFile(File("joyvale.ini"), "[Kids]\nCount=1\n");
  ASSERT_TRUE(Migrate());
  EXPECT_THAT(profileKeys(File("kids.ini").string(), "Kids"), ElementsAre("Count"));
  EXPECT_EQ(Value("kids.ini", "Kids", "Count"), "1");
  EXPECT_EQ(Value("kids.ini", "Kd2", "Other"), "1");
}

TEST_F(OldSettingsFileTest, AnInterruptedMoveLosesNothingAndEndsAtTheNextStart) {
  // The literal is split after \xe9 because a hex escape takes every hex digit that follows, and
  // the "a" of Léa would be read as part of it.
  const std::string old =
      "[App1]\nName=Paint\n[Kids]\nCount=2\nKid1=L\xe9"
      "a\n[Other]\nKeep=1\n";
  test::WriteFile(File("joyvale.ini"), old);
  // kids.ini cannot be written: the move stops at its section.
  fs::create_directories(File("kids.ini"));
  EXPECT_FALSE(Migrate());
  // App1 comes before Kids in the file, so it had already moved when the write failed.
  EXPECT_EQ(Value("apps.ini", "App1", "Name"), "Paint");
  EXPECT_THAT(profileSections(File("joyvale.ini").string()), ElementsAre("Kids", "Other"));
  // The section that could not move still holds its original single byte \xe9, so the old file's
  // text is not converted in place. A second run can then convert it once, and not twice.
  EXPECT_EQ(Value("joyvale.ini", "Kids", "Kid1"),
            "L\xe9"
            "a");

  // The folder is empty, so remove() takes it away and the next run can create the file.
  fs::remove(File("kids.ini"));
  ASSERT_TRUE(Migrate());
  EXPECT_EQ(Value("kids.ini", "Kids", "Count"), "2");
  EXPECT_EQ(Value("kids.ini", "Kids", "Kid1"), "Léa");
  EXPECT_THAT(profileSections(File("joyvale.ini").string()), ElementsAre("Other"));
  // App1 was moved by the first run and is no longer in the old file; the second run must leave it
  // in apps.ini.
  EXPECT_THAT(profileSections(File("apps.ini").string()), ElementsAre("App1"));
}

TEST_F(OldSettingsFileTest, NoOldFileOrAnEmptyOneMovesNothing) {
  // Having nothing to migrate counts as success, and no file is created for it.
  ASSERT_TRUE(Migrate());
  EXPECT_FALSE(fs::exists(File("joyvale.ini")));
  EXPECT_FALSE(fs::exists(File("apps.ini")));
  test::WriteFile(File("joyvale.ini"), "");
  ASSERT_TRUE(Migrate());
  // An empty old file is left where it is.
  EXPECT_TRUE(fs::exists(File("joyvale.ini")));
  EXPECT_FALSE(fs::exists(File("kids.ini")));
}

// MigrateRunLine gets only the program's path, so it finds win.ini and the saved entries by
// itself; the tests prepare both under root_. The saved entries are the "run" value in the
// settings section named after the product.
class RunLineTest : public ::testing::Test {
 protected:
  std::string WinIni() const { return (root_.root() / "Windows" / "win.ini").string(); }
  std::string RunLine() const { return profileString(WinIni(), "windows", "run", "<absent>"); }
  static std::string Saved() {
    std::string saved;
    ReadSettingString(DeskString(IDS_PRODUCT_NAME), "run", &saved, "<absent>");
    return saved;
  }

  test::TestRoot root_;
  const std::string program_ = (root_.root() / "JVC" / "Joyvale").string();
};

TEST_F(RunLineTest, TheDeskLeavesTheRunLineAndTheSavedEntriesComeBack) {
  // An upper-case copy of the program's path, to show that the desk is recognised in the run line
  // whatever its case.
  std::string upper = program_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  test::WriteFile(WinIni(),
                  "[windows]\nload=x\nrun=  /opt/a " + program_ + " /opt/B " + upper + "  \n");
  // Saved entries that repeat the run line in another case, plus the desk itself.
  // WriteSettingString returns 0 on success.
  ASSERT_EQ(WriteSettingString(DeskString(IDS_PRODUCT_NAME), "run",
                               "/opt/c " + program_ + " /OPT/A /opt/b"),
            0);
  EXPECT_TRUE(MigrateRunLine(program_));
  // The desk goes in both spellings, /OPT/A and /opt/b repeat /opt/a and /opt/B, and /opt/c is the
  // one new entry, added at the end. The extra blanks are gone too.
  EXPECT_EQ(RunLine(), "/opt/a /opt/B /opt/c");
  // The saved entries are emptied once they are back, or a later run would add them again.
  EXPECT_EQ(Saved(), "");
  EXPECT_EQ(profileString(WinIni(), "windows", "load", ""), "x");
}

TEST_F(RunLineTest, WithoutTheDeskInTheRunLineNothingChanges) {
  // The desk's path is only the beginning of this entry, so whole entries must be compared and not
  // prefixes.
  test::WriteFile(WinIni(), "[windows]\nrun=/opt/a " + program_ + "-old\n");
  ASSERT_EQ(WriteSettingString(DeskString(IDS_PRODUCT_NAME), "run", "/opt/c"), 0);
  EXPECT_FALSE(MigrateRunLine(program_));
  EXPECT_EQ(RunLine(), "/opt/a " + program_ + "-old");
  EXPECT_EQ(Saved(), "/opt/c");

  // A missing win.ini is not created either.
  fs::remove(WinIni());
  EXPECT_FALSE(MigrateRunLine(program_));
  EXPECT_FALSE(fs::exists(WinIni()));
}

TEST_F(RunLineTest, SavedEntriesStayWhenWinIniCannotBeWritten) {
  const std::string before = "[windows]\nrun=" + program_ + "\n";
  test::WriteFile(WinIni(), before);
  ASSERT_EQ(WriteSettingString(DeskString(IDS_PRODUCT_NAME), "run", "/opt/c"), 0);
  // The rewrite's lock cannot be taken (a folder stands in place of its lock file).
  fs::create_directories(WinIni() + ".lock");
  EXPECT_FALSE(MigrateRunLine(program_));
  // The saved entries may be cleared only after win.ini is written. Here the write fails, so both
  // places must keep what they had.
  EXPECT_EQ(test::ReadFile(WinIni()), before);
  EXPECT_EQ(Saved(), "/opt/c");
}

TEST(RunEntriesTest, RepeatsAreDroppedIgnoringCase) {
  // Blanks and tabs both separate entries. Of a, B, A, b and c the first spelling of each is kept,
  // so "a B c" comes out joined by single spaces.
  EXPECT_EQ(RemoveDuplicateRunEntries("  a  B\tA b c "), "a B c");
  EXPECT_EQ(RemoveDuplicateRunEntries(""), "");
}

}  // namespace
}  // namespace jv
