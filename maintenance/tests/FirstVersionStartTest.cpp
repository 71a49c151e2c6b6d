// The first-version converter's start: the target folder, where the first version is found,
// the start-up options, the helpers on its files and the flow through its dialogs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "ConverterFiles.h"
#include "DeskProgramLocator.h"
#include "FirstVersionFixture.h"
#include "FirstVersionFlow.h"
#include "LegacyIni.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using namespace test;

std::string Get(const fs::path& file, const std::string& section, const std::string& key) {
  const auto ini = LegacyIni::Load(file.string());
  return ini ? ini->Get(section, key, "<none>") : "<unreadable>";
}

TEST(FirstVersionStartTest, TargetFolderIsAnExistingAbsoluteFolder) {
  TestRoot root;
  const std::string folder = (root.root() / "New").string();
  fs::create_directories(folder);
  // Text after the folder is limited to separators in the accepted cases. The empty line, the bare
  // root, a relative name and a folder that does not exist must each give no target rather than a
  // guess.
  const struct {
    std::string commandLine;
    std::optional<std::string> target;
  } cases[] = {
      {folder, folder + "/"},
      {folder + "\\\\/", folder + "/"},  // every trailing separator goes, one is added
      {folder + "//", folder + "/"},
      {"", std::nullopt},  // was the root of the drive
      {"/", std::nullopt},
      {"New", std::nullopt},
      {folder + "/Missing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TargetFolderOf(c.commandLine), c.target) << c.commandLine;
}

// The path is rewritten in place: backslashes become slashes, each component takes its spelling on
// the disk, and a closing separator stays only if it was given. When a component is missing, the
// result is false and the text is as it was.
TEST(FirstVersionStartTest, MakeShortPathFindsEachComponentIgnoringCase) {
  TestRoot root;
  const std::string base = root.base().string();
  fs::create_directories(root.base() / "Program Files" / "Games");
  fs::create_directories(root.base() / "Docs");
  // With Docs and DOCS side by side, a search that only ignores case could return either, so both
  // spellings are asked for below. This needs a file system that tells case apart.
  fs::create_directories(root.base() / "DOCS");  // an exact match wins
  const struct {
    std::string path;
    bool found;
    std::string result;
  } cases[] = {
      {base + "/PROGRAM FILES/games/", true, base + "/Program Files/Games/"},
      {base + "/Program Files/GAMES", true, base + "/Program Files/Games"},
      {base + "/DOCS", true, base + "/DOCS"},
      {base + "/Docs/", true, base + "/Docs/"},
      {base + "\\Program Files\\Games\\", true, base + "/Program Files/Games/"},
      {base + "/Program Files/Chess/", false, base + "/Program Files/Chess/"},
      {"Program Files", false, "Program Files"},
  };
  for (const auto& c : cases) {
    // MakeShortPath changes its argument, and the case is const, so it works on a copy.
    std::string path = c.path;
    EXPECT_EQ(MakeShortPath(path), c.found) << c.path;
    EXPECT_EQ(path, c.result) << c.path;
  }
}

// The first version's desk programs of the locate steps, and the step that must win.
class LocateTest : public ::testing::Test {
 protected:
  // Returns the path in the spelling used on the disk, which is what the locator must report even
  // when the file naming it uses another case.
  std::string Program(const fs::path& folder) {
    WriteFile(folder / "joyvale.exe", "MZ");
    return (folder / "joyvale.exe").string();
  }
  void Swap(const std::string& bytes) { WriteFile(root_.root() / "joyvale.swp", bytes); }
  void Shell(const std::string& shell) {
    WriteFile(root_.root() / "Windows" / "system.ini", "[boot]\r\nshell=" + shell + "\r\n");
  }
  void Group(const std::string& bytes) {
    WriteFile(root_.root() / "Windows" / "joyvale.grp", bytes);
  }

  TestRoot root_;
  // Folders named in the swap and group files lie here, because a digit in a test root's path
  // would cut their runs short.
  LetterFolder letters_;
};

// The steps are set up from the last one tried to the first: group file, joywin folder, shell
// line, swap file. Nothing set up earlier is removed, so each new answer also proves that its step
// goes before those already there. Reordering the blocks would lose that proof.
TEST_F(LocateTest, EachStepFindsTheProgramInItsOrder) {
  root_.set("PATH", "/nowhere");
  EXPECT_EQ(LocateDeskProgram(), std::nullopt);

  // Digits end a path run, so the group file's and the swap file's folders are all letters.
  const fs::path grouped = letters_.path() / "grp";
  // The length is given because the literal holds zero bytes: 12 characters of /JOYVALE.EXE, a
  // zero, an x and a zero make 15. Without it the string would end at the first zero, and the run
  // would not be followed by other bytes as intended.
  Group(std::string("PMCC\x01\x02") + grouped.string() + std::string("/JOYVALE.EXE\0x\0", 15));
  EXPECT_EQ(LocateDeskProgram(), std::nullopt);  // it does not exist, PATH has none
  const std::string viaGroup = Program(grouped);
  EXPECT_EQ(LocateDeskProgram(), viaGroup);

  const std::string oldFolder = Program(root_.root() / "joywin");
  EXPECT_EQ(LocateDeskProgram(), oldFolder);

  const std::string shell = Program(root_.base() / "Old");
  Shell(root_.base().string() + "/OLD/Joyvale.EXE");
  EXPECT_EQ(LocateDeskProgram(), shell);  // found ignoring case, as it lies on the disk

  const fs::path swapped = letters_.path() / "swap";
  const std::string viaSwap = Program(swapped);
  // The swap file names only the folder, and the locator adds the program's name. The two zero
  // bytes end the run, and "rest" must not become part of it.
  Swap(swapped.string() + std::string("\0\0rest", 6));
  EXPECT_EQ(LocateDeskProgram(), viaSwap);
}

TEST_F(LocateTest, ShellWithoutAFolderAndUnopenableGroupRunsSearchThePath) {
  const std::string onPath = Program(root_.base() / "bin");
  // The search must go on past a folder that does not exist and past the empty entry between the
  // two colons.
  root_.set("PATH", "/nowhere::" + (root_.base() / "bin").string());
  Shell("joyvale.exe");
  EXPECT_EQ(LocateDeskProgram(), onPath);

  Shell("explorer.exe");
  EXPECT_EQ(LocateDeskProgram(), std::nullopt);  // a group file is needed to try PATH again
  // The group file names the program in a folder that is gone, so the run cannot be used, but
  // finding it is enough to have PATH searched.
  Group("x c:/gone/joyvale.exe y");
  EXPECT_EQ(LocateDeskProgram(), onPath);
  Group("x c:/joyvale/readme.txt y");  // no run ends in the program
  EXPECT_EQ(LocateDeskProgram(), onPath);
  // The program is still on PATH here. It is not found because the group file does not mention the
  // desk at all, unlike the two before.
  Group("nothing of it here");
  EXPECT_EQ(LocateDeskProgram(), std::nullopt);
}

TEST_F(LocateTest, TheSwapFileRunEndsAtABlankOrADigit) {
  root_.set("PATH", "/nowhere");
  const std::string old = Program(letters_.path() / "OLD");
  // The blank cuts the run to .../OLD, which holds the program.
  Swap(letters_.path().string() + "/OLD DESK/");
  EXPECT_EQ(LocateDeskProgram(), old);
  // A slash does not end a run, so the folder read is .../OLD/DESK. It does not exist, and its
  // parent OLD is not tried instead.
  Swap(letters_.path().string() + "/OLD/DESK/");
  EXPECT_EQ(LocateDeskProgram(), std::nullopt);
  // The run ends before the 2 and keeps its closing slash, yet the reported path must have a
  // single separator before the program's name.
  Swap(letters_.path().string() + "/OLD/2");
  EXPECT_EQ(LocateDeskProgram(), old);
}

// A data root with win.ini and system.ini that name an earlier desk and other programs, and
// the new installation's folder.
struct OptionsSetUp {
  OptionsSetUp() {
    fs::create_directories(root.root() / "JVC");
    // The earlier desk stands twice in the run line, once with a drive, backslashes and an
    // extension and once without. Both must go, and the double blank must close up, leaving "a.exe
    // b.exe".
    WriteFile(Windows() / "win.ini",
              "[windows]\r\nload=\r\nrun=a.exe c:\\old\\JOYVALE.EXE  b.exe /x/Joyvale\r\n");
    WriteFile(Windows() / "system.ini", "[boot]\r\nshell=progman.exe\r\n");
  }
  fs::path Windows() const { return root.root() / "Windows"; }
  std::string Target() const { return (root.root() / "JVC").string() + "/"; }
  fs::path Settings() const { return root.root() / "JVC" / "joyvale.ini"; }

  TestRoot root;
};

TEST(StartupOptionsTest, EachOptionSetsTheRunLineTheShellAndTheSettings) {
  const struct {
    int option;
    std::string run;  // "<desk>" stands for the new desk program
    std::string shell, savedShell;
  } cases[] = {
      {StartupOptions::kWithWindows, "a.exe b.exe <desk>", "progman.exe", "<none>"},
      {StartupOptions::kAsShell, "a.exe b.exe", "<desk>", "progman.exe"},
      {StartupOptions::kByHand, "a.exe b.exe", "progman.exe", "<none>"},
  };
  for (const auto& c : cases) {
    OptionsSetUp setUp;
    // The target folder differs for each case's own root, so the table holds a placeholder that is
    // filled in here, once the root exists. The 6 is the length of "<desk>".
    const auto desk = [&](std::string text) {
      const size_t at = text.find("<desk>");
      return at == std::string::npos ? text : text.replace(at, 6, setUp.Target() + "Joyvale");
    };
    StartupOptions options(setUp.Target());
    EXPECT_EQ(options.CurrentShell(), "progman.exe");
    EXPECT_EQ(options.Apply(c.option), std::nullopt);
    EXPECT_EQ(Get(setUp.Windows() / "win.ini", "windows", "run"), desk(c.run)) << c.option;
    EXPECT_EQ(Get(setUp.Windows() / "system.ini", "boot", "shell"), desk(c.shell)) << c.option;
    EXPECT_EQ(Get(setUp.Settings(), "Joyvale", "StartupOptions"), std::to_string(c.option));
    EXPECT_EQ(Get(setUp.Settings(), "Joyvale", "shell"), c.savedShell);
    // The mask leaves the set-id and sticky bits out of the comparison. The settings must be
    // readable and writable by the owner and by nobody else.
    EXPECT_EQ(fs::status(setUp.Settings()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST(StartupOptionsTest, AMissingTargetIsToldAndTheOptionNotKept) {
  for (const int option : {StartupOptions::kWithWindows, StartupOptions::kAsShell}) {
    OptionsSetUp setUp;
    // It is the missing folder that makes Apply refuse: the test above succeeds with a JVC folder
    // that holds no Joyvale.
    const std::string missing = (setUp.root.root() / "Gone").string() + "/";
    StartupOptions options(missing);
    const auto message = options.Apply(option);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Could not find \"" + missing + "Joyvale\".\n Joyvale was not set to run " +
                            (option == 0 ? "at Windows Startup." : "as Windows Shell."));
    // The earlier desk's entries leave the run line even though the new desk could not be set,
    // while the shell line stays untouched.
    EXPECT_EQ(Get(setUp.Windows() / "win.ini", "windows", "run"), "a.exe b.exe");
    EXPECT_EQ(Get(setUp.Windows() / "system.ini", "boot", "shell"), "progman.exe");
    EXPECT_TRUE(options.Recorded().empty());
  }
}

TEST(StartupOptionsTest, TheShellTextNamesTheCurrentShell) {
  OptionsSetUp setUp;
  // With no shell line to read, the text falls back to Explorer.exe.
  fs::remove(setUp.Windows() / "system.ini");
  StartupOptions options(setUp.Target());
  EXPECT_EQ(options.ShellReplacementText(),
            "Joyvale replaces Explorer.exe as the Windows shell.  You cannot use Explorer.exe "
            "unless you add it to Joyvale as an application.");
}

TEST(FirstVersionFilesTest, RemoveFolderTreeLeavesDotEntriesAndTheirFolders) {
  TestRoot root;
  const fs::path tree = root.root() / "Ad1";
  WriteFile(tree / "Program.inf", "p");
  WriteFile(tree / "Jv1" / "email.inf", "e");
  WriteFile(tree / "Jv2" / ".keep", "k");
  WriteFile(tree / ".cache" / "inner" / "x", "x");
  // Deleting email.inf needs write permission on its folder, so for an ordinary user Jv1 can go
  // only if RemoveFolderTree gives that permission back first. Run as root, the test does not show
  // this.
  fs::permissions(tree / "Jv1", fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> told;
  RemoveFolderTree(tree.string() + "/", [&](const std::string& text) { told.push_back(text); });
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(fs::exists(tree / "Program.inf"));
  EXPECT_FALSE(fs::exists(tree / "Jv1"));
  EXPECT_TRUE(fs::exists(tree / "Jv2" / ".keep"));
  // A folder whose name starts with a dot is not entered, so even the plainly named x inside it
  // stays.
  EXPECT_TRUE(fs::exists(tree / ".cache" / "inner" / "x"));

  fs::remove(tree / "Jv2" / ".keep");
  fs::remove_all(tree / ".cache");
  // Without dot entries the tree goes whole, its top folder included, and the path works without a
  // closing slash as well.
  RemoveFolderTree(tree.string(), [&](const std::string& text) { told.push_back(text); });
  EXPECT_FALSE(fs::exists(tree));
}

TEST(FirstVersionFilesTest, BackupFileTakesTheFirstFreeNumberAndNeverReplaces) {
  TestRoot root;
  // The dot in the folder's name matters for Kidnames below: an extension sought in the whole path
  // would be cut at ".old" and give Ad1.1 instead of Ad1.old/Kidnames.1.
  const fs::path ad1 = root.root() / "Ad1.old";
  WriteFile(ad1 / "Program.inf", "first");
  ASSERT_TRUE(BackupFile((ad1 / "Program.inf").string(), true));
  EXPECT_EQ(ReadFile(ad1 / "Program.1"), "first");
  EXPECT_FALSE(fs::exists(ad1 / "Program.inf"));
  WriteFile(ad1 / "Program.inf", "second");
  ASSERT_TRUE(BackupFile((ad1 / "Program.inf").string(), true));
  EXPECT_EQ(ReadFile(ad1 / "Program.1"), "first");
  EXPECT_EQ(ReadFile(ad1 / "Program.2"), "second");

  // The extension is looked for in the last component only.
  WriteFile(ad1 / "Kidnames", "names");
  ASSERT_TRUE(BackupFile((ad1 / "Kidnames").string(), true));
  EXPECT_EQ(ReadFile(ad1 / "Kidnames.1"), "names");

  // Kept under its name too, once only.
  WriteFile(ad1 / "email.inf", "mail");
  WriteFile(ad1 / "email.1", "someone else's");
  ASSERT_TRUE(BackupFile((ad1 / "email.inf").string(), false));
  // The second call must see that email.2 already is this file and add no email.3.
  ASSERT_TRUE(BackupFile((ad1 / "email.inf").string(), false));
  EXPECT_EQ(ReadFile(ad1 / "email.1"), "someone else's");
  // The backup is the same file under a second name, not a copy. Code that later changes email.inf
  // must put a new file in its place, since writing into it would change the backup too.
  EXPECT_TRUE(fs::equivalent(ad1 / "email.inf", ad1 / "email.2"));
  EXPECT_FALSE(fs::exists(ad1 / "email.3"));

  // With 1 to 999 all taken, the backup fails and the file must stay where it was, under its own
  // name.
  for (int n = 1; n <= 999; ++n) WriteFile(ad1 / ("full." + std::to_string(n)), "");
  WriteFile(ad1 / "full.inf", "stays");
  EXPECT_FALSE(BackupFile((ad1 / "full.inf").string(), true));
  EXPECT_EQ(ReadFile(ad1 / "full.inf"), "stays");
}

// A first version at `folder` that the shell line of system.ini names.
void InstallFirstVersion(const OptionsSetUp& setUp, const fs::path& folder) {
  WriteFile(folder / "joyvale.exe", "MZ");
  WriteFile(setUp.Windows() / "system.ini",
            "[boot]\r\nshell=" + (folder / "joyvale.exe").string() + "\r\n");
}

TEST(FirstVersionFlowTest, WithoutAFirstVersionOnlyTheOptionsApply) {
  OptionsSetUp setUp;
  // Keeps a joyvale.exe on the machine running the test from being found.
  setUp.root.set("PATH", "/nowhere");
  ScriptedDialogs dialogs;
  RunFirstVersionConverter(setUp.Target(), dialogs);
  EXPECT_EQ(dialogs.optionsShown, 1);
  EXPECT_EQ(dialogs.foundCopyShown, 0);
  EXPECT_EQ(Get(setUp.Settings(), "Joyvale", "StartupOptions"), "2");

  // A target that is refused ends the run before the options are shown, with one message quoting
  // the argument as given.
  ScriptedDialogs noFolder;
  RunFirstVersionConverter("", noFolder);
  EXPECT_EQ(noFolder.optionsShown, 0);
  ASSERT_EQ(noFolder.told.size(), 1u);
  EXPECT_TRUE(noFolder.told[0].starts_with("Could not find the folder \"\""));
}

TEST(FirstVersionFlowTest, ConvertingIntoAnotherFolderAsksBeforeItsDataGoes) {
  for (const bool answer : {false, true}) {
    OptionsSetUp setUp;
    InstallFirstVersion(setUp, setUp.root.base() / "Old");
    // The data folder is spelled AD1 here, so the existing data has to be noticed and removed
    // whatever its case.
    WriteFile(setUp.root.root() / "JVC" / "AD1" / "Program.inf", "new data");
    WriteFile(setUp.Settings(), "[Apps]\r\nTotalApps=4\r\n");
    ScriptedDialogs dialogs;
    dialogs.option = StartupOptions::kAsShell;
    dialogs.answer = answer;
    RunFirstVersionConverter(setUp.Target() + "/", dialogs);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0],
              "Adding existing Kids and Applications will destroy any existing Joyvale "
              "information.\nDo you want to proceed?");
    EXPECT_EQ(dialogs.conversions, answer ? 1 : 0);
    EXPECT_EQ(fs::exists(setUp.root.root() / "JVC" / "AD1" / "Program.inf"), !answer);
    // The options written before the deletion are written again after it.
    EXPECT_EQ(Get(setUp.Settings(), "Apps", "TotalApps"), answer ? "<none>" : "4");
    EXPECT_EQ(Get(setUp.Settings(), "Joyvale", "StartupOptions"), "1");
    // By the time the options are written again, system.ini already names the new desk as the
    // shell. The saved shell must therefore be the one read at the start, or the old desk's path
    // would be lost.
    EXPECT_EQ(Get(setUp.Settings(), "Joyvale", "shell"),
              (setUp.root.base() / "Old" / "joyvale.exe").string());
  }
}

TEST(FirstVersionFlowTest, InPlaceOrRefusedConversionsAskNothing) {
  {
    OptionsSetUp setUp;
    // The first version lies in the target folder itself, so deleting the existing data would
    // destroy what is to be converted. That is why no question may come up.
    InstallFirstVersion(setUp, setUp.root.root() / "JVC");
    WriteFile(setUp.root.root() / "JVC" / "Ad1" / "Program.inf", "old data");
    ScriptedDialogs dialogs;
    RunFirstVersionConverter(setUp.Target(), dialogs);
    EXPECT_TRUE(dialogs.asked.empty());
    // Only the call is counted. Program.inf holds no real list here, so the outcome of the
    // conversion is not checked.
    EXPECT_EQ(dialogs.conversions, 1);
  }
  {
    OptionsSetUp setUp;
    InstallFirstVersion(setUp, setUp.root.base() / "Old");
    ScriptedDialogs dialogs;
    // A choice of 1 declines the copy that was found, while the script's default of 0 converts it.
    dialogs.choice = 1;
    RunFirstVersionConverter(setUp.Target(), dialogs);
    EXPECT_EQ(dialogs.foundCopyShown, 1);
    EXPECT_EQ(dialogs.conversions, 0);
  }
}

}  // namespace
}  // namespace jv::maint
