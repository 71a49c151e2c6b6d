/*
 * Tests desktop entry files from the text up to the command they start. The KeyFile tests cover
 * groups, keys, locale variants and escapes. The DesktopEntry tests load, edit and save whole
 * files and turn Exec into an argument list, with attention to what an edit must leave alone. One
 * more test lays out a user's and a shared application folder and looks entries up by window
 * class. The fixture fixes the locale to French, as the name read from an entry depends on it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DesktopEntry.h"
#include "KeyFile.h"
#include "ScratchDir.h"
#include "WindowClassEntry.h"

namespace jv {
namespace {

class DesktopEntryTest : public ::testing::Test {
 protected:
  // Must stay declared before rootVariable_, whose initialiser uses its path. Members are
  // destroyed in reverse order, so the variables are restored before the folder object goes.
  test::ScratchDir root_;
  test::ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
  test::ScopedEnv locale_{"LC_ALL", "fr_FR.UTF-8"};
};

TEST_F(DesktopEntryTest, ANewEntryRoundTrips) {
  // Each argument tries something else: blanks and accents, a plain option, the characters that
  // need a backslash inside quotes, and the percent sign, which otherwise starts a field code.
  std::vector<std::string> argv = {"/opt/Jeux de Léa/jeu", "--fichier", R"(C:\Mes "docs"\$a)",
                                   "100%"};
  DesktopEntry entry;
  // The leading blank and the line break would both be lost if written raw: blanks after "=" are
  // dropped, and a line break ends the entry.
  entry.setName(" Raccourci vers Jeu\n2");
  entry.setComment("Raccourci vers ");
  entry.setCommand(argv);
  entry.setPath("/home/léa/Documents");
  entry.setIcon("/opt/Jeux de Léa/jeu.png");
  entry.setTerminal(true);
  std::string file = root_.file("Raccourci vers Jeu.Encre");
  ASSERT_TRUE(entry.save(file));

  std::optional<DesktopEntry> read = DesktopEntry::load(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->type(), "Application");
  EXPECT_EQ(read->name(), " Raccourci vers Jeu\n2");
  EXPECT_EQ(read->comment(), "Raccourci vers ");
  EXPECT_EQ(read->path(), "/home/léa/Documents");
  EXPECT_EQ(read->icon(), "/opt/Jeux de Léa/jeu.png");
  EXPECT_TRUE(read->terminal());
  EXPECT_EQ(read->command(), argv);
  // The file is plain Desktop Entry text.
  std::string text = test::readText(file);
  EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << text;
  // Two escapings are stacked. Exec quoting puts a backslash before each quote, dollar and
  // backslash; the key file then doubles every backslash. So the single one after "C:" ends up as
  // four, and the backslash and dollar before "a" become six backslashes and a dollar.
  EXPECT_NE(
      text.find(R"(Exec="/opt/Jeux de Léa/jeu" --fichier "C:\\\\Mes \\"docs\\"\\\\\\$a" 100%%)"),
      std::string::npos)
      << text;
}

TEST_F(DesktopEntryTest, EditingKeepsTheRestOfTheFile) {
  std::string file = root_.file("jeu.desktop");
  test::writeText(file,
                  "# Made by hand\r\n"
                  "[Desktop Entry]\r\n"
                  "Version=1.0\r\n"
                  "Type=Application\r\n"
                  "Name=Game\r\n"
                  "Name[fr]=Jeu\r\n"
                  "Name[de]=Spiel\r\n"
                  "Exec = jeu %U\r\n"
                  "Categories=Game;\r\n"
                  "\r\n"
                  "[Desktop Action Nouveau]\r\n"
                  "Name=Nouveau\r\n"
                  "Exec=jeu --nouveau\r\n");
  std::optional<DesktopEntry> entry = DesktopEntry::load(file);
  ASSERT_TRUE(entry.has_value());
  // The locale fr_FR finds no Name[fr_FR], so Name[fr] is used before the plain Name.
  EXPECT_EQ(entry->name(), "Jeu");
  EXPECT_EQ(entry->exec(), "jeu %U");
  EXPECT_FALSE(entry->terminal());
  EXPECT_EQ(entry->command({"/tmp/a", "/tmp/b"}),
            (std::vector<std::string>{"jeu", "/tmp/a", "/tmp/b"}));

  // Setting the name also drops Name[fr] and Name[de]; if they stayed, a French reader would still
  // see "Jeu". The new keys go at the end of the main group, before the blank line, and the action
  // group's own Name is untouched.
  entry->setName("Mon jeu");
  entry->setPath("/srv/jeu");
  ASSERT_TRUE(entry->save(file));
  // Lines not edited keep their text, even the blanks in "Exec = jeu %U", but the CRLF line ends
  // become plain LF.
  EXPECT_EQ(test::readText(file),
            "# Made by hand\n"
            "[Desktop Entry]\n"
            "Version=1.0\n"
            "Type=Application\n"
            "Exec = jeu %U\n"
            "Categories=Game;\n"
            "Name=Mon jeu\n"
            "Path=/srv/jeu\n"
            "\n"
            "[Desktop Action Nouveau]\n"
            "Name=Nouveau\n"
            "Exec=jeu --nouveau\n");
  EXPECT_EQ(DesktopEntry::load(file)->name(), "Mon jeu");
}

TEST_F(DesktopEntryTest, FieldCodesTakeTheEntrysOwnKeys) {
  std::string file = root_.file("peinture.desktop");
  test::writeText(file,
                  "[Desktop Entry]\nName=Peinture\nIcon=peinture\nExec=peinture %i %c %k %f\n");
  // %i gives two arguments, --icon and the icon's name, while %c gives the name, %k the path the
  // entry was loaded from and %f a single file.
  EXPECT_EQ(DesktopEntry::load(file)->command({"/tmp/dessin.png"}),
            (std::vector<std::string>{"peinture", "--icon", "peinture", "Peinture", file,
                                      "/tmp/dessin.png"}));
}

TEST_F(DesktopEntryTest, NoCommandFromAnEmptyOrInvalidExec) {
  // "%f" alone counts as empty: without a file the code vanishes and no program is left to run.
  for (const char* exec : {"", "%f", R"("unclosed)"}) {
    SCOPED_TRACE(exec);
    DesktopEntry entry;
    entry.setExec(exec);
    EXPECT_FALSE(entry.command().has_value());
  }
}

TEST_F(DesktopEntryTest, OnlyFilesWithTheMainGroupAreEntries) {
  std::string other = root_.file("other.desktop");
  test::writeText(other, "[Desktop Action x]\nExec=x\n");
  EXPECT_FALSE(DesktopEntry::load(other).has_value());
  EXPECT_FALSE(DesktopEntry::load(root_.file("missing.desktop")).has_value());
}

TEST_F(DesktopEntryTest, SavingKeepsTheFilesPermissions) {
  std::string file = root_.file("private.desktop");
  ASSERT_TRUE(DesktopEntry().save(file));
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  // A fresh entry is saved over the file, so the 0600 can only come from the file on disk and not
  // from something remembered at loading.
  DesktopEntry entry;
  entry.setName("x");
  ASSERT_TRUE(entry.save(file));
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(DesktopEntry::load(file)->name(), "x");
}

// The entry of a window class: the one that names the class in StartupWMClass wins, in any
// application folder; else the one named after it, any case; hidden entries do not count.
TEST_F(DesktopEntryTest, AWindowClassFindsItsApplicationEntry) {
  const std::filesystem::path home = root_.path() / "data" / "applications";
  const std::filesystem::path shared = root_.path() / "shared" / "applications";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(shared / "jeux");
  test::ScopedEnv dataHome("XDG_DATA_HOME", (root_.path() / "data").string());
  test::ScopedEnv dataDirs("XDG_DATA_DIRS", (root_.path() / "shared").string());
  const auto write = [](const std::filesystem::path& file, const std::string& keys) {
    test::writeText(file.string(), "[Desktop Entry]\nType=Application\nExec=x\n" + keys);
  };
  // This one matches "Dessin" by file name and lies in the user's own folder, yet the next must
  // win by its StartupWMClass, although it is shared and sits in a subfolder.
  write(home / "Dessin.desktop", "Icon=dessin-par-nom\n");
  write(shared / "jeux" / "org.exemple.Dessin.desktop",
        "Icon=dessin-par-classe\nStartupWMClass=Dessin\n");
  write(home / "calcul.desktop", "Icon=calcul\n");
  // Hidden, so it must be passed over although it matches "Cache" by both class and name; it does
  // not hide the shared entry below either.
  write(home / "cache.desktop", "Icon=cache\nHidden=true\nStartupWMClass=Cache\n");
  write(shared / "Cache.desktop", "Icon=cache-partage\n");
  struct Case {
    std::string windowClass, icon;
  } cases[] = {{"Dessin", "dessin-par-classe"},
               {"Calcul", "calcul"},
               {"Cache", "cache-partage"},
               {"Inconnu", ""},
               {"", ""}};
  // The empty class must find nothing, although most entries here have no StartupWMClass and could
  // seem to match it.
  for (const Case& c : cases) {
    const std::optional<DesktopEntry> entry = FindWindowClassEntry(c.windowClass);
    EXPECT_EQ(entry ? entry->icon() : std::string(), c.icon) << c.windowClass;
  }
}

TEST(KeyFileTest, ReadsTheKeyFileSyntax) {
  KeyFile keys = KeyFile::parse(
      "Stray=before any group\n"
      "[Main]\n"
      "  Key  =  spaced value \n"
      "# Key=comment\n"
      "key=other case\n"
      "Key=second\n"
      "Empty=\n"
      "[Other]\n"
      "Key=other group\n");
  // Blanks around the key and after "=" are dropped but the closing one is kept, and the first
  // "Key" wins over the later "second". An empty value is still a value, unlike a missing key.
  EXPECT_EQ(keys.value("Main", "Key"), "spaced value ");
  EXPECT_EQ(keys.value("Main", "key"), "other case");
  EXPECT_EQ(keys.value("Main", "Empty"), "");
  EXPECT_EQ(keys.value("Other", "Key"), "other group");
  EXPECT_FALSE(keys.value("Main", "Stray").has_value());
  EXPECT_FALSE(keys.value("Missing", "Key").has_value());
  EXPECT_TRUE(keys.hasGroup("Other"));
  EXPECT_FALSE(keys.hasGroup("other"));
}

TEST(KeyFileTest, PicksTheBestLocale) {
  KeyFile keys = KeyFile::parse(
      "[G]\nName=C\nName[fr]=fr\nName[fr_CA]=fr_CA\nName[fr@euro]=fr@euro\n"
      "Name[sr_RS@latin]=sr_RS@latin\n");
  // The order is language with country and modifier, language with country, language with
  // modifier, language, then the plain key. So fr_CA@euro takes fr_CA before fr@euro. The encoding
  // plays no part: sr_RS.UTF-8@latin finds sr_RS@latin.
  struct Case {
    const char* locale;
    const char* name;
  } cases[] = {
      {"fr_CA.UTF-8", "fr_CA"},
      {"fr_FR.UTF-8", "fr"},
      {"fr_FR@euro", "fr@euro"},
      {"fr_CA@euro", "fr_CA"},
      {"sr_RS.UTF-8@latin", "sr_RS@latin"},
      {"de_DE.UTF-8", "C"},
      {"C", "C"},
      {"", "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(keys.localeValue("G", "Name", c.locale), c.name);
  }
}

TEST(KeyFileTest, EscapesRoundTrip) {
  for (const char* text :
       {"plain", " leading blank", "tab\tline\nreturn\r", R"(back\slash)", R"(\s stays)", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(KeyFile::unescape(KeyFile::escape(text)), text);
    EXPECT_EQ(KeyFile::escape(text).find_first_of("\n\r"), std::string::npos);
  }
  // Only known escapes are replaced: \s becomes a blank, while the unknown \q and a lone backslash
  // at the end stay as they are.
  EXPECT_EQ(KeyFile::unescape(R"(a\sb\q\)"), R"(a b\q\)");
}

TEST(KeyFileTest, ARawLineBreakCannotAddAnEntry) {
  KeyFile keys = KeyFile::parse("[G]\n");
  keys.setValue("G", "Name", "x\nExec=evil");
  // The break has to be stored as an escape. Kept raw, the text after it would be read as an Exec
  // line of its own once saved and loaded.
  EXPECT_FALSE(keys.value("G", "Exec").has_value());
  EXPECT_EQ(KeyFile::unescape(*keys.value("G", "Name")), "x\nExec=evil");
}

}  // namespace
}  // namespace jv
