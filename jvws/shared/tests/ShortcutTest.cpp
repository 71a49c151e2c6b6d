/*
 * Checks CShellLinkObject against real shortcut files in a temporary root: Desktop Entry text,
 * which it writes and reads, and a binary form built here byte by byte, which it reads but refuses
 * to change. Each test puts a file in the fixture's folder, calls the static functions and
 * compares the out values or the file's text. Read gathers the four text fields into a Fields,
 * whose starting marks show which outs a failed read has touched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "CShellLinkObject.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

class ShortcutTest : public ::testing::Test {
 protected:
  test::TestRoot root_;
  fs::path folder_ = root_.root() / "Enfants" / "Liste de base";
  std::string windows_ = (root_.root() / "Windows").string();

  void SetUp() override { fs::create_directories(folder_); }
  std::string Link(const std::string& name) const { return (folder_ / name).string(); }

  // The "-" start value tells an out that was never written from one that was written as empty.
  struct Fields {
    std::string description = "-", workingDir = "-", target = "-", arguments = "-";
  };
  HRESULT Read(const std::string& link, Fields& fields) {
    return CShellLinkObject::ReadShortcut(link, &fields.description, &fields.workingDir,
                                          &fields.target, &fields.arguments);
  }
};

// A binary shortcut of the earlier edition, in ANSI, with the target as a relative path.
std::string EarlierEditionLink() {
  std::string bytes;
  // Appends the low `size` bytes, lowest first: put(2, 4) gives 02 00 00 00.
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  };
  // A two-byte length, then the characters with no terminator: "Raccourci vers Jeu" is 12 00 and
  // 18 bytes.
  auto counted = [&](const std::string& text) {
    put(static_cast<uint32_t>(text.size()), 2);
    bytes += text;
  };
  // The header's own length: 4 + 16 + 4 + 32 + 4 + 16 = 76 bytes, which is 0x4C. Changing any
  // block before the first string breaks that sum.
  put(0x4C, 4);
  for (uint8_t b : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x46}) {
    bytes += static_cast<char>(b);
  }
  // Each bit set here promises one of the counted strings below, in this same order, so a bit and
  // its string must be added or removed together. The Unicode bit (0x80) stays clear, which makes
  // the strings one byte per character.
  put(0x04 | 0x08 | 0x10 | 0x20 | 0x40, 4);  // name, relative path, working folder, arguments, icon
  bytes.append(32, '\0');
  put(2, 4);  // icon index
  bytes.append(16, '\0');
  counted("Raccourci vers Jeu");
  counted(".\\jeu.exe");
  counted("%SystemRoot%\\Jeux");
  counted("/niveau 2");
  counted("C:\\Jeux\\jeu.ico");
  return bytes;
}

TEST_F(ShortcutTest, AShortcutWrittenIsReadBack) {
  const std::string link = Link("Paint.lnk");
  // The space in the path must survive quoting on the way out and unquoting on the way back. The
  // third argument comes back as the description.
  ASSERT_EQ(CShellLinkObject::CreateShortcut("/usr/bin/my paint", link, "Raccourci vers "), S_OK);
  EXPECT_NE(test::ReadFile(link).find("[Desktop Entry]"), std::string::npos);
  Fields fields;
  ASSERT_EQ(Read(link, fields), S_OK);
  EXPECT_EQ(fields.target, "/usr/bin/my paint");
  EXPECT_EQ(fields.description, "Raccourci vers ");
  EXPECT_EQ(fields.arguments, "");
  EXPECT_EQ(fields.workingDir, "");
  // The parent folder is not made on demand, so a link in a missing folder fails.
  EXPECT_EQ(CShellLinkObject::CreateShortcut("/bin/x", Link("no/such/x.lnk"), "x"), E_FAIL);
}

TEST_F(ShortcutTest, TheCommandLineIsSplitIntoTargetAndArguments) {
  test::WriteFile(Link("Jeu.lnk"),
                  "[Desktop Entry]\nType=Application\nName=Jeu\n"
                  "Exec=\"/opt/My Game/game\" --level \"2 b\" %U\nPath=%SystemRoot%/games\n");
  // A literal percent sign is doubled in an Exec line, so %%SystemRoot%% first becomes
  // %SystemRoot% and is then expanded. In the Path line above, one percent sign is enough.
  test::WriteFile(
      Link("Bloc.lnk"),
      "[Desktop Entry]\nType=Application\nName=Bloc\nExec=%%SystemRoot%%/notepad.exe\n");
  Fields game;
  ASSERT_EQ(Read(Link("Jeu.lnk"), game), S_OK);
  EXPECT_EQ(game.target, "/opt/My Game/game");
  EXPECT_EQ(game.arguments, "--level \"2 b\"");  // no files to open: %U goes
  EXPECT_EQ(game.workingDir, windows_ + "/games");
  EXPECT_EQ(game.description, "Jeu");
  Fields notepad;
  ASSERT_EQ(Read(Link("Bloc.lnk"), notepad), S_OK);
  EXPECT_EQ(notepad.target, windows_ + "/notepad.exe");
  // Only the target is wanted: the other outs may be null.
  std::string target;
  EXPECT_EQ(CShellLinkObject::ReadShortcut(Link("Jeu.lnk"), nullptr, nullptr, &target, nullptr),
            S_OK);
  EXPECT_EQ(target, "/opt/My Game/game");
}

TEST_F(ShortcutTest, AShortcutThatDoesNotLoadWritesOnlyAnEmptyTarget) {
  test::WriteFile(Link("bad.lnk"), "[Desktop Entry]\nType=Application\nExec=\"unclosed\n");
  test::WriteFile(Link("text.lnk"), "just some text\n");
  struct Case {
    std::string link;
    HRESULT expected;
  };
  // A file that is absent has its own code. One that exists but has an unclosed quote, or no
  // Desktop Entry at all, gives E_FAIL.
  const Case cases[] = {
      {Link("missing.lnk"), STG_E_FILENOTFOUND},
      {Link("bad.lnk"), E_FAIL},
      {Link("text.lnk"), E_FAIL},
  };
  for (const Case& c : cases) {
    Fields fields;
    EXPECT_EQ(Read(c.link, fields), c.expected) << c.link;
    // The target is cleared even on failure, while the other three outs keep their "-".
    EXPECT_EQ(fields.target, "");
    EXPECT_EQ(fields.description, "-");
    EXPECT_EQ(fields.workingDir, "-");
    EXPECT_EQ(fields.arguments, "-");
  }
}

TEST_F(ShortcutTest, EarlierEditionShortcutsAreReadButNotWritten) {
  const std::string link = Link("Jeu (ancien).lnk");
  test::WriteFile(link, EarlierEditionLink());
  Fields fields;
  ASSERT_EQ(Read(link, fields), S_OK);
  // The relative target is returned as stored, not resolved against the link's folder; the working
  // folder does get its variable expanded.
  EXPECT_EQ(fields.target, ".\\jeu.exe");
  EXPECT_EQ(fields.description, "Raccourci vers Jeu");
  EXPECT_EQ(fields.workingDir, windows_ + "\\Jeux");
  EXPECT_EQ(fields.arguments, "/niveau 2");
  std::string icon;
  int index = -1;
  ASSERT_EQ(CShellLinkObject::GetShortcutIcon(link, &icon, &index), S_OK);
  EXPECT_EQ(icon, "C:\\Jeux\\jeu.ico");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(CShellLinkObject::SetShortcutIcon(link, "/x.png", 0), E_FAIL);
  // The refused icon change must leave the file the same byte for byte.
  EXPECT_EQ(test::ReadFile(link), EarlierEditionLink());
}

TEST_F(ShortcutTest, IconsKeepTheirIndexAndTheRestOfTheFile) {
  const std::string link = Link("Paint.lnk");
  // Both a plain and a French Icon key are present, so reading back the new path shows that
  // neither old value wins. X-Other stands for a key the class does not know and must carry over.
  test::WriteFile(link,
                  "[Desktop Entry]\nType=Application\nName=Paint\nIcon=old\nIcon[fr]=ancien\n"
                  "Exec=/usr/bin/paint %f\nX-Other=kept\n");
  ASSERT_EQ(CShellLinkObject::SetShortcutIcon(link, "/icons/my paint.png", 3), S_OK);
  std::string icon;
  int index = 0;
  ASSERT_EQ(CShellLinkObject::GetShortcutIcon(link, &icon, &index), S_OK);
  EXPECT_EQ(icon, "/icons/my paint.png");
  EXPECT_EQ(index, 3);
  EXPECT_NE(test::ReadFile(link).find("X-Other=kept"), std::string::npos);
  Fields fields;
  ASSERT_EQ(Read(link, fields), S_OK);
  EXPECT_EQ(fields.target, "/usr/bin/paint");

  EXPECT_EQ(CShellLinkObject::GetShortcutIcon(Link("missing.lnk"), &icon, &index),
            STG_E_FILENOTFOUND);
  EXPECT_EQ(CShellLinkObject::SetShortcutIcon(Link("missing.lnk"), "/x.png", 0),
            STG_E_FILENOTFOUND);
  // Setting an icon on a missing link must not create the file as a side effect.
  EXPECT_FALSE(fs::exists(Link("missing.lnk")));
}

}  // namespace
}  // namespace jv
