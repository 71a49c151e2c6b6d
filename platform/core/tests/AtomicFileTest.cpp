/*
 * Exercises WriteFileAtomically and AtomicFileLock on real files in a scratch folder. The tests
 * write through the function, then check the text, the permission bits and the names in the
 * folder, where a leftover temporary file shows as an extra name. Behaviour that one process
 * cannot show is tested with fork: a writer without rights to the folder, a writer killed at work,
 * and several writers sharing one lock. Children report through their exit status or the files
 * they leave, and the parent makes the final checks.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AtomicFile.h"
#include "ScratchDir.h"

namespace jv {
namespace {

using ::testing::UnorderedElementsAreArray;

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type. A failed
// stat gives 0, which matches no mode expected in this file, so a missing file fails the test.
mode_t modeOf(const std::string& file) {
  struct stat info;
  return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  test::ScratchDir dir_;

  // The names in the scratch folder: a temporary file left behind shows here.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      found.push_back(entry.path().filename().string());
    }
    return found;
  }
};

TEST_F(AtomicFileTest, ReplacingKeepsTheFilesPermissions) {
  const std::string file = dir_.file("kid.ini");
  // The old text is the longer one so that writing over it without truncation would leave a tail
  // and fail the comparison.
  test::writeText(file, "old text that is longer than the new one\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  // The 0666 passed here is for new files only; the existing file must keep its 0640.
  ASSERT_TRUE(WriteFileAtomically(file, "new\n", 0666));
  EXPECT_EQ(test::readText(file), "new\n");
  EXPECT_EQ(modeOf(file), 0640u);
  EXPECT_THAT(names(), UnorderedElementsAreArray({"kid.ini"}));
}

TEST_F(AtomicFileTest, ANewFileGetsTheModeLessTheUmask) {
  struct Case {
    mode_t mode;
    mode_t umask;
    mode_t expected;
  };
  // The expected mode is mode & ~umask: 0666 under 022 gives 0644 and under 077 gives 0600, while
  // 0600 has no bits that 022 could clear.
  const Case cases[] = {{0600, 022, 0600}, {0666, 022, 0644}, {0666, 077, 0600}};
  for (const Case& c : cases) {
    // Each case needs a name not used before, since an existing file would keep its own mode. The
    // numbers come out in decimal: 0600 and 022 make "new38418".
    const std::string file = dir_.file("new" + std::to_string(c.mode) + std::to_string(c.umask));
    // The umask belongs to the whole process, so it is put back before the ASSERT below, which may
    // leave the test early.
    const mode_t saved = ::umask(c.umask);
    const bool written = WriteFileAtomically(file, "x", c.mode);
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf(file), c.expected) << std::oct << c.mode << " " << c.umask;
    EXPECT_EQ(test::readText(file), "x");
  }
  EXPECT_EQ(names().size(), std::size(cases));
}

TEST_F(AtomicFileTest, ThroughASymbolicLinkTheFileItPointsToIsReplaced) {
  std::filesystem::create_directory(dir_.path() / "real");
  const std::string real = dir_.file("real/kid.ini");
  test::writeText(real, "old");
  const std::string link = dir_.file("link.ini");
  // Such a target counts from the link's own folder, not from the current one, so the writer has
  // to resolve it from there.
  std::filesystem::create_symlink("real/kid.ini", link);  // relative, as users make them

  ASSERT_TRUE(WriteFileAtomically(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::readText(real), "new");

  // A link whose file does not exist yet: the file is made where it points.
  const std::string dangling = dir_.file("dangling.ini");
  std::filesystem::create_symlink(dir_.file("real/later.ini"), dangling);
  ASSERT_TRUE(WriteFileAtomically(dangling, "made"));
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(test::readText(dir_.file("real/later.ini")), "made");
  // The listing does not descend, so "real" stands for the whole subfolder; a temporary file
  // beside either link would appear here.
  EXPECT_THAT(names(), UnorderedElementsAreArray({"real", "link.ini", "dangling.ini"}));
}

// The writer runs as a user who may not write in the folder (root writes anywhere, so a root
// test drops to "nobody" in a child process).
TEST_F(AtomicFileTest, AFailureLeavesTheOldFileAndReportsWhy) {
  // The other user needs search permission on the outer folder; without it EACCES could come from
  // the path and not from the locked folder.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  const std::string folder = dir_.file("locked");
  std::filesystem::create_directory(folder);
  const std::string file = folder + "/kid.ini";
  test::writeText(file, "old");
  // The file itself is writable by everyone, so the refusal can only come from the folder, where a
  // replacement has to be put.
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
    errno = 0;
    const bool written = WriteFileAtomically(file, "new");
    // Status 0 needs both a failed write and EACCES still in errno, so the function must not let
    // its own cleanup overwrite errno. _exit skips the exit handlers inherited from the parent.
    _exit(written ? 1 : errno == EACCES ? 0 : 2);
  }
  int status;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: another errno, 3: could not drop root";
  EXPECT_EQ(test::readText(file), "old");
  // No temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  ::chmod(folder.c_str(), 0755);
}

TEST_F(AtomicFileTest, AWriterKilledWhileWritingLeavesTheOldFileAndNothingElse) {
  // This test recognises the writer by its unnamed O_TMPFILE file, so it is skipped where the file
  // system cannot make one.
  ScopedFd probe(::open(dir_.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!probe) GTEST_SKIP() << "the file system has no unnamed files";
  probe.reset();

  const std::string file = dir_.file("big.dat");
  test::writeText(file, "old");
  // 8 << 20 is 8388608 bytes, enough to keep each write going for a while so that the polling
  // below can catch it.
  const std::string data(8 << 20, 'n');
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (;;) WriteFileAtomically(file, data);
  }
  // Killed once it is seen writing its unnamed file: long before it could name it.
  const std::string fds = "/proc/" + std::to_string(child) + "/fd";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool writing = false;
  while (!writing && std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
      // The child opens and closes descriptors while they are listed, so one may be gone before
      // its link is read; ec then marks it to be skipped.
      std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
      // An unnamed file shows as "<folder>/#<inode> (deleted)".
      if (!ec && target.rfind(dir_.path().string() + "/#", 0) == 0) writing = true;
    }
  }
  ::kill(child, SIGKILL);
  int status;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Checked only after the child is killed and reaped, so that a timeout leaves no writer running.
  ASSERT_TRUE(writing);
  const std::string after = test::readText(file);
  // Both texts are right, as earlier rounds of the child's loop may have finished before one was
  // seen; a mix or a partial text is not.
  EXPECT_TRUE(after == "old" || after == data);
  EXPECT_THAT(names(), UnorderedElementsAreArray({"big.dat"}));
}

// Writers in several processes, half of them through a link to the file, each adding one to a
// counter many times under the lock: every addition is kept.
TEST_F(AtomicFileTest, WritersUnderTheLockLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kRounds = 50;
  const std::string file = dir_.file("counter");
  const std::string link = dir_.file("counter-link");
  test::writeText(file, "0");
  std::filesystem::create_symlink(file, link);

  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string& path = w % 2 == 0 ? file : link;
      for (int round = 0; round < kRounds; ++round) {
        // The lock spans the read and the write. Without it two writers could both read 7 and both
        // store 8, losing one addition.
        AtomicFileLock lock(path);
        if (!lock.held()) _exit(1);
        const int value = std::stoi(test::readText(path));
        if (!WriteFileAtomically(path, std::to_string(value + 1))) _exit(2);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(test::readText(file), std::to_string(kWriters * kRounds));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // A single lock file, named after the real file, shows that writers coming through the link take
  // the same lock as the others.
  EXPECT_THAT(names(), UnorderedElementsAreArray({"counter", "counter-link", "counter.lock"}));
}

}  // namespace
}  // namespace jv
