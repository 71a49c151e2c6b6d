// The first version's programs and children converted into a new installation: the settings
// file, each child's files as the accessories' stores and the desk read them, conversion in
// place with its backups, and the upgrade converter reading the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "AppsAndKidsConverter.h"
#include "ConversionFixture.h"
#include "FirstVersionFixture.h"
#include "LegacyIni.h"
#include "MailStore.h"
#include "StartupOptions.h"
#include "VMailStore.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

// Keeps what the conversion reports, in order and in two separate lists. A test can compare each
// list exactly, but not how status texts and names were interleaved.
struct NoStatus : ConversionStatus {
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }
  void SetNameText(const std::string& text) override { names.push_back(text); }
  std::vector<std::string> statuses, names;
};

// A first version in <base>/Old converted into the new installation <root>/JVC.
class FirstVersionConversionTest : public ::testing::Test {
 protected:
  FirstVersionConversionTest() { fs::create_directories(target_); }

  bool Convert(const fs::path& source, bool sameFolder) {
    // Both folders are handed over with a final slash, and the settings path is asked for in the
    // same form.
    FirstVersionConversion conversion(source.string() + "/", target_.string() + "/", sameFolder);
    return conversion.ConvertProgramList(status_);
  }
  std::string Setting(const std::string& section, const std::string& key) const {
    // The two markers keep three outcomes apart: a settings file that cannot be loaded, a key that
    // is absent, and a key that is present but empty. Several tests expect an empty value and
    // would otherwise pass on a missing key.
    const auto ini = LegacyIni::Load(SettingsFilePath(target_.string() + "/"));
    return ini ? ini->Get(section, key, "<none>") : "<unreadable>";
  }

  // The order of these members matters, since they are initialised from top to bottom: the target
  // and old paths are derived from the root, and the install is built on the old path.
  TestRoot root_;
  fs::path target_ = root_.root() / "JVC";
  fs::path old_ = root_.base() / "Old";
  FirstVersionInstall install_{old_, root_.base() / "Programs"};
  NoStatus status_;
};

TEST_F(FirstVersionConversionTest, ProgramsAndChildrenGoIntoTheSettingsFile) {
  install_.WriteStandard();
  ASSERT_TRUE(Convert(old_, false));
  const std::string programs = install_.Programs();
  const std::string newData = target_.string() + "/Ad1/";
  // Sections are numbered without gaps although the totals are not: the list has four places, one
  // of them empty, so TotalApps is 4 while App4 does not exist. An exclusion therefore changes
  // number on the way, and position 3 becomes App2. An accessory's new value depends on its place
  // as well as on its old number: 1071 becomes 10 at place 1 but 18 at place 5, and 1067 becomes 2
  // at place 2 but 34 at place 6.
  const struct {
    const char* section;
    const char* key;
    std::string value;
  } expected[] = {
      {"Apps", "TotalApps", "4"},  // the empty place counts
      {"App1", "Title", "Paint"},
      {"App1", "Executable", "paint.exe"},
      {"App1", "Path", programs},
      {"App1", "CollectDocs", "1"},
      {"App1", "DosMode", "0"},
      {"App1", "IconID", "5"},                      // 1815
      {"App1", "IconPath", newData + "paint.bmp"},  // its picture went along
      {"App1", "Order", "1"},
      {"App1", "VolumeName", ""},
      {"App2", "Title", "Chess"},
      {"App2", "IconID", "2"},
      {"App2", "IconPath", ""},
      {"App2", "Order", "2"},
      {"App3", "Title", "Atlas du monde"},
      {"App3", "IconPath", programs + "atlas.ico"},  // outside Ad1: kept
      {"App4", "Title", "<none>"},
      {"Kids", "TotalKids", "3"},
      {"Jv1", "FirstName", "Ana"},
      {"Jv1", "LastName", "Lefèvre"},
      {"Jv1", "Password", "********"},  // not the password: only that one was set
      {"Jv1", "PasswordEnabled", "1"},
      {"Jv1", "ScanSpeed", "3"},
      {"Jv1", "IconID", "5"},                        // 1705
      {"Jv1", "IconPath", newData + "Jv1/ANA.BMP"},  // the name the first version gave
      {"Jv1", "IsDefaultGreeting", "1"},
      {"Jv1", "IsPrintingAllowed", "1"},
      {"Jv1", "Desk", "11000"},
      {"Jv1", "Accessory0", "1"},   // 1066
      {"Jv1", "Accessory1", "10"},  // 1071 at 1
      {"Jv1", "Accessory2", "2"},   // 1067
      {"Jv1", "Accessory3", "0"},   // 1069
      {"Jv1", "Accessory4", "2"},   // 1070
      {"Jv1", "Accessory5", "18"},  // 1071 at 5
      {"Jv1", "Accessory6", "34"},  // 1067 at 6
      {"Jv1", "Accessory7", "6"},   // 1068
      {"Jv1", "Accessory8", "0"},   // unknown
      {"Jv1", "AccessoryPath1", "JVEmail.dll"},
      {"Jv1", "AccessoryPath8", ""},          // the path list lengthened
      {"Jv1", "ExcludedApps", "App1-App2-"},  // positions 1 and 3: Paint and Chess
      {"Jv1", "NoteText", "Ma note à moi"},
      {"Jv1", "NoteFont", "8105"},
      {"Jv1", "NoteBorder", "2"},
      {"Jv2", "FirstName", "Ben"},
      {"Jv2", "Password", ""},
      {"Jv2", "IconID", "1699"},
      {"Jv2", "IconPath", ""},
      {"Jv2", "Desk", "16000"},
      {"Jv2", "ExcludedApps", ""},
      {"Jv2", "NoteText", ""},  // no notepad.inf
      {"Jv2", "NoteFont", "8101"},
      {"Jv2", "NoteBorder", "0"},
      {"Jv3", "FirstName", "<none>"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(Setting(e.section, e.key), e.value) << e.section << " " << e.key;
  }
  EXPECT_EQ(ReadFile(target_ / "Ad1" / "paint.bmp"), "BM paint");
  EXPECT_EQ(ReadFile(target_ / "Ad1" / "Jv1" / "ANA.BMP"), "BM ana");
  // The mask keeps all nine access bits and the comparison is exact, so any right for the group or
  // for others fails the test.
  EXPECT_EQ(fs::status(target_ / "joyvale.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The settings file is the earlier edition's: Windows-1252 with CR LF.
  EXPECT_NE(ReadFile(target_ / "joyvale.ini").find("LastName=Lef\xE8vre\r\n"), std::string::npos);
  EXPECT_EQ(status_.statuses, (std::vector<std::string>{"Loading Kid Information...",
                                                        "Transferring Kid Information..."}));
  // Programs are announced by file name and children by full name. The empty place in the program
  // list announces nothing, hence three programs out of four places.
  EXPECT_EQ(status_.names, (std::vector<std::string>{"paint.exe", "chess.exe", "atlas.exe",
                                                     "Ana Lefèvre", "Ben Lefèvre"}));
  // Converting into another folder leaves the first version as it was.
  EXPECT_TRUE(fs::exists(old_ / "Ad1" / "Program.inf"));
  EXPECT_FALSE(fs::exists(old_ / "Ad1" / "Program.1"));
}

// Kid.INF is outside input: its picture path is followed only into the first version's own
// folder tree, to a regular file of a picture's size; the copy is the family's alone.
TEST_F(FirstVersionConversionTest, AChildsPictureComesOnlyFromTheFirstVersionsOwnFiles) {
  using firstversion::CKid;
  fs::create_directories(old_ / "Ad1");
  WriteFile(old_ / "photo.bmp", "BM photo");
  WriteFile(root_.base() / "secret.txt", "not a picture");
  fs::create_symlink(root_.base() / "secret.txt", old_ / "lien.bmp");
  // Nobody writes to this FIFO, so an ordinary open for reading would wait for good. If the
  // conversion tried one, the test would hang instead of failing.
  ASSERT_EQ(::mkfifo((old_ / "fifo.bmp").c_str(), 0600), 0);
  WriteFile(old_ / "huge.bmp", "");
  // Gives the file a length of 64 * 1048576 = 67108864 bytes without the test having to write
  // them.
  fs::resize_file(old_ / "huge.bmp", size_t(64) << 20);
  const std::string outside = (root_.base() / "secret.txt").string();
  // The first row asks for PHOTO.BMP while the file is photo.bmp: the source is found ignoring
  // case, and the copy takes the spelling given in Kid.INF. In the other rows the child is still
  // converted, only without a picture.
  const struct {
    const char* what;
    std::string picture;
    std::string copied;  // the copy's name in Jv1, empty: none
  } cases[] = {
      {"its own picture", old_.string() + "/PHOTO.BMP", "PHOTO.BMP"},
      {"a file outside its tree", outside, ""},
      {"a link out of its tree", old_.string() + "/lien.bmp", ""},
      {"/dev/zero", "/dev/zero", ""},
      {"a FIFO", old_.string() + "/fifo.bmp", ""},
      {"a file too large", old_.string() + "/huge.bmp", ""},
      {"a folder above it", old_.string() + "/..", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the copy made by the case before, so the folder listing shows this case alone. The
    // settings file lies beside Ad1 and is not cleared, so the second case also shows that an
    // empty IconPath replaces the path the first one stored.
    fs::remove_all(target_ / "Ad1");
    CKid kid;
    kid.firstName = "Ana";
    kid.pictureFile = c.picture;
    install_.Write("Kid.INF", firstversion::writer::WriteKidList({&kid}));
    ASSERT_TRUE(Convert(old_, false));
    const fs::path child = target_ / "Ad1" / "Jv1";
    std::vector<std::string> files;
    // Listing the whole folder also catches a partial copy or one under an unexpected name. The
    // child's folder has to exist even without a picture, because the iterator throws on a missing
    // one.
    for (const auto& entry : fs::directory_iterator(child)) {
      files.push_back(entry.path().filename().string());
    }
    if (c.copied.empty()) {
      // The message is evaluated only when the expectation fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(files.empty()) << files.front();
      EXPECT_EQ(Setting("Jv1", "IconPath"), "");
    } else {
      ASSERT_EQ(files, std::vector<std::string>{c.copied});
      EXPECT_EQ(ReadFile(child / c.copied), "BM photo");
      EXPECT_EQ(fs::status(child / c.copied).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(Setting("Jv1", "IconPath"), (child / c.copied).string());
    }
  }
}

TEST_F(FirstVersionConversionTest, ExclusionBitsNameTheSectionsOfPresentPrograms) {
  using firstversion::CApp;
  using firstversion::CKid;
  const CApp app = FirstVersionInstall::Program("P", "p.exe", "/p/", 0, "");
  std::vector<const CApp*> many(257, &app);
  // Bits count from the lowest bit of the first byte, and bit 0 is position 1. So 0x05 has bits 0
  // and 2 set and names positions 1 and 3. With position 2 empty, the program at position 3 is the
  // second one present and has section App2. 0x02 names only the empty position and excludes
  // nothing.
  const struct {
    std::vector<const CApp*> programs;
    std::vector<uint8_t> bits;
    std::string excluded;
  } cases[] = {
      {{&app, &app, &app}, {0x05}, "App1-App3-"},
      {{&app, nullptr, &app}, {0x05}, "App1-App2-"},  // the empty place has no section
      {{&app, nullptr, &app}, {0x02}, ""},
      {{&app}, {0x05}, "App1-"},  // bits beyond the list name nothing
      {many, std::vector<uint8_t>(33, 0), ""},
  };
  for (auto c : cases) {
    // A root of its own for each case keeps settings and children of the case before out of the
    // result.
    TestRoot root;
    const fs::path old = root.base() / "Old";
    fs::create_directories(root.root() / "JVC");
    FirstVersionInstall install(old, root.base());
    CKid kid;
    kid.firstName = "Ana";
    kid.exclusions = c.bits;
    // Byte 32, bit 0 is position 32 * 8 + 1 = 257, the last of the 257 programs in this list. The
    // program is present, yet the expected exclusion list is empty: only the first 32 bytes,
    // positions 1 to 256, count.
    if (c.programs.size() == 257) kid.exclusions[32] = 0x01;  // position 257: past 32 bytes
    install.Write("Program.inf", firstversion::writer::WriteProgramList(c.programs));
    install.Write("Kid.INF", firstversion::writer::WriteKidList({&kid}));
    FirstVersionConversion conversion(old.string() + "/", (root.root() / "JVC").string() + "/",
                                      false);
    NoStatus status;
    ASSERT_TRUE(conversion.ConvertProgramList(status));
    const auto ini = LegacyIni::Load((root.root() / "JVC" / "joyvale.ini").string());
    EXPECT_EQ(ini->Get("Jv1", "ExcludedApps"), c.excluded) << c.excluded;
  }
}

TEST_F(FirstVersionConversionTest, ChildFilesReadAsTheAccessoriesAndTheDeskReadThem) {
  install_.WriteStandard();
  ASSERT_TRUE(Convert(old_, false));
  const fs::path child = target_ / "Ad1" / "Jv1";

  const auto mail = mail::DecodeMailStore(ReadFile(child / "email.inf"));
  ASSERT_TRUE(mail);
  ASSERT_EQ(mail->size(), 2);
  EXPECT_EQ((*mail)[0].sender, "Jv2");
  EXPECT_EQ((*mail)[0].firstName, "Ben");
  EXPECT_EQ((*mail)[0].lastName, QString::fromUtf8("Lefèvre"));
  EXPECT_EQ((*mail)[0].text, "Salut Ana");
  EXPECT_EQ((*mail)[0].weekday, "lundi");
  EXPECT_EQ((*mail)[0].time, "10:15");
  EXPECT_EQ((*mail)[0].picture, "1799");
  EXPECT_EQ((*mail)[1].sender, "Jv9");  // nobody: the key stays, no names
  EXPECT_EQ((*mail)[1].firstName, "");

  const auto voice = vmail::DecodeVMailStore(ReadFile(child / "vmail.inf"));
  ASSERT_TRUE(voice);
  ASSERT_EQ(voice->size(), 3);
  EXPECT_EQ((*voice)[0].sender, "Jv2");
  EXPECT_EQ((*voice)[0].firstName, "Ben");
  EXPECT_EQ((*voice)[0].time, 100u);  // the message id, where the time goes
  EXPECT_EQ((*voice)[0].file, "MSG00100.WAV");
  EXPECT_EQ(ReadFile(child / "MSG00100.WAV"), ReadFile(old_ / "Ad1" / "VMail" / "MSG00100.WAV"));
  // A name the store would not believe is copied under one it does.
  EXPECT_EQ((*voice)[1].sender, "Jv1");
  EXPECT_EQ((*voice)[1].file, "MSG00001.WAV");
  EXPECT_EQ(ReadFile(child / "MSG00001.WAV"), ReadFile(old_ / "Ad1" / "VMail" / "hello.wav"));
  EXPECT_FALSE(fs::exists(child / "hello.wav"));
  // An id the common list lacks.
  EXPECT_EQ((*voice)[2], vmail::VMailRecord({true, "1799", "", "", "", 0, ""}));

  // The document list is compared as a whole with the encoding of the expected records, so fields
  // left unset above must come out with their default values too.
  const auto documents = firstversion::ReadArchiveFile((child / "collect.inf").string());
  ASSERT_TRUE(documents);
  std::vector<firstversion::CAppDoc> expected(2);
  expected[0].programKey = "App1";  // PAINT.EXE is Paint's, ignoring case
  expected[0].documentPath = install_.Programs() + "lettre.txt";
  expected[1].documentPath = install_.Programs() + "orphan.doc";  // no program: no key
  EXPECT_EQ(*documents, firstversion::EncodeDocumentList(expected));

  const auto rolodex = firstversion::ReadRolodex(ReadFile(old_ / "Ad1" / "Jv1" / "rolodex.inf"));
  ASSERT_TRUE(rolodex);
  // The cards are decoded and encoded again rather than copied, so the expected bytes are built
  // the same way. The calendar below is compared with the old file directly.
  EXPECT_EQ(ReadFile(child / "rolodex.inf"), firstversion::EncodeRolodex(*rolodex));
  EXPECT_EQ(ReadFile(child / "calendar.inf"), ReadFile(old_ / "Ad1" / "Jv1" / "calendar.inf"));
  // The note has no file in the new folder; its text, font and border go into the child's section
  // of the settings file.
  EXPECT_FALSE(fs::exists(child / "notepad.inf"));
  EXPECT_TRUE(fs::is_directory(target_ / "Ad1" / "Jv2"));
}

// A sound goes under a name of the child's folder that holds it already, or else the first
// free one; a file of its size but other bytes, or of another size, is kept.
TEST_F(FirstVersionConversionTest, ASoundTakesTheNameThatHoldsItOrAFreeOne) {
  install_.WriteStandard();
  const fs::path oldSound = old_ / "Ad1" / "VMail" / "hello.wav";
  const std::string sound = ReadFile(oldSound);
  const fs::path child = target_ / "Ad1" / "Jv1";
  const fs::path taken = child / "MSG00001.WAV";
  // The inner lambda captures by copy, because it runs in the loop below, long after the parameter
  // of the outer one is gone.
  const auto write = [&](std::string bytes) { return [=] { WriteFile(taken, bytes); }; };
  const auto link = [&](fs::path to) { return [=] { fs::create_symlink(to, taken); }; };
  // The same bytes let the name be used again, even when reached through a link. One byte less or
  // more, or equal length with other bytes, moves the sound on to MSG00002.WAV. A dangling link
  // counts as taken although no file can be opened through it.
  const struct {
    const char* what;
    std::function<void()> put;  // what lies under the first message name before
    const char* placed;
  } cases[] = {
      {"the same sound", write(sound), "MSG00001.WAV"},
      {"another sound of its size", write(std::string(sound.size(), 'x')), "MSG00002.WAV"},
      {"a shorter start of it", write(sound.substr(0, sound.size() - 1)), "MSG00002.WAV"},
      {"a longer file", write(sound + "x"), "MSG00002.WAV"},
      {"a link to the same sound", link(oldSound), "MSG00001.WAV"},
      {"a link that leads nowhere", link(child / "missing.wav"), "MSG00002.WAV"},
  };
  for (const auto& c : cases) {
    // Removing the tree deletes a link itself and not its target, so the old hello.wav outlives
    // the case that links to it. The child's folder is then made before put runs, since creating a
    // link needs an existing parent.
    fs::remove_all(target_);
    fs::create_directories(child);
    c.put();
    const std::string before = ReadFile(taken);
    ASSERT_TRUE(Convert(old_, false)) << c.what;
    const auto voice = vmail::DecodeVMailStore(ReadFile(child / "vmail.inf"));
    ASSERT_TRUE(voice && voice->size() == 3) << c.what;
    EXPECT_EQ((*voice)[1].file, c.placed) << c.what;
    EXPECT_EQ(ReadFile(child / c.placed), sound) << c.what;
    // symlink_status looks at the link itself; plain exists on the path would be false for the
    // dangling one even when it was left alone.
    EXPECT_TRUE(fs::exists(fs::symlink_status(taken))) << c.what;
    // For the dangling link this shows that nothing was written through it, which would have
    // created missing.wav and changed what is read.
    EXPECT_EQ(ReadFile(taken), before) << c.what;
  }
}

TEST_F(FirstVersionConversionTest, InPlaceTheFirstVersionFilesKeepBackupNames) {
  // A second install written straight into the target makes source and target the same folder; the
  // fixture's own install stays unwritten here.
  FirstVersionInstall inPlace(target_, root_.base() / "Programs");
  inPlace.WriteStandard();
  WriteFile(target_ / "JOYVALE.INI", "[Joyvale]\r\nStartupOptions=2\r\n");
  // Occupies the first backup name, so Program.inf has to move on to Program.2 while the others
  // get number 1. An existing backup is not overwritten.
  WriteFile(target_ / "Ad1" / "Program.1", "an earlier backup");
  const fs::path data = target_ / "Ad1";
  // Taken after the setup and before the conversion, because new files later appear under some of
  // the same names, such as email.inf, and the old bytes could no longer be read there.
  std::map<fs::path, std::string> before;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (entry.is_regular_file()) before[entry.path()] = ReadFile(entry.path());
  }
  ASSERT_TRUE(Convert(target_, true));

  const struct {
    const char* file;
    const char* backup;  // null: stays where it is
  } moved[] = {
      {"Program.inf", "Program.2"},
      {"Kid.INF", "Kid.1"},
      {"Kidnames.INF", "Kidnames.1"},
      {"VMail/vmail.inf", "VMail/vmail.1"},
      {"Jv1/notepad.inf", "Jv1/notepad.1"},
      {"Jv1/document.inf", "Jv1/document.1"},
      {"Jv1/email.inf", "Jv1/email.1"},
      {"Jv1/vmail.inf", "Jv1/vmail.1"},
      {"Jv1/rolodex.inf", nullptr},  // cards are written again byte for byte
      {"Jv1/calendar.inf", nullptr},
      {"VMail/hello.wav", nullptr},
      {"paint.bmp", nullptr},
  };
  for (const auto& m : moved) {
    // at() throws for a path that was not in the snapshot, so a row naming a file the setup did
    // not write fails instead of comparing empty texts.
    const std::string old = before.at(data / m.file);
    EXPECT_EQ(ReadFile(data / (m.backup ? m.backup : m.file)), old) << m.file;
  }
  EXPECT_FALSE(fs::exists(data / "Program.inf"));
  // The old mail now has a backup name and the same file name holds the new store, so decoding it
  // proves that it was replaced.
  EXPECT_TRUE(mail::DecodeMailStore(ReadFile(data / "Jv1" / "email.inf")));
  EXPECT_TRUE(vmail::DecodeVMailStore(ReadFile(data / "Jv1" / "vmail.inf")));
  // One settings file, found ignoring case, with the options kept.
  EXPECT_FALSE(fs::exists(target_ / "joyvale.ini"));
  EXPECT_EQ(Setting("Joyvale", "StartupOptions"), "2");
  EXPECT_EQ(Setting("Kids", "TotalKids"), "3");
  EXPECT_EQ(Setting("App1", "IconPath"), target_.string() + "/Ad1/paint.bmp");
}

TEST_F(FirstVersionConversionTest, TheUpgradeConverterReadsTheSettingsFileAsItsOldestForm) {
  install_.WriteStandard();
  ASSERT_TRUE(Convert(old_, false));
  // The earlier edition's folder is the new installation's, as the upgrade converter finds it.
  EarlierEdition edition(root_);
  RecordingView view;
  AppsAndKidsConverter converter(view);
  converter.ConvertAppsAndKids(target_.string());
  // All three programs must arrive, including the one stored after the empty place, although the
  // total read by this converter is one higher than the number of sections.
  for (const char* program : {"Paint", "Chess", "Atlas du monde"}) {
    EXPECT_TRUE(fs::exists(edition.BaseList() / (std::string(program) + ".Encre"))) << program;
  }
  const fs::path ana = edition.Children() / "Ana_Lefèvre";
  // The child's own file is read as UTF-8, while the settings file it came from is Windows-1252,
  // so the accents in the note show that the text was converted between the two.
  const auto kid = LegacyIni::Load((ana / "kid.ini").string(), LegacyIni::Encoding::Utf8);
  ASSERT_TRUE(kid);
  EXPECT_EQ(kid->Get("Joyvale", "NoteText"), "Ma note à moi");
  EXPECT_EQ(kid->Get("Joyvale", "NoteFont"), "8105");
  // The settings file held only the mask "********" for Ana. It must not end up as her actual
  // password, so the value is emptied and the view is told. Ben has no password and causes no
  // message.
  EXPECT_EQ(kid->Get("Joyvale", "Password"), "");
  // The exclusion text "App1-App2-" has become one entry per program in the child's folder, named
  // by title and no longer by section number.
  EXPECT_TRUE(fs::exists(ana / "Applications et sites Web exclus" / "Paint.Encre"));
  EXPECT_TRUE(fs::exists(ana / "Applications et sites Web exclus" / "Chess.Encre"));
  EXPECT_TRUE(fs::exists(edition.Children() / "Ben_Lefèvre" / "kid.ini"));
  ASSERT_EQ(view.told.size(), 1u);  // Ana's password is to be set again
  EXPECT_EQ(view.told[0],
            "A password has been detected for Ana Lefèvre\r"
            "The password will be reset, and must be re-entered");
}

}  // namespace
}  // namespace jv::maint
