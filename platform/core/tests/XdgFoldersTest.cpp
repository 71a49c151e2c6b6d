/*
 * Checks the folders XdgFolders derives from environment variables and from the user-dirs.dirs
 * file. Each test gets a fresh fixture that points HOME at a scratch directory, then changes
 * variables or writes the file before it asks for paths. Expected lists are compared in order, so
 * the user's folder has to come before the system ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ScratchDir.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using Paths = std::vector<fs::path>;
using UserFolder = XdgFolders::UserFolder;

class XdgFoldersTest : public ::testing::Test {
 protected:
  // Declared first because members are built in declaration order and the variables below take
  // their values from its path.
  test::ScratchDir home_;
  test::ScopedEnv root_{"JOYVALE_ROOT", home_.file("root")};
  test::ScopedEnv homeVariable_{"HOME", home_.path().string()};
  test::ScopedEnv dataHome_{"XDG_DATA_HOME", ""};
  test::ScopedEnv configHome_{"XDG_CONFIG_HOME", ""};
  test::ScopedEnv dataDirs_{"XDG_DATA_DIRS", ""};
};

TEST_F(XdgFoldersTest, DefaultsFollowHome) {
  EXPECT_EQ(XdgFolders::dataHome(), home_.path() / ".local/share");
  EXPECT_EQ(XdgFolders::configHome(), home_.path() / ".config");
  EXPECT_EQ(XdgFolders::dataDirs(), (Paths{"/usr/local/share", "/usr/share"}));
  EXPECT_EQ(XdgFolders::applicationFolders(),
            (Paths{home_.path() / ".local/share/applications", "/usr/local/share/applications",
                   "/usr/share/applications"}));
}

TEST_F(XdgFoldersTest, VariablesWinAndRelativeOnesAreIgnored) {
  test::ScopedEnv dataHome("XDG_DATA_HOME", "/data/home");
  test::ScopedEnv configHome("XDG_CONFIG_HOME", "relative/config");
  // Splits into "/one", an empty entry, "relative" and "/two/"; only the two absolute entries may
  // yield an applications folder, in their given order.
  test::ScopedEnv dataDirs("XDG_DATA_DIRS", "/one::relative:/two/");
  EXPECT_EQ(XdgFolders::dataHome(), "/data/home");
  EXPECT_EQ(XdgFolders::configHome(), home_.path() / ".config");
  EXPECT_EQ(XdgFolders::applicationFolders(),
            (Paths{"/data/home/applications", "/one/applications", "/two/applications"}));
}

TEST_F(XdgFoldersTest, UserFoldersComeFromUserDirs) {
  fs::create_directories(home_.path() / ".config");
  // Covers indentation, escaped quotes, a trailing slash that must go and a commented line. $HOMEX
  // must not be read as $HOME plus "X", and the later of two PUBLICSHARE lines wins.
  test::writeText(home_.file(".config/user-dirs.dirs"),
                  "# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents/\"\n"
                  "  XDG_MUSIC_DIR=\"/srv/musique\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/Images \\\"2\\\"\"\n"
                  "XDG_VIDEOS_DIR=\"relative/videos\"\n"
                  "XDG_TEMPLATES_DIR=\"$HOMEX/modeles\"\n"
                  "#XDG_DOWNLOAD_DIR=\"$HOME/commented\"\n"
                  "XDG_PUBLICSHARE_DIR=\"$HOME/first\"\n"
                  "XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n");
  struct Case {
    UserFolder folder;
    fs::path path;
  } cases[] = {
      {UserFolder::Desktop, home_.path() / "Bureau"},
      {UserFolder::Documents, home_.path() / "Mes documents"},
      {UserFolder::Music, "/srv/musique"},
      {UserFolder::Pictures, home_.path() / "Images \"2\""},
      {UserFolder::Videos, ""},
      {UserFolder::Templates, ""},
      {UserFolder::Download, ""},
      {UserFolder::PublicShare, home_.path() / "Public"},
  };
  for (const Case& c : cases) {
    // Names the failing case by its enum value, since three of the cases expect the same empty
    // path.
    SCOPED_TRACE(static_cast<int>(c.folder));
    EXPECT_EQ(XdgFolders::userFolder(c.folder), c.path);
  }
}

// No user-dirs.dirs is written here: the desktop falls back to a folder under home, while
// Documents gives an empty path.
TEST_F(XdgFoldersTest, WithoutUserDirsOnlyTheDesktopHasAPlace) {
  EXPECT_EQ(XdgFolders::userFolder(UserFolder::Desktop), home_.path() / "Desktop");
  EXPECT_EQ(XdgFolders::userFolder(UserFolder::Documents), fs::path());
}

}  // namespace
}  // namespace jv
