/*
 * Checks one desk item against real files in a temporary data root, from its name to the command
 * line and picture it ends up with. The fixture prepares the root and the base-list folder; the
 * picture and drive tests build on it, and tests of pure text rules run without it. Many tests
 * hand state from one item to another through the disk: one object writes, a fresh one with the
 * same name reads. Drive tests also swap the system's mount table and disk links for made-up ones,
 * which must be put back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "CImage.h"
#include "CJVShortcut.h"
#include "DriveInfo.h"
#include "FileAssociation.h"
#include "SettingsFolders.h"
#include "TestRoot.h"
#include "WindowsCommandLine.h"

namespace fs = std::filesystem;

namespace {

// An item whose default picture is 10, as programs have.
class ProgramLikeItem : public CJVShortcut {
 public:
  int GetDefaultIconID() const override { return 10; }
};

class DeskItemTest : public ::testing::Test {
 protected:
  jv::test::TestRoot root_;
  // Members are built in declaration order, so this must stay below root_: the folder is asked for
  // once the temporary root exists.
  std::string baseList_ = jv::GetBaseListFolder();

  void SetUp() override {
    fs::create_directories(baseList_);
    // The system's MIME database, below the test's own data folder.
    root_.set("XDG_DATA_DIRS", (root_.base() / "shared").string() + ":/usr/share");
  }

  // Gives back the full path of a small script that only its owner may read, write and run. The
  // name may hold a blank, which the command-line test uses.
  std::string Executable(const std::string& name) {
    const fs::path file = root_.base() / "bin" / name;
    jv::test::WriteFile(file, "#!/bin/sh\n");
    fs::permissions(file, fs::perms::owner_all);
    return file.string();
  }
};

TEST(DeskItemNameTest, ForbiddenCharactersBecomeBlanks) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"a/b:c", "a b c"},
      {"jeu_de_mots", "jeu de mots"},
      {"a\\b;c*d?e\"f<g>h|i", "a b c d e f g h i"},
      {"Échecs (2)", "Échecs (2)"},
  };
  // Each forbidden character gives exactly one blank, and the underscore counts as forbidden.
  // Accents and brackets pass through.
  for (const auto& c : cases) {
    CJVShortcut item;
    item.SetName(c.name);
    EXPECT_EQ(item.GetItemName(), c.expected) << c.name;
  }
}

TEST_F(DeskItemTest, UniqueNamesAreNumberedFromTwo) {
  CJVShortcut item;
  item.SetName("Paint");
  const std::string taken = baseList_ + "/Raccourci vers Paint.Encre";
  jv::test::WriteFile(taken, "x");
  // An empty folder argument means the base list. The call also renames the item itself, to the
  // numbered name without the prefix.
  EXPECT_EQ(item.MakeUniqueName(""), baseList_ + "/Raccourci vers Paint (2).Encre");
  EXPECT_EQ(item.GetItemName(), "Paint (2)");

  jv::test::WriteFile(baseList_ + "/Raccourci vers Paint (2).Encre", "x");
  // The name is set again because the first call left "Paint (2)" in the item.
  item.SetName("Paint");
  EXPECT_EQ(item.MakeUniqueName(baseList_), baseList_ + "/Raccourci vers Paint (3).Encre");
  EXPECT_EQ(item.GetItemName(), "Paint (3)");

  // A name that already carries the prefix does not get it twice.
  item.SetName("Raccourci vers Jeu");
  EXPECT_EQ(item.MakeUniqueName(""), baseList_ + "/Raccourci vers Jeu.Encre");
}

TEST_F(DeskItemTest, CreateFilesNeverReplacesAShortcut) {
  const std::string hidden = (root_.base() / "hidden").string();
  fs::create_directories(hidden);
  CJVShortcut item;
  item.SetName("Jeu");
  item.CreateFiles(hidden, "/usr/games/jeu");
  // A successful creation leaves the item carrying the prefixed name, which is also the name of
  // the file that was made.
  EXPECT_EQ(item.GetItemName(), "Raccourci vers Jeu");
  const fs::path made = fs::path(hidden) / "Raccourci vers Jeu.Encre";
  ASSERT_TRUE(fs::exists(made));
  const std::string first = jv::test::ReadFile(made);

  // Either name taken: nothing is made or changed.
  CJVShortcut again;
  again.SetName("Jeu");
  again.CreateFiles(hidden, "/usr/games/autre");
  EXPECT_EQ(jv::test::ReadFile(made), first);
  // A refused creation must not rename the item either, so the name is still the one set above.
  EXPECT_EQ(again.GetItemName(), "Jeu");

  item.DeleteFiles(hidden);
  EXPECT_FALSE(fs::exists(made));
}

TEST_F(DeskItemTest, SideFileKeepsEveryFieldAndBlanksAroundArguments) {
  CJVShortcut item;
  item.SetName("Dessin");
  // The title comes back cut to 32 characters: "Un titre bien plus long que " is 28, and "tren"
  // fills the rest.
  item.SetTitle("Un titre bien plus long que trente-deux caractères", false);
  item.SetFullPath("/opt/dessin/dessin");
  item.SetWorkingDir("/home/enfant/Mes dessins");
  // Two blanks in front, one behind and a quoted part inside: all must survive a text format whose
  // readers often trim values.
  item.SetArguments("  --plein-écran \"a b\" ");
  item.SetVolumeName("DISQUE");
  // This is 4275878552, above the largest signed 32-bit number, so storing or reading it as a
  // signed value would show up here.
  item.SetVolumeID(0xFEDCBA98u);
  item.SetIconID(7);
  item.SetOrder(4);
  item.WriteSettingsFile();
  EXPECT_TRUE(item.HasSettingsFile());

  CJVShortcut read;
  // The name alone leads a fresh item to its settings file, so it has to be set before reading.
  read.SetName("Dessin");
  read.ReadSettingsFile();
  EXPECT_TRUE(read.IsSettingsRead());
  EXPECT_EQ(read.GetTitle(), "Un titre bien plus long que tren");
  EXPECT_EQ(read.GetFullPath(), "/opt/dessin/dessin");
  EXPECT_EQ(read.GetWorkingDirSetting(), "/home/enfant/Mes dessins");
  EXPECT_EQ(read.GetArguments(), "  --plein-écran \"a b\" ");
  EXPECT_EQ(read.GetVolumeName(), "DISQUE");
  EXPECT_EQ(read.GetVolumeID(), 0xFEDCBA98u);
  EXPECT_EQ(read.GetIconID(), 7);
  EXPECT_EQ(read.GetOrder(), 4);

  // Missing keys give 0, not -1, for the picture and the order.
  CJVShortcut missing;
  missing.SetName("Absent");
  missing.ReadSettingsFile();
  EXPECT_EQ(missing.GetIconID(), 0);
  EXPECT_EQ(missing.GetOrder(), 0);
  // Reading settings that are not there must not create the file.
  EXPECT_FALSE(missing.HasSettingsFile());
}

// Folders and case do not count. A bare name matches itself or a program extension, so "paint.doc"
// is not "paint"; yet against "paint.exe" the rows accept .doc and .txt as well.
TEST(DeskItemProgramTest, IsExecutableComparesNamesAndProgramExtensions) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"/a/PAINT", "paint.exe", true},  {"paint.doc", "paint", false},
      {"paint.doc", "paint.exe", true}, {"Paint.COM", "/x/paint", true},
      {"jeu.bat", "jeu", true},         {"jeu.pif", "jeu", true},
      {"paint", "dessin", false},       {"/usr/bin/gimp", "/opt/gimp", true},
      {"paint.txt", "PAINT.exe", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CJVShortcut::IsExecutable(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

// Prefixes are taken off repeatedly, with or without a number: "Copie de Copie (3) de Jeu" becomes
// "Copie (3) de Jeu", then "Jeu". An unclosed bracket or a different suffix leaves the text as it
// was, and a null suffix means the prefix stands alone.
TEST(DeskItemNameTest, StripNumberPrefixRemovesCopyPrefixes) {
  const struct {
    const char* prefix;
    const char* suffix;
    const char* buffer;
    bool stripped;
    const char* result;
  } cases[] = {
      {"Copie ", "de ", "Copie de Jeu", true, "Jeu"},
      {"Copie ", "de ", "Copie (2) de Jeu", true, "Jeu"},
      {"Copie ", "de ", "Copie de Copie (3) de Jeu", true, "Jeu"},
      {"Copie ", "de ", "Copie (2 de Jeu", false, "Copie (2 de Jeu"},
      {"Copie ", "de ", "Copie à Jeu", false, "Copie à Jeu"},
      {"Raccourci vers ", nullptr, "Raccourci vers Raccourci vers Paint", true, "Paint"},
      {"Raccourci vers ", nullptr, "Paint", false, "Paint"},
  };
  for (const auto& c : cases) {
    std::string buffer = c.buffer;
    EXPECT_EQ(CJVShortcut::StripNumberPrefix(c.prefix, c.suffix, buffer), c.stripped) << c.buffer;
    EXPECT_EQ(buffer, c.result) << c.buffer;
  }
}

TEST_F(DeskItemTest, CommandLinesOfTargets) {
  // A test association: plain text opens with an editor whose command takes the file.
  const std::string editor = Executable("editeur");
  jv::test::WriteFile(
      root_.base() / "data/applications/editeur.desktop",
      "[Desktop Entry]\nType=Application\nName=Éditeur\nExec=" + editor + " --nouveau %f\n");
  // The first entry named has no desktop file, so the lookup must pass over it and take the
  // editor.
  jv::test::WriteFile(root_.base() / "config/mimeapps.list",
                      "[Default Applications]\ntext/plain=absent.desktop;editeur.desktop\n");
  const std::string text = (root_.base() / "docs/mon texte.txt").string();
  jv::test::WriteFile(text, "bonjour\n");
  const std::string program = Executable("mon jeu");
  const std::string entry = (root_.base() / "docs/Jeu.desktop").string();
  jv::test::WriteFile(entry, "[Desktop Entry]\nType=Application\nName=Jeu\nExec=\"" + program +
                                 "\" --niveau \"2 b\"\n");
  fs::permissions(entry, fs::perms::owner_all);  // an executable entry still names its program
  const std::string bare = (root_.base() / "docs/Gimp.desktop").string();
  // The program has no folder and must come back as written, while the %U placeholder disappears
  // from the arguments.
  jv::test::WriteFile(bare, "[Desktop Entry]\nType=Application\nName=Gimp\nExec=gimp %U\n");
  const std::string folder = (root_.base() / "docs").string();

  const struct {
    std::string path;
    std::string exe;
    std::string args;
  } cases[] = {
      {program, program, "-"},
      {text, editor, "--nouveau \"" + text + "\""},
      {entry, program, "--niveau \"2 b\""},
      {bare, "gimp", ""},
      {folder, folder, ""},  // no association: the target itself
  };
  // Checked first, so that a missing MIME database stops the test here instead of looking like a
  // wrong command line.
  ASSERT_EQ(jv::GetFileMimeType(text), "text/plain");
  for (const auto& c : cases) {
    // The "-" tells arguments left untouched from arguments cleared: a plain program keeps it, a
    // folder gets an empty string.
    std::string exe, args = "-";
    CJVShortcut::GetCommandLine(c.path, exe, args);
    EXPECT_EQ(exe, c.exe) << c.path;
    EXPECT_EQ(args, c.args) << c.path;
  }
}

// Backslashes matter only before a quote: two of them give one backslash and the quote opens a
// quoted part, one gives a literal quote. Inside quotes, a doubled quote stands for one.
TEST(WindowsCommandLineTest, SplitsAsAWindowsProgramReadsIt) {
  const struct {
    const char* line;
    std::vector<std::string> argv;
  } cases[] = {
      {"  a  b ", {"a", "b"}},
      {"\"C:\\Program Files\\x\" /o", {"C:\\Program Files\\x", "/o"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"\"a \"\"b\"\"\"", {"a \"b\""}},
      {"x\\y", {"x\\y"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jv::SplitWindowsCommandLine(c.line), c.argv) << c.line;
  }
}

class DeskItemPictureTest : public DeskItemTest {};

TEST_F(DeskItemPictureTest, PicturesFallBackToTheDefault) {
  ProgramLikeItem item;
  item.SetName("Jeu");
  item.SetIconID(10);  // the test art has picture 1810
  ASSERT_NE(item.GetImage(), nullptr);
  EXPECT_TRUE(item.GetImage()->IsFromResource());

  ProgramLikeItem outOfRange;
  outOfRange.SetIconID(200);
  ASSERT_NE(outOfRange.GetImage(), nullptr);
  // Asking for the picture is what corrects the number, so GetImage has to run before this check.
  EXPECT_EQ(outOfRange.GetIconID(), 10);

  // A picture number of -1 points to the bitmap in IconPath; as that file is missing, the item
  // must fall back to picture 10.
  jv::test::WriteFile(baseList_ + "/Perdu.ini",
                      "[Joyvale]\nIconID=-1\nIconPath=/nowhere/picture.bmp\n");
  ProgramLikeItem lostBitmap;
  lostBitmap.SetName("Perdu");
  lostBitmap.ReadSettingsFile();
  ASSERT_NE(lostBitmap.GetImage(), nullptr);
  EXPECT_EQ(lostBitmap.GetImage()->GetSource(), QStringLiteral("1810"));

  // The base item's default, 0, has no picture in the test art: none at all.
  CJVShortcut plain;
  plain.SetIconID(3);
  // Neither 3 nor the default gives a picture, so callers must be ready for null.
  EXPECT_EQ(plain.GetImage(), nullptr);
}

TEST_F(DeskItemPictureTest, ABitmapChoiceIsCopiedIntoTheBaseList) {
  ProgramLikeItem source;
  source.SetIconID(10);
  CImage copy(source.GetImage(), nullptr);
  const std::string file = (root_.base() / "choix.bmp").string();
  // Saving a built-in picture to disk gives a valid bitmap file to choose from, loaded again just
  // below.
  copy.SaveFile(QString::fromStdString(file));
  CImage chosen(QString::fromStdString(file), jv::ResourceModule());

  ProgramLikeItem item;
  item.SetName("Dessin");
  // The copy is named after the item, so the name must be set before the picture.
  item.SetPicture(&chosen);
  EXPECT_EQ(item.GetIconID(), -1);
  EXPECT_EQ(item.GetIconPath(), baseList_ + "/Dessin.bmp");
  ASSERT_NE(item.GetImage(), nullptr);
  EXPECT_FALSE(item.GetImage()->IsFromResource());

  item.ClearIcon();
  EXPECT_FALSE(fs::exists(baseList_ + "/Dessin.bmp"));
  EXPECT_EQ(item.GetIconPath(), "");
}

class DriveInfoTest : public DeskItemTest {
 protected:
  fs::path disk_ = root_.base() / "disk";
  fs::path devices_ = root_.base() / "dev";

  void SetUp() override {
    DeskItemTest::SetUp();
    const std::string cd = (root_.base() / "cd").string();
    // The mount table writes the blank in "Mon Disque" as \040, and the lookup must decode it
    // before comparing paths.
    jv::test::WriteFile(root_.base() / "mountinfo",
                        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                        "40 22 11:0 / " +
                            cd + "/Mon\\040Disque ro - iso9660 " + devices_.string() + "/sr0 ro\n");
    for (const char* device : {"sr0", "sda1"}) jv::test::WriteFile(devices_ / device, "");
    fs::create_directories(disk_ / "by-label");
    fs::create_directories(disk_ / "by-uuid");
    // Label links write a blank as \x20, so this one must read "JEUX CD". Only the disc gets
    // links; sda1 has no label and no serial.
    fs::create_symlink(devices_ / "sr0", disk_ / "by-label" / "JEUX\\x20CD");
    fs::create_symlink(devices_ / "sr0", disk_ / "by-uuid" / "2024-01-02-03-04-05-00");
    jv::SetDriveInfoSources((root_.base() / "mountinfo").string(), disk_.string());
  }
  // The sources are set outside the fixture and would otherwise still point into this test's
  // folder when later tests run.
  void TearDown() override { jv::SetDriveInfoSources("", ""); }
};

TEST_F(DriveInfoTest, DiscsHaveTheirLabelAndAStableSerial) {
  int type = 0;
  std::string name = "-";
  uint32_t serial = 1;
  // Nothing exists at this path: the drive is found by comparing it with the mount points.
  const std::string onDisc = (root_.base() / "cd/Mon Disque/setup/jeu").string();
  ASSERT_TRUE(jv::GetDriveInfo(onDisc, &type, &name, &serial));
  EXPECT_EQ(type, jv::DRIVE_CDROM);
  EXPECT_EQ(name, "JEUX CD");
  EXPECT_NE(serial, 0u);
  uint32_t again = 0;
  jv::GetDriveInfo(onDisc, nullptr, nullptr, &again);
  EXPECT_EQ(again, serial);

  // "Mon Disque2" starts with the same text as the mount point but is not below it, so it belongs
  // to the root disk. The name and serial left from the disc must be overwritten.
  ASSERT_TRUE(jv::GetDriveInfo((root_.base() / "cd/Mon Disque2").string(), &type, &name, &serial));
  EXPECT_EQ(type, jv::DRIVE_FIXED);
  EXPECT_EQ(name, "");
  EXPECT_EQ(serial, 0u);
}

}  // namespace
