/*
 * Checks reading, editing and deleting in INI-style profile files, mostly by comparing the exact
 * bytes left behind. A test puts raw text into a scratch file, calls the profile functions on it,
 * and then looks at the file or reads the values back. An edit may touch only the lines it
 * concerns: comments, line ends, a byte order mark, file mode and links have to survive it. The
 * last two tests fork writers, to show that a killed writer leaves a complete file and that
 * concurrent writers do not overwrite each other's keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "PrivateProfile.h"
#include "ScratchDir.h"

namespace jv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `ini_` is built from `dir_`, so `dir_` has to be declared first. The file itself does not exist
// until a test or a profile write creates it.
class PrivateProfileTest : public ::testing::Test {
 protected:
  test::ScratchDir dir_;
  std::string ini_ = dir_.file("kid.ini");

  // Goes around the profile functions, so a test can set up bytes that they would not write
  // themselves.
  void write(const std::string& text) { test::writeText(ini_, text); }
  std::string contents() const { return test::readText(ini_); }
};

TEST_F(PrivateProfileTest, MissingFileGivesDefaults) {
  EXPECT_EQ(profileString(ini_, "Sec", "Key", "def"), "def");
  EXPECT_EQ(profileInt(ini_, "Sec", "Key", 42), 42);
  EXPECT_THAT(profileSections(ini_), IsEmpty());
  EXPECT_THAT(profileKeys(ini_, "Sec"), IsEmpty());
  // Deleting from a missing file succeeds and creates nothing.
  EXPECT_TRUE(deleteProfileKey(ini_, "Sec", "Key"));
  EXPECT_TRUE(deleteProfileSection(ini_, "Sec"));
  EXPECT_FALSE(std::filesystem::exists(ini_));
}

TEST_F(PrivateProfileTest, WriteCreatesTheFileAndTheSection) {
  ASSERT_TRUE(writeProfileString(ini_, "Kid", "Name", "Léa"));
  EXPECT_EQ(contents(), "[Kid]\nName=Léa\n");
  ASSERT_TRUE(writeProfileString(ini_, "Web", "Time", "30"));
  // A section added to a file with content is set off by a blank line; the first section of a new
  // file is not.
  EXPECT_EQ(contents(), "[Kid]\nName=Léa\n\n[Web]\nTime=30\n");
  EXPECT_EQ(profileString(ini_, "Kid", "Name", ""), "Léa");
  EXPECT_EQ(profileInt(ini_, "Web", "Time", 0), 30);
  EXPECT_FALSE(writeProfileString(dir_.file("no/such/folder/x.ini"), "S", "k", "v"));
}

// A write with no file name fails and leaves no lock file in the current folder.
TEST_F(PrivateProfileTest, NoFileNameIsNoFile) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The working folder belongs to the whole process. The checks below are EXPECT and not ASSERT,
  // so a failed one still reaches the line that restores it.
  std::filesystem::current_path(dir_.file(""));
  EXPECT_FALSE(writeProfileString("", "S", "k", "v"));
  EXPECT_FALSE(std::filesystem::exists(".lock"));
  std::filesystem::current_path(before);
}

// Several values in one rewrite give the file that one write after another would, and a
// value the file cannot hold writes none of them.
TEST_F(PrivateProfileTest, ManyValuesWriteAsOneWriteEach) {
  write("[S]\nk=old\n");
  // "s"/"K" matches the stored k and changes it in place. T is new and goes to the end, and b
  // still lands in S, above T, although it comes after T in the list.
  ASSERT_TRUE(writeProfileStrings(ini_, {{"s", "K", "new"}, {"T", "a", "1"}, {"S", "b", "2"}}));
  EXPECT_EQ(contents(), "[S]\nk=new\nb=2\n\n[T]\na=1\n");
  // The first value alone would be accepted; the line break in the second one has to hold back
  // both.
  EXPECT_FALSE(writeProfileStrings(ini_, {{"S", "k", "kept?"}, {"S", "c", "two\nlines"}}));
  EXPECT_EQ(contents(), "[S]\nk=new\nb=2\n\n[T]\na=1\n");
}

TEST_F(PrivateProfileTest, NamesIgnoreCaseAndBlanks) {
  write("[Section One]\n  Key A =  value  \n");
  EXPECT_EQ(profileString(ini_, "SECTION ONE", "key a", ""), "value");
  EXPECT_EQ(profileString(ini_, " section one ", " KEY A ", ""), "value");
  // The line is rebuilt from the stored key and the new value, so the indentation and the blanks
  // around "=" disappear.
  ASSERT_TRUE(writeProfileString(ini_, "section ONE", "KEY A", "new"));
  EXPECT_EQ(contents(), "[Section One]\nKey A=new\n");  // the stored spelling stays
  EXPECT_THAT(profileSections(ini_), ElementsAre("Section One"));
  EXPECT_THAT(profileKeys(ini_, "section one"), ElementsAre("Key A"));
}

TEST_F(PrivateProfileTest, FirstOfDuplicateKeysWins) {
  write("[S]\nk=first\nK=second\nother=1\n");
  EXPECT_EQ(profileString(ini_, "s", "k", ""), "first");
  EXPECT_THAT(profileKeys(ini_, "S"), ElementsAre("k", "other"));
  ASSERT_TRUE(writeProfileString(ini_, "S", "K", "changed"));
  EXPECT_EQ(contents(), "[S]\nk=changed\nK=second\nother=1\n");
  // Removes only the first match, which uncovers the second: k now reads "second".
  ASSERT_TRUE(deleteProfileKey(ini_, "S", "k"));
  EXPECT_EQ(profileString(ini_, "S", "k", ""), "second");
}

TEST_F(PrivateProfileTest, FirstOfDuplicateSectionsWins) {
  write("[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n");
  EXPECT_EQ(profileString(ini_, "A", "x", ""), "1");
  // z stands only in the second [a], which is hidden behind [A], so the default is returned.
  EXPECT_EQ(profileString(ini_, "A", "z", "none"), "none");
  EXPECT_THAT(profileSections(ini_), ElementsAre("A", "B"));
  EXPECT_THAT(profileKeys(ini_, "a"), ElementsAre("x"));
  // The new key goes into the first section of that name; the z=4 further down is left alone.
  ASSERT_TRUE(writeProfileString(ini_, "a", "z", "5"));
  EXPECT_EQ(contents(), "[A]\nx=1\nz=5\n[B]\ny=2\n[a]\nx=3\nz=4\n");
  // Only the first section goes. The later [a] then becomes visible, and z reads 4 from it.
  ASSERT_TRUE(deleteProfileSection(ini_, "A"));
  EXPECT_EQ(contents(), "[B]\ny=2\n[a]\nx=3\nz=4\n");
  EXPECT_EQ(profileString(ini_, "A", "z", ""), "4");
}

TEST_F(PrivateProfileTest, ReadsAndKeepsCrLf) {
  write("[S]\r\nk=v\r\nn=12\r\n\r\n[T]\r\nt=1\r\n");
  EXPECT_EQ(profileString(ini_, "S", "k", ""), "v");
  EXPECT_EQ(profileInt(ini_, "S", "n", 0), 12);
  EXPECT_THAT(profileSections(ini_), ElementsAre("S", "T"));
  // The added line takes over the file's CRLF and goes before the blank line that separates the
  // sections.
  ASSERT_TRUE(writeProfileString(ini_, "S", "new", "x"));
  EXPECT_EQ(contents(), "[S]\r\nk=v\r\nn=12\r\nnew=x\r\n\r\n[T]\r\nt=1\r\n");
}

TEST_F(PrivateProfileTest, ReadsALastLineWithoutLineEnd) {
  write("[S]\nk=v\nlast=end");
  EXPECT_EQ(profileString(ini_, "S", "last", ""), "end");
  // The unfinished last line must get its line end first; otherwise the file would hold
  // "last=endmore=1".
  ASSERT_TRUE(writeProfileString(ini_, "S", "more", "1"));
  EXPECT_EQ(contents(), "[S]\nk=v\nlast=end\nmore=1\n");
  write("[S]");
  ASSERT_TRUE(writeProfileString(ini_, "S", "k", "v"));
  EXPECT_EQ(contents(), "[S]\nk=v\n");
}

TEST_F(PrivateProfileTest, KeepsAByteOrderMark) {
  write("\xEF\xBB\xBF[S]\nk=v\n");
  // The mark stands directly before "[", and the header still has to be recognized, with a name
  // that does not include the mark.
  EXPECT_EQ(profileString(ini_, "S", "k", ""), "v");
  EXPECT_THAT(profileSections(ini_), ElementsAre("S"));
  ASSERT_TRUE(writeProfileString(ini_, "S", "k", "w"));
  EXPECT_EQ(contents(), "\xEF\xBB\xBF[S]\nk=w\n");
}

TEST_F(PrivateProfileTest, ValuesAreTrimmedAndUnquoted) {
  // Matching quotes are removed and protect the blanks inside them, while a lone quote stays part
  // of the value. The line splits at the first "=", so e holds "x=y". A key with nothing after "="
  // exists and reads as empty, not as the default; a comment or a line without "=" is no key.
  write("[S]\na=\"  spaced  \"\nb='single'\nc=\"unmatched\nd=\ne=x=y\n;f=comment\nnoequals\n");
  EXPECT_EQ(profileString(ini_, "S", "a", ""), "  spaced  ");
  EXPECT_EQ(profileString(ini_, "S", "b", ""), "single");
  EXPECT_EQ(profileString(ini_, "S", "c", ""), "\"unmatched");
  EXPECT_EQ(profileString(ini_, "S", "d", "def"), "");
  EXPECT_EQ(profileString(ini_, "S", "e", ""), "x=y");
  EXPECT_EQ(profileString(ini_, "S", ";f", "none"), "none");
  EXPECT_THAT(profileKeys(ini_, "S"), ElementsAre("a", "b", "c", "d", "e"));
}

TEST_F(PrivateProfileTest, IntegersReadAsTheSystemReadsThem) {
  write("[S]\nn=42\nneg=-7\nplus=+3\ntail=12abc\nword=abc\nempty=\nquoted=\"9\"\n");
  EXPECT_EQ(profileInt(ini_, "S", "n", -1), 42);
  EXPECT_EQ(profileInt(ini_, "S", "neg", -1), -7);
  EXPECT_EQ(profileInt(ini_, "S", "plus", -1), 3);
  // Digits count up to the first other character, so "12abc" gives 12. With no digits at all "abc"
  // gives 0, but an empty value gives the default, just like a missing key.
  EXPECT_EQ(profileInt(ini_, "S", "tail", -1), 12);
  EXPECT_EQ(profileInt(ini_, "S", "word", -1), 0);
  EXPECT_EQ(profileInt(ini_, "S", "empty", -1), -1);
  EXPECT_EQ(profileInt(ini_, "S", "quoted", -1), 9);
  EXPECT_EQ(profileInt(ini_, "S", "missing", -1), -1);
}

TEST_F(PrivateProfileTest, NewKeysGoAtTheEndOfTheirSection) {
  write("; header\n[A]\nx=1\n\n[B]\ny=2\n");
  // "End of the section" means after its last entry, not after the blank line before [B].
  ASSERT_TRUE(writeProfileString(ini_, "A", "z", "3"));
  EXPECT_EQ(contents(), "; header\n[A]\nx=1\nz=3\n\n[B]\ny=2\n");
  ASSERT_TRUE(deleteProfileKey(ini_, "A", "x"));
  ASSERT_TRUE(deleteProfileKey(ini_, "A", "z"));
  // With x and z deleted the section is only a header and a blank line; the new key goes directly
  // below the header.
  ASSERT_TRUE(writeProfileString(ini_, "A", "w", "4"));
  EXPECT_EQ(contents(), "; header\n[A]\nw=4\n\n[B]\ny=2\n");
}

TEST_F(PrivateProfileTest, RefusesWhatTheFileCannotHold) {
  write("[S]\nk=v\n");
  EXPECT_FALSE(writeProfileString(ini_, "S", "k", "two\nlines"));
  EXPECT_FALSE(writeProfileString(ini_, "S", "k", "cr\r"));
  // Written out, this would read back as key "a" with value "b=v". The names below would likewise
  // turn into a comment, a section header, or a header that ends too early.
  EXPECT_FALSE(writeProfileString(ini_, "S", "a=b", "v"));
  EXPECT_FALSE(writeProfileString(ini_, "S", "", "v"));
  EXPECT_FALSE(writeProfileString(ini_, "S", ";k", "v"));
  EXPECT_FALSE(writeProfileString(ini_, "S", "[k", "v"));
  EXPECT_FALSE(writeProfileString(ini_, "S]x", "k", "v"));
  EXPECT_FALSE(writeProfileString(ini_, "", "k", "v"));
  EXPECT_FALSE(writeProfileString(ini_, "S", "k", std::string("a\0b", 3)));
  EXPECT_EQ(contents(), "[S]\nk=v\n");
}

TEST_F(PrivateProfileTest, KeepsModeAndSymbolicLink) {
  write("[S]\nk=v\n");
  // A restrictive mode, so that a replacement file created with ordinary permissions would be
  // noticed.
  ASSERT_EQ(::chmod(ini_.c_str(), 0600), 0);
  std::string link = dir_.file("link.ini");
  std::filesystem::create_symlink(ini_, link);
  // Replacing the link itself would leave the old value in the real file, which is why both the
  // link and the target's contents are checked.
  ASSERT_TRUE(writeProfileString(link, "S", "k", "w"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(contents(), "[S]\nk=w\n");
  struct stat info;
  ASSERT_EQ(::stat(ini_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(PrivateProfileTest, AStrayTemporaryFileChangesNothing) {
  // A writer of an earlier version that died between writing its temporary file and renaming
  // it left this.
  write("[S]\nk=old\n");
  test::writeText(ini_ + ".tmp", "[S]\nk=half-writ");
  EXPECT_EQ(profileString(ini_, "S", "k", ""), "old");
  ASSERT_TRUE(writeProfileString(ini_, "S", "other", "1"));
  EXPECT_EQ(contents(), "[S]\nk=old\nother=1\n");
}

// A writer killed at any moment leaves a whole file: the old one or the new one.
TEST_F(PrivateProfileTest, AWriterKilledMidWriteLeavesAWholeFile) {
  // Each value carries its number at both ends, as in "3:ppp...:3", with 64 KiB between them, so a
  // truncated or mixed value cannot match.
  const std::string padding(64 * 1024, 'p');
  auto valueOf = [&](int n) { return std::to_string(n) + ":" + padding + ":" + std::to_string(n); };
  ASSERT_TRUE(writeProfileString(ini_, "S", "v", valueOf(0)));
  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never leaves the loop, so the child cannot run on into the rest of the test; only the
      // SIGKILL ends it.
      for (int n = 1;; ++n) writeProfileString(ini_, "S", "v", valueOf(n));
    }
    // Kills after 200 to 5199 microseconds, to hit different moments of a write. The fixed seed
    // repeats the same delays in each run.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 5000));
    ::kill(child, SIGKILL);
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    std::string value = profileString(ini_, "S", "v", "");
    size_t colon = value.find(':');
    ASSERT_NE(colon, std::string::npos) << "round " << round;
    int n = std::stoi(value.substr(0, colon));
    // Which n survived depends on timing and may be from an earlier round; what counts is that the
    // text is exactly the one built for that n.
    EXPECT_EQ(value, valueOf(n)) << "round " << round;
    EXPECT_THAT(profileKeys(ini_, "S"), ElementsAre("v"));
  }
  // The lock died with the writer: the next write goes through.
  ASSERT_TRUE(writeProfileString(ini_, "S", "v", "done"));
  EXPECT_EQ(profileString(ini_, "S", "v", ""), "done");
}

TEST_F(PrivateProfileTest, WritersInSeveralProcessesLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kKeys = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) {
        // The write stands to the left of &&, so the remaining keys are still written after one
        // has failed.
        ok = writeProfileString(ini_, "Shared", "w" + std::to_string(w) + "k" + std::to_string(k),
                                std::to_string(k)) &&
             ok;
      }
      // Ends the child here, without the exit handlers and buffered output it inherited from the
      // parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 4 writers with 40 keys each make 160. A writer that worked from a stale copy of the file would
  // drop keys that another had just added.
  EXPECT_EQ(profileKeys(ini_, "Shared").size(), static_cast<size_t>(kWriters * kKeys));
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeys; ++k) {
      EXPECT_EQ(profileInt(ini_, "Shared", "w" + std::to_string(w) + "k" + std::to_string(k), -1),
                k);
    }
  }
}

}  // namespace
}  // namespace jv
