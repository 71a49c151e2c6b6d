/*
 * Checks how IconFinder turns an icon name and a size into a file path, over small themes written
 * to a scratch folder. The fixture writes three theme indexes and points the environment variables
 * at that folder; each test adds dummy files, then builds a finder and asks for names by size. The
 * comparisons are between paths, so the files hold plain text instead of a picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IconFinder.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

// A home and a data folder of icon themes, made for each test.
class IconFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeIndex(shared_ / "icons/hicolor",
               "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,48x48/apps,"
               "48x48@2/apps,scalable/apps,\n\n"
               "[16x16/apps]\nSize=16\nType=Fixed\n"
               "[48x48/apps]\nSize=48\nType=Threshold\n"
               "[48x48@2/apps]\nSize=48\nScale=2\nType=Fixed\n"
               "[scalable/apps]\nSize=128\nMinSize=64\nMaxSize=256\nType=Scalable\n");
    writeIndex(shared_ / "icons/Enfants",
               "[Icon Theme]\nInherits=Base\nDirectories=32x32/apps\n"
               "[32x32/apps]\nSize=32\nType=Fixed\n");
    // Enfants and Base name each other as parent, so following Inherits without remembering the
    // themes already visited would go round for ever.
    writeIndex(shared_ / "icons/Base",
               "[Icon Theme]\nInherits=Enfants,hicolor\nDirectories=24x24/apps\n"
               "[24x24/apps]\nSize=24\nType=Fixed\n");
  }

  static void writeIndex(const fs::path& theme, const std::string& text) {
    fs::create_directories(theme);
    test::writeText((theme / "index.theme").string(), text);
  }
  static fs::path touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    test::writeText(file.string(), "icon");
    return file;
  }

  // Members are built in this order: shared_ and the variables below take their paths from home_,
  // so it must stay first.
  test::ScratchDir home_;
  fs::path shared_ = home_.path() / "share";
  test::ScopedEnv root_{"JOYVALE_ROOT", home_.file("root")};
  test::ScopedEnv homeVariable_{"HOME", home_.path().string()};
  test::ScopedEnv dataHome_{"XDG_DATA_HOME", home_.file("data")};
  test::ScopedEnv dataDirs_{"XDG_DATA_DIRS", shared_.string()};
};

TEST_F(IconFinderTest, PicksTheFolderMadeForTheSizeElseTheClosest) {
  fs::path hicolor = shared_ / "icons/hicolor";
  fs::path small = touch(hicolor / "16x16/apps/jeu.png");
  fs::path medium = touch(hicolor / "48x48/apps/jeu.png");
  fs::path scalable = touch(hicolor / "scalable/apps/jeu.svg");
  touch(hicolor / "48x48@2/apps/jeu.png");
  IconFinder finder;
  // Sizes outside every folder's range go to the nearest one: 20 is 4 away from 16, 40 is nearer
  // to 48 than to 16 or 64, and 300 is 44 above MaxSize=256. The 48x48@2 copy is never the answer,
  // as its folder has Scale=2.
  struct Case {
    int size;
    fs::path file;
  } cases[] = {
      {16, small},     {48, medium},   {50, medium},  // within the threshold of 2
      {128, scalable}, {64, scalable}, {20, small},  {40, medium}, {300, scalable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(finder.find("jeu", c.size), c.file);
  }
}

TEST_F(IconFinderTest, ThemesComeBeforeTheirParentsAndHicolorLast) {
  fs::path inherited = touch(shared_ / "icons/Base/24x24/apps/dessin.xpm");
  fs::path own = touch(shared_ / "icons/Enfants/32x32/apps/jeu.png");
  touch(shared_ / "icons/hicolor/48x48/apps/jeu.png");
  fs::path fallback = touch(shared_ / "icons/hicolor/48x48/apps/musique.png");
  // The user's hicolor has no index.theme of its own; its icon must still turn up in 16x16/apps,
  // which the shared index lists.
  fs::path user = touch(home_.path() / "data/icons/hicolor/16x16/apps/perso.png");
  IconFinder finder("Enfants");
  EXPECT_EQ(finder.find("jeu", 48), own);  // any size in the theme beats the parents'
  EXPECT_EQ(finder.find("dessin", 48), inherited);
  EXPECT_EQ(finder.find("musique", 16), fallback);
  EXPECT_EQ(finder.find("perso", 16), user);
}

TEST_F(IconFinderTest, AThemeWithoutIndexIsReadFromItsFolders) {
  fs::remove(shared_ / "icons/hicolor/index.theme");
  fs::path small = touch(shared_ / "icons/hicolor/22x22/apps/jeu.png");
  fs::path large = touch(shared_ / "icons/hicolor/256x256/mimetypes/jeu.png");
  fs::path scalable = touch(shared_ / "icons/hicolor/scalable/apps/autre.svg");
  // This folder name holds no size, so its file must not win over the scalable one.
  touch(shared_ / "icons/hicolor/notasize/apps/autre.png");
  IconFinder finder;
  // 24 is 2 away from 22; 200 is 56 away from 256 but 178 from 22.
  EXPECT_EQ(finder.find("jeu", 24), small);
  EXPECT_EQ(finder.find("jeu", 200), large);
  EXPECT_EQ(finder.find("autre", 48), scalable);
}

TEST_F(IconFinderTest, FilesAndPixmaps) {
  fs::path pixmap = touch(shared_ / "pixmaps/vieux.xpm");
  fs::path named = touch(shared_ / "pixmaps/ancien.png");
  fs::path file = touch(home_.path() / "mes icones/jeu.png");
  IconFinder finder;
  EXPECT_EQ(finder.find("vieux", 48), pixmap);
  EXPECT_EQ(finder.find("ancien.png", 48), named);
  EXPECT_EQ(finder.find(file.string(), 48), file);
  EXPECT_EQ(finder.find((home_.path() / "missing.png").string(), 48), fs::path());
  EXPECT_EQ(finder.find("absent", 48), fs::path());
  // Joined to the shared data folder this name would reach vieux.xpm, yet it must give the empty
  // path.
  EXPECT_EQ(finder.find("../share/pixmaps/vieux", 48), fs::path());
  EXPECT_EQ(finder.find("", 48), fs::path());
}

}  // namespace
}  // namespace jv
