/*
 * Runs the converter for an earlier edition's programs and children on a test folder tree and
 * checks what it leaves on disk. The fixture tests lay out ini and program files through
 * EarlierEdition, convert, then read back the shortcuts, the settings files beside them and the
 * child folders. RecordingView stands in for the window and keeps progress and messages for
 * checking. Fixture tests that loop over cases make a new root for each, so that no case can pass
 * on another's output. The last test calls only static name helpers and needs no files.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "AppsAndKidsConverter.h"
#include "ConversionFixture.h"
#include "DesktopEntry.h"
#include "LegacyIni.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

// Reads one value of a converted file, which is UTF-8, unlike the earlier edition's files. The two
// markers keep an absent key and an unloadable file apart from a key that is there but empty,
// which several checks expect.
std::string Key(const fs::path& file, const std::string& section, const std::string& key) {
  auto ini = LegacyIni::Load(file.string(), LegacyIni::Encoding::Utf8);
  return ini ? ini->Get(section, key, "<missing>") : "<unreadable>";
}

// The local date in the form the converter stores as DateSaved. Its eight characters and the
// terminator fit in the buffer.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", std::localtime(&now));
  return text;
}

class ConversionTest : public ::testing::Test {
 protected:
  // Makes a new converter each time, so a second call in one test knows only what the first left
  // on disk. The view is not reset: its messages pile up unless the test replaces it.
  void Convert() {
    AppsAndKidsConverter converter(view_);
    converter.ConvertAppsAndKids(old_.Folder().string());
    map_ = converter.ProgramMap();
  }

  // Must stay before old_, which takes a reference to it and creates folders under it while being
  // built; members are initialized in the order they are declared.
  TestRoot root_;
  EarlierEdition old_{root_};
  RecordingView view_;
  std::vector<std::pair<std::string, std::string>> map_;
};

// Covers the three standard programs: Paint is found by its Name, Chess through a binary shortcut,
// and Gone has no program file.
TEST_F(ConversionTest, ProgramsBecomeShortcutsWithTheirSettingsFiles) {
  old_.WriteStandardApps();
  old_.Write("kids.ini", "[Kids]\r\nTotalKids=0\r\n");
  Convert();
  const fs::path paint = old_.BaseList() / "Paint.Encre";
  auto entry = DesktopEntry::load(paint);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name(), "Paint");
  // The argument line /new "my file" has to be split as a command line: the quotes hold the space
  // together and are then dropped, which gives two arguments.
  EXPECT_EQ(*entry->command(), (std::vector<std::string>{(old_.Programs() / "paint.exe").string(),
                                                         "/new", "my file"}));
  EXPECT_EQ(entry->path(), old_.Programs().string());
  const fs::path side = old_.BaseList() / "Paint.ini";
  EXPECT_EQ(Key(side, "Joyvale", "TitleOnJoyvale"), "Paint");
  EXPECT_EQ(Key(side, "Joyvale", "FullPath"), (old_.Programs() / "paint.exe").string());
  EXPECT_EQ(Key(side, "Joyvale", "VolumeID"), "42");
  EXPECT_EQ(Key(side, "Joyvale", "IconID"), "-1");
  EXPECT_EQ(Key(side, "Joyvale", "Order"), "2");
  // The picture paint.bmp is copied under the program's title, hence the capital P.
  EXPECT_EQ(ReadFile(old_.BaseList() / "Old JVHL Icons" / "Paint.bmp"), "BM");

  // The binary shortcut gives the target and working folder.
  auto chess = DesktopEntry::load(old_.BaseList() / "Chess.Encre");
  ASSERT_TRUE(chess);
  // The Name key of Chess points to C:\none.exe, which does not exist, so this passes only if the
  // shortcut's own target is used.
  EXPECT_EQ(chess->command()->front(), (old_.Programs() / "chess.exe").string());
  EXPECT_EQ(chess->path(), old_.Programs().string());
  // A program not on this machine is dropped.
  EXPECT_FALSE(fs::exists(old_.BaseList() / "Gone.Encre"));
  EXPECT_FALSE(fs::exists(old_.BaseList() / "Gone.ini"));
  // The map holds just Paint and Chess, while the progress range of 3 still counts Gone: it is set
  // from the sections, not from what was converted.
  EXPECT_EQ(map_.size(), 2u);
  EXPECT_EQ(view_.range, 3);
  EXPECT_EQ(view_.infos.back(), "Finished Conversion.");
}

// With TotalApps=3 the sections may run from App0 to App2 or from App1 to App3. The titles are
// numbered from P0 in both cases, so both must give the same three shortcuts.
TEST_F(ConversionTest, SectionsFromZeroOrOneGiveTheSamePrograms) {
  for (const int first : {0, 1}) {
    TestRoot root;
    EarlierEdition old(root);
    std::string apps = "[Apps]\r\nTotalApps=3\r\n";
    for (int n = first; n < first + 3; ++n) {
      apps += "[App" + std::to_string(n) + "]\r\nTitle=P" + std::to_string(n - first) +
              "\r\nName=" + old.Program("p" + std::to_string(n) + ".exe") + "\r\n";
    }
    // The mixed-case name checks that the file is found whatever its case, and the empty kids.ini
    // that programs convert without a [Kids] section.
    old.Write("Apps.INI", apps);
    old.Write("kids.ini", "");
    RecordingView view;
    AppsAndKidsConverter(view).ConvertAppsAndKids(old.Folder().string());
    for (const char* name : {"P0.Encre", "P1.Encre", "P2.Encre"}) {
      EXPECT_TRUE(fs::exists(old.BaseList() / name)) << first << " " << name;
    }
  }
}

// Four children cover different paths: Jv1 has a password, a picture and greetings, Jv2 is the
// guest, who gets no folder, Jv3 has a character not allowed in names, and Jv4 ends its exclusion
// list with a "-". The literal L\xE9 is cut before the "a" because a hex escape would take that
// letter as one more digit.
TEST_F(ConversionTest, ChildrenBecomeChildFolders) {
  old_.WriteStandardApps();
  WriteFile(old_.Programs() / "hello.wav", "RIFF");
  WriteFile(old_.Programs() / "face.bmp", "BM");
  old_.Write(
      "kids.ini",
      "[Kids]\r\nTotalKids=4\r\n"
      "[Jv1]\r\nFirstName=L\xE9"
      "a\r\nLastName=Martin\r\nPasswordEnabled=1\r\nPassword=abc\r\n"
      "ExcludedApps=App2-App1\r\nIconID=-1\r\nIconPath=" +
          Win(old_.Programs() / "face.bmp") +
          "\r\nStandardGreeting=0\r\nGreetingPath=" + Win(old_.Programs() / "hello.wav") +
          "\r\nStandardWelcome=0\r\nWelcomePath=C:\\gone.wav\r\nScanEnabled=1\r\nScanSpeed=3\r\n"
          "IsPrintingAllowed=1\r\nNoteText=Bonjour\r\n"
          "[Jv2]\r\nFirstName=guest\r\n"
          "[Jv3]\r\nFirstName=A:B\r\n"
          "[Jv4]\r\nFirstName=Tom\r\nLastName=Lee\r\nExcludedApps=App1-App2-\r\n");
  Convert();
  // A folder is named by first name, "_" and last name. The "_" stays when there is no last name,
  // as in "A^B_" below.
  const fs::path lea = old_.Children() / "Léa_Martin";
  const fs::path kid = lea / "kid.ini";
  // The values for Jv1. The password is switched off and emptied. The greeting exists, so its path
  // now leads to the copy in the child's folder; the welcome sound is missing, so the standard one
  // is switched on and the path emptied. ScanEnabled goes over to ScanningEnabled, and keys that
  // kids.ini lacks, such as WebAccess, get defaults.
  const std::pair<const char*, std::string> expected[] = {
      {"PasswordEnabled", "0"},
      {"Password", ""},
      {"IconID", "-1"},
      {"StandardGreeting", "0"},
      {"GreetingPath", (lea / "hello.wav").string()},
      {"StandardWelcome", "1"},
      {"WelcomePath", ""},
      {"ScanningEnabled", "1"},
      {"ScanSpeed", "3"},
      {"AutoScan", ""},
      {"Desk", "1"},
      {"IsPrintingAllowed", "1"},
      {"NoteText", "Bonjour"},
      {"WebAccess", "1"},
      {"LimitWebTime", "0"},
      {"WebDisconnect", "2700"},
      {"DateSaved", Today()},
      {"WebTimeUsed", "0"},
      {"UserID", "-1"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(Key(kid, "Joyvale", key), value) << key;
  EXPECT_EQ(Key(kid, "JVVmail.dll", "StandardGreeting"), "1");
  EXPECT_EQ(Key(kid, "JVPhoto.dll", "IconEditing"), "1");
  // Each accessory's section is named by its library, as the desk reads it.
  EXPECT_EQ(Key(kid, "JVClndr.dll", "State"), "1");
  EXPECT_EQ(Key(kid, "JVCalendar.dll", "State"), "<missing>");
  EXPECT_EQ(Key(kid, "JVEmail.dll", "MultipleSend"), "0");
  EXPECT_EQ(ReadFile(lea / "hello.wav"), "RIFF");
  // The picture takes the full name with a space, not the folder name with "_".
  EXPECT_EQ(ReadFile(lea / "Old JHVL Bitmaps" / "Léa Martin.bmp"), "BM");
  EXPECT_EQ(view_.told,
            std::vector<std::string>{"A password has been detected for Léa Martin\r"
                                     "The password will be reset, and must be re-entered"});
  // "App2-App1": only the pieces followed by "-"; "App1-App2-": both.
  EXPECT_TRUE(fs::exists(lea / "Applications et sites Web exclus" / "Chess.Encre"));
  EXPECT_FALSE(fs::exists(lea / "Applications et sites Web exclus" / "Paint.Encre"));
  // Tom lists the same two programs as Léa in the other order but with a closing "-", so both are
  // hidden for him.
  const fs::path tomExcluded = old_.Children() / "Tom_Lee" / "Applications et sites Web exclus";
  EXPECT_TRUE(fs::exists(tomExcluded / "Chess.Encre"));
  EXPECT_TRUE(fs::exists(tomExcluded / "Paint.Encre"));

  EXPECT_FALSE(fs::exists(old_.Children() / "guest_"));
  EXPECT_TRUE(fs::exists(old_.Children() / "A^B_" / "kid.ini"));
  auto kids = LegacyIni::Load((old_.Folder() / "kids.ini").string());
  // The replaced name is also written back to the earlier kids.ini, so the file and the folder
  // agree.
  EXPECT_EQ(kids->Get("Jv3", "FirstName"), "A^B");
  EXPECT_EQ(kids->Get("Jv1", "FirstName"), "Léa");  // still Windows-1252 on disk
  // Looks at the raw bytes, since a loaded value is already decoded: é must still be the one byte
  // E9 after the file was saved.
  EXPECT_NE(ReadFile(old_.Folder() / "kids.ini")
                .find("L\xE9"
                      "a"),
            std::string::npos);
  // No build folder is left.
  for (const auto& entry : fs::directory_iterator(old_.Children())) {
    // A child's folder is built under its name with a "_" in front, so a leading "_" here would
    // mean one that was never moved into place.
    EXPECT_NE(entry.path().filename().string().front(), '_') << entry.path();
  }
}

// Ann already has a folder with keys of her own; Bob has only a build folder, as a run that was
// killed would leave it.
TEST_F(ConversionTest, AnExistingChildKeepsItsKeysAndALeftoverIsCleared) {
  old_.Write("apps.ini", "[Apps]\r\nTotalApps=0\r\n");
  old_.Write("kids.ini",
             "[Kids]\r\nTotalKids=2\r\n[Jv1]\r\nFirstName=Ann\r\n"
             "[Jv2]\r\nFirstName=Bob\r\n");
  WriteFile(old_.Children() / "Ann_" / "kid.ini", "[Joyvale]\nEMailMessageCount=3\nUserID=7\n");
  WriteFile(old_.Children() / "_Bob_" / "half.wav", "killed");
  Convert();
  EXPECT_EQ(Key(old_.Children() / "Ann_" / "kid.ini", "Joyvale", "EMailMessageCount"), "3");
  // A new child gets the UserID -1, so 7 shows that the stored value won over the default.
  EXPECT_EQ(Key(old_.Children() / "Ann_" / "kid.ini", "Joyvale", "UserID"), "7");
  // What it lacked is added.
  EXPECT_EQ(Key(old_.Children() / "Ann_" / "kid.ini", "Joyvale", "WebDisconnect"), "2700");
  EXPECT_FALSE(fs::exists(old_.Children() / "_Bob_"));
  // The leftover must be deleted and not taken up: had the build continued in it, half.wav would
  // have moved into Bob's folder.
  EXPECT_FALSE(fs::exists(old_.Children() / "Bob_" / "half.wav"));
  EXPECT_TRUE(fs::exists(old_.Children() / "Bob_" / "kid.ini"));
}

// The question comes back at every set-up while the earlier edition is there: a second run
// takes nothing from a child the parents have set up since (its password, its site-database
// user and with it its sites, its hidden items, its own greeting).
TEST_F(ConversionTest, ASecondRunKeepsWhatTheParentsSetSince) {
  old_.WriteStandardApps();
  WriteFile(old_.Programs() / "hello.wav", "RIFF old");
  old_.Write("kids.ini",
             "[Kids]\r\nTotalKids=1\r\n[Jv1]\r\nFirstName=Zoe\r\nPassword=abc\r\n"
             "PasswordEnabled=1\r\nExcludedApps=App1-\r\nStandardGreeting=0\r\nGreetingPath=" +
                 Win(old_.Programs() / "hello.wav") + "\r\n");
  Convert();
  const fs::path zoe = old_.Children() / "Zoe_";
  const fs::path hidden = zoe / "Applications et sites Web exclus";
  // Makes sure the first run did hide Paint; otherwise its absence after the second run would
  // prove nothing.
  ASSERT_TRUE(fs::exists(hidden / "Paint.Encre"));
  // The parents' changes since: a password, a site-database user, Paint shown again, Chess
  // hidden, a greeting of her own, a day's web time.
  auto kid = LegacyIni::Load((zoe / "kid.ini").string(), LegacyIni::Encoding::Utf8);
  // Each value differs from what the first run wrote, so a key that is written again shows up in
  // the comparison below.
  for (const auto& [key, value] :
       {std::pair{"Password", "$y$j9T$salt$hash"}, std::pair{"PasswordEnabled", "1"},
        std::pair{"UserID", "4"}, std::pair{"WebDisconnect", "1800"}, std::pair{"Desk", "3"}}) {
    kid->Set("Joyvale", key, value);
  }
  // A key outside [Joyvale], so that the accessories' sections are covered as well.
  kid->Set("JVEmail.dll", "State", "0");
  ASSERT_TRUE(kid->Save());
  fs::remove(hidden / "Paint.Encre");
  WriteFile(hidden / "Chess.Encre", "hidden");
  // The same file name as the greeting named in kids.ini, so copying that one again would
  // overwrite hers.
  WriteFile(zoe / "hello.wav", "RIFF her own");
  // Taken after the save, so the whole file can be compared byte by byte, key order included.
  const std::string before = ReadFile(zoe / "kid.ini");
  // The first run announced the reset of the password abc; without a new view that message would
  // fail the last check.
  view_ = RecordingView();

  Convert();
  EXPECT_EQ(ReadFile(zoe / "kid.ini"), before);
  EXPECT_FALSE(fs::exists(hidden / "Paint.Encre"));
  EXPECT_TRUE(fs::exists(hidden / "Chess.Encre"));
  EXPECT_EQ(ReadFile(zoe / "hello.wav"), "RIFF her own");
  EXPECT_TRUE(view_.told.empty());  // no password reset to announce
}

// Counts read from an earlier file are believed only as far as the file and the product go:
// a huge one neither hangs the converter nor adds sections to the file.
TEST_F(ConversionTest, HugeCountsStopWhereTheFileEnds) {
  // The second count is the largest 32-bit signed integer, so a loop or sum that goes one past it
  // would overflow.
  for (const char* count : {"2000000000", "2147483647"}) {
    SCOPED_TRACE(count);
    TestRoot root;
    EarlierEdition old(root);
    const std::string paint = old.Program("paint.exe");
    // One joyvale.ini holds both programs and children. Jv2 to Jv4 are left out on purpose: Eve is
    // reached only if the converter goes on past the gap.
    old.Write("joyvale.ini", std::string("[Apps]\r\nTotalApps=") + count +
                                 "\r\n[App1]\r\nTitle=Paint\r\nExecutable=paint.exe\r\nPath=" +
                                 Win(old.Programs()) + "\r\n[Kids]\r\nTotalKids=" + count +
                                 "\r\n[Jv1]\r\nFirstName=Zoe\r\n[Jv5]\r\nFirstName=Eve\r\n");
    RecordingView view;
    AppsAndKidsConverter(view).ConvertAppsAndKids(old.Folder().string());
    EXPECT_TRUE(fs::exists(old.BaseList() / "Paint.Encre"));
    EXPECT_TRUE(fs::exists(old.Children() / "Zoe_" / "kid.ini"));
    EXPECT_TRUE(fs::exists(old.Children() / "Eve_" / "kid.ini"));
    // One program section, and children up to the highest number present, 5, although only two
    // child sections exist.
    EXPECT_EQ(view.range, 1 + 5);
    // One step more than the range is expected in each part: 2 for the single program and 6 for
    // the five child numbers.
    EXPECT_EQ(view.steps, 2 + 6);
    const auto ini = LegacyIni::Load((old.Folder() / "joyvale.ini").string());
    // Reading the absent Jv2 to Jv4 must not leave empty sections behind.
    EXPECT_EQ(ini->Sections(), (std::vector<std::string>{"Apps", "App1", "Kids", "Jv1", "Jv5"}));
  }
}

// The titles hold a slash, the parent folder, a backslash and a control character. Each must raise
// ConversionError, not be altered to fit.
TEST_F(ConversionTest, ATitleThatCannotNameAFileStopsTheConversionBeforeItIsWritten) {
  for (const std::string title : {"a/b", "..", "x\\y", "t\x01"}) {
    TestRoot root;
    EarlierEdition old(root);
    old.Write("apps.ini", "[Apps]\r\nTotalApps=1\r\n[App1]\r\nTitle=" + title +
                              "\r\nName=" + old.Program("p.exe") + "\r\n");
    old.Write("kids.ini", "[Kids]\r\nTotalKids=1\r\n[Jv1]\r\nFirstName=Zoe\r\n");
    RecordingView view;
    EXPECT_THROW(AppsAndKidsConverter(view).ConvertAppsAndKids(old.Folder().string()),
                 ConversionError)
        << title;
    // The child is valid, so her missing folder shows that a bad program title stops the
    // children's part too.
    EXPECT_FALSE(fs::exists(old.Children() / "Zoe_"));
    // The base list folder may have been made before the error, but nothing may be in it.
    EXPECT_TRUE(!fs::exists(old.BaseList()) || fs::is_empty(old.BaseList()));
  }
}

// The oldest form keeps Executable and Path apart; preparing joins them into Name and moves what
// follows the program into Arguments. With prog.exe /x, the Name ends in \prog.exe and Arguments
// is /x.
TEST_F(ConversionTest, TheOldestFormIsPreparedInPlace) {
  const std::string path = Win(old_.Programs());
  old_.Program("prog.exe");
  old_.Program("ab.exe");
  old_.Write("joyvale.ini",
             "[Apps]\r\nTotalApps=3\r\n"
             "[App1]\r\nTitle=\"Prog\"\r\nExecutable=prog.exe /x\r\nPath=" +
                 path +
                 "\r\n"
                 "[App2]\r\nTitle=Ab\r\nExecutable=\"ab.exe\"\r\nPath=" +
                 path +
                 "\r\nArguments=/old\r\n"
                 "[App3]\r\nTitle=Short\r\nExecutable=a b\r\nPath=C:\\\r\n"
                 "[Kids]\r\nTotalKids=1\r\n[Jv1]\r\nFirstName=\"Zoe\"\r\n");
  ASSERT_TRUE(AppsAndKidsConverter::PrepareOldAppList((old_.Folder() / "joyvale.ini").string()));
  auto ini = LegacyIni::Load((old_.Folder() / "joyvale.ini").string());
  EXPECT_EQ(ini->Get("App1", "Name"), path + "\\prog.exe");
  EXPECT_EQ(ini->Get("App1", "Arguments"), "/x");
  EXPECT_EQ(ini->Get("App2", "Name"), path + "\\ab.exe");
  // The old /old is replaced by an empty value: the arguments come from Executable, which has none
  // here.
  EXPECT_EQ(ini->Get("App2", "Arguments"), "");
  // The value "a b" stays whole despite its space. The path already ends in a backslash and one
  // more is put in when joining, so the stored text has two.
  EXPECT_EQ(ini->Get("App3", "Name"), "C:\\\\a b");
  // Quotes must be gone from the whole file, the child's first name included, not just from the
  // program keys.
  EXPECT_EQ(ReadFile(old_.Folder() / "joyvale.ini").find('"'), std::string::npos);
  // Converts the file after it has been prepared, so the conversion has to accept that form as
  // well.
  Convert();
  EXPECT_TRUE(fs::exists(old_.BaseList() / "Prog.Encre"));
  EXPECT_TRUE(fs::exists(old_.Children() / "Zoe_" / "kid.ini"));
}

// Accented letters and hyphens are allowed; each of the ten characters in the loop makes a name
// invalid by itself.
TEST(KidNameTest, InvalidCharactersAreReplaced) {
  EXPECT_TRUE(AppsAndKidsConverter::IsValidKidName("Léa-Marie"));
  for (const char c : std::string("\"%*/:<>?\\|")) {
    EXPECT_FALSE(AppsAndKidsConverter::IsValidKidName(std::string("a") + c)) << c;
  }
  // Each bad character is replaced by one "^", also at the end, so the length stays the same.
  EXPECT_EQ(AppsAndKidsConverter::ReplaceInvalidChars("a:b/c?", '^'), "a^b^c^");
}

}  // namespace
}  // namespace jv::maint
