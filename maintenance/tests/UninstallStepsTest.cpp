/*
 * Checks the work behind the uninstaller's window without showing it: finding the product's
 * folder, listing and naming shortcuts, copying the chosen ones to the program menus, removing
 * what the product left, and starting the uninstaller. Each test that touches files or the
 * registry makes a TestRoot first and sets up its state there. Functions that only turn one text
 * into another are checked with tables of cases. The last test runs an uninstall log, which names
 * the files and registry keys to remove.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "AutostartEntry.h"
#include "RegistryStore.h"
#include "TestRoot.h"
#include "UninstallLog.h"
#include "UninstallSteps.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

// Sorted, because a folder is read in no set order and the comparison needs one.
std::vector<std::string> Names(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(fs::path(path).filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The product root is the folder above the installed one, with a slash at the end: "/p/JVC/" gives
// "/p/", however many slashes end the value. "/JVC" would leave only the file system's root and
// "JVC/" has no folder above it, so both give nothing, as an empty value does.
TEST(UninstallStepsTest, TheProductRootComesFromTheEditionKey) {
  TestRoot root;
  // No install path has been set yet, so there is no root to find.
  EXPECT_FALSE(FindProductRoot());
  const std::string key = "Software\\Quorly\\Joyvale Surfkeep";
  struct Case {
    std::string value;
    std::optional<std::string> productRoot;
  } cases[] = {{"/p/JVC/", "/p/"}, {"/p/JVC//", "/p/"},    {"/p/JVC", "/p/"},
               {"", std::nullopt}, {"/JVC", std::nullopt}, {"JVC/", std::nullopt},
               {"/", std::nullopt}};
  for (const Case& c : cases) {
    RegistryStore::forDataRoot().setString(Hive::LocalMachine, key, "Install Path", c.value);
    EXPECT_EQ(FindProductRoot(), c.productRoot) << c.value;
  }
}

// The scan renames files on disk before it lists them. "Shortcut to " is cut out wherever it
// stands and in any case, so "My SHORTCUT TO X.LNK" becomes "My X.LNK". "Shortcut to Chess.lnk"
// keeps its name because Chess.lnk exists, and the French prefix is not touched.
TEST(UninstallStepsTest, ShortcutPrefixesGoAndOnlyLinksAreListed) {
  TestRoot root;
  const fs::path folder = root.root() / "list";
  for (const char* name : {"Shortcut to Paint.lnk", "My SHORTCUT TO X.LNK", "Shortcut to dos.pif",
                           "Chess.lnk", "Chess.ini", "Shortcut to Chess.lnk", "notes.txt",
                           "Raccourci vers Tux.Encre", "Go.ENCRE"}) {
    // Each file holds its own first name, so a file replaced by a rename would show in its
    // content.
    WriteFile(folder / name, name);
  }
  // A folder is not listed, even with a shortcut's extension.
  fs::create_directories(folder / "sub.lnk");
  const auto found = ScanShortcutFolder(folder.string() + "/");
  // The desk's own item files are listed beside shell links.
  EXPECT_EQ(Names(found),
            (std::vector<std::string>{"Chess.lnk", "Go.ENCRE", "My X.LNK", "Paint.lnk",
                                      "Raccourci vers Tux.Encre", "Shortcut to Chess.lnk"}));
  EXPECT_TRUE(fs::exists(folder / "dos.pif"));
  // The rename never replaces a file.
  EXPECT_EQ(ReadFile(folder / "Chess.lnk"), "Chess.lnk");
}

// The .pif files lose the prefix like the others but are never listed. A folder that does not
// exist also gives an empty list.
TEST(UninstallStepsTest, ABaseListOfProgramInformationFilesListsNothing) {
  TestRoot root;
  const fs::path folder = root.root() / "list";
  WriteFile(folder / "Shortcut to Dos.pif", "");
  WriteFile(folder / "Game.PIF", "");
  EXPECT_TRUE(ScanShortcutFolder(folder.string()).empty());
  EXPECT_TRUE(fs::exists(folder / "Dos.pif"));
  EXPECT_TRUE(ScanShortcutFolder((root.root() / "none").string()).empty());
}

TEST(UninstallStepsTest, TheUninstallerStartsOnlyWhenItAndTheLogExist) {
  TestRoot root;
  const std::string productRoot = root.root().string() + "/";
  const fs::path args = root.root() / "args";
  const fs::path program = root.root() / "Windows" / "IsUninst";
  WriteFile(program, "#!/bin/sh\necho \"$@\" > '" + args.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  WriteFile(root.root() / "Enfants" / "Zoe_" / "kid.ini", "");
  // Removes the children's folder even though there is no log yet.
  UninstallProduct(productRoot, [](const std::string&) {});
  EXPECT_FALSE(fs::exists(root.root() / "Enfants"));
  EXPECT_FALSE(RunUninstaller(productRoot));  // no log
  WriteFile(root.root() / "Uninst.isu", "");
  ASSERT_TRUE(RunUninstaller(productRoot));
  // The uninstaller is not waited for by the call, so this polls for up to 5 seconds (500 times 10
  // ms) until the file has content.
  for (int i = 0; i < 500 && (!fs::exists(args) || fs::file_size(args) == 0); ++i) ::usleep(10000);
  EXPECT_EQ(ReadFile(args), "-a -f" + productRoot + "Uninst.isu\n");
}

// The file name is kept whole and the start of the path fills what is left of the width. At 30,
// "\Paint.lnk" takes 10 and the dots 3, which leaves 17 for "/home/family/.loc". In the second
// case the name, its backslash and the dots already take 26, and no start is shown.
TEST(UninstallStepsTest, PathsAreShortenedForTheList) {
  struct Case {
    std::string path;
    int width;
    std::string shown;
  } cases[] = {
      {"/home/family/.local/share/joyvale/Enfants/Paint.lnk", 30,
       "/home/family/.loc...\\Paint.lnk"},
      {"/a/very/long/folder/name/here/A really long name.lnk", 30, "...\\A really long name.lnk"},
      {"C:\\Jeux\\Et\\Encore\\Des\\Jeux\\x.lnk", 30, "C:\\Jeux\\Et\\Encore\\Des...\\x.lnk"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPathForDisplay(c.path, c.width), c.shown);
  // A text without a separator gives the word "Error"; otherwise the last separator of either kind
  // counts.
  EXPECT_EQ(FileNameOfPath("no separator"), "Error");
  EXPECT_EQ(FileNameOfPath("a\\b/c"), "c");
}

// Only the part from the last dot on is cut, so "Atlas 2.0.Encre" keeps its "2.0". A name whose
// only dot comes first is left whole.
TEST(UninstallStepsTest, CaptionsLoseTheWholeExtension) {
  struct Case {
    std::string path, caption;
  } cases[] = {
      {"/base/Paint.lnk", "Paint"},
      {"/base/Raccourci vers Musique.Encre", "Raccourci vers Musique"},
      {"/base/Atlas 2.0.Encre", "Atlas 2.0"},
      {"/base/Sans extension", "Sans extension"},
      {"/base/.Encre", ".Encre"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortcutCaption(c.path), c.caption) << c.path;
}

// A backslash separates nested groups, and a part that is "." or ".." is refused so that a name
// can't lead out of the menu folder; "a..b" is an ordinary name. A leading backslash is refused
// too. The empty name is valid and stands for the menu folder itself.
TEST(UninstallStepsTest, GroupNames) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {{"Joyvale Alumni", true}, {"", true},        {"Games\\Kids", true}, {"A:B", false},
               {"a/b", false},           {"x?", false},     {"\"q\"", false},      {"..", false},
               {"Games\\..\\..", false}, {"\\root", false}, {".", false},          {"a..b", true}};
  for (const Case& c : cases) EXPECT_EQ(IsValidGroupName(c.name), c.valid) << c.name;
}

// Without a registry setting the groups are the folders under data/applications, leaving out
// autostart and plain files. Copying changes the extension to .desktop and keeps the content.
TEST(UninstallStepsTest, GroupsAndCopiesGoToTheMenus) {
  TestRoot root;
  const fs::path programs = root.base() / "data" / "applications";
  fs::create_directories(programs / "Games");
  fs::create_directories(programs / "autostart");
  WriteFile(programs / "entry.desktop", "");
  EXPECT_EQ(ListProgramGroups(), (std::vector<std::string>{"Games"}));

  const fs::path list = root.root() / "list";
  WriteFile(list / "Paint.lnk", "[Desktop Entry]\nName=Paint\n");
  WriteFile(list / "Chess.lnk", "[Desktop Entry]\nName=Chess\n");
  WriteFile(list / "Raccourci vers Tux.Encre", "[Desktop Entry]\nName=Tux\n");
  // Creates the missing subfolder; only the paths handed over are copied, so Chess stays out.
  CopyCheckedShortcuts({(list / "Paint.lnk").string()}, "Games\\Kids");
  EXPECT_EQ(ReadFile(programs / "Games" / "Kids" / "Paint.desktop"),
            "[Desktop Entry]\nName=Paint\n");
  EXPECT_FALSE(fs::exists(programs / "Games" / "Kids" / "Chess.desktop"));
  CopyCheckedShortcuts({(list / "Chess.lnk").string()}, "");
  EXPECT_TRUE(fs::exists(programs / "Chess.desktop"));
  CopyCheckedShortcuts({(list / "Raccourci vers Tux.Encre").string()}, "");
  EXPECT_EQ(ReadFile(programs / "Raccourci vers Tux.desktop"), "[Desktop Entry]\nName=Tux\n");
  // The group is created even with nothing to put in it.
  CopyCheckedShortcuts({}, "Empty");
  EXPECT_TRUE(fs::is_directory(programs / "Empty"));

  // The shell folders, when set, come first.
  RegistryStore::forDataRoot().setString(
      Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
      "Programs", (root.base() / "menu").string() + "/");
  fs::create_directories(root.base() / "menu" / "Jeux");
  // The folder from the registry replaces the default one: "Games" is no longer listed.
  EXPECT_EQ(ListProgramGroups(), (std::vector<std::string>{"Jeux"}));
}

// Sets up start entries for the current user, the machine and the desktop's autostart, the
// children's folder under both its names, and files in the program folder, then removes all traces
// in one call.
TEST(UninstallStepsTest, TracesAreRemoved) {
  TestRoot root;
  RegistryStore& store = RegistryStore::forDataRoot();
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  store.setString(Hive::CurrentUser, run, "Joyvale Surfkeep", "x");
  store.setString(Hive::LocalMachine, run + "Services", "Joyvale Surfkeep", "x");
  store.setString(Hive::LocalMachine, run + "Services", "Joyvale", "x");
  // Another program's value in the same kind of key, which must survive.
  store.setString(Hive::LocalMachine, run, "Other", "x");
  AutostartEntry("Joyvale").Write({"Joyvale"});
  const std::string productRoot = root.root().string() + "/";
  WriteFile(root.root() / "Enfants" / "Léa_" / "kid.ini", "x");
  WriteFile(root.root() / "Kids" / "Master List" / "a.lnk", "x");
  for (const char* name : {"joyvale.gid", "history.dat", "upmiq.log", "upmiq.trc", "Joyvale"}) {
    WriteFile(root.root() / "JVC" / name, "x");
  }
  std::vector<std::string> messages;
  RemoveProductTraces(productRoot, [&](const std::string& text) { messages.push_back(text); });
  std::vector<std::string> values;
  store.enumValues(Hive::LocalMachine, run + "Services", values);
  EXPECT_TRUE(values.empty());
  store.enumValues(Hive::CurrentUser, run, values);
  EXPECT_TRUE(values.empty());
  store.enumValues(Hive::LocalMachine, run, values);
  EXPECT_EQ(values, std::vector<std::string>{"Other"});
  EXPECT_FALSE(fs::exists(AutostartEntry("Joyvale").File()));
  EXPECT_FALSE(fs::exists(root.root() / "Enfants"));
  EXPECT_FALSE(fs::exists(root.root() / "Kids"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root.root() / "JVC")) {
    left.push_back(entry.path().filename());
  }
  // The four help, history and log files go, but the program itself is left in place by this step.
  EXPECT_EQ(left, std::vector<std::string>{"Joyvale"});
  EXPECT_TRUE(messages.empty());
}

// The log lists two files of the product and two paths outside it. The listed files go, then the
// html folder, which is empty by then. The JVC folder stays because mine.txt is not in the log,
// and the outside file must still be there although it was named.
TEST(UninstallLogTest, RemovesExactlyWhatItListsThenEmptyFolders) {
  TestRoot root;
  WriteFile(root.root() / "JVC" / "Joyvale", "x");
  WriteFile(root.root() / "JVC" / "html" / "a.htm", "x");
  WriteFile(root.root() / "JVC" / "mine.txt", "x");
  WriteFile(root.base() / "outside.txt", "x");
  RegistryStore& store = RegistryStore::forDataRoot();
  store.setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale Surfkeep\\Sub", "a", "b");
  store.setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale", "Install Path", "x");
  const UninstallLog log{{"JVC/Joyvale", "JVC/html/a.htm", "../outside.txt", "/etc/passwd"},
                         {"HKLM\\Software\\Quorly\\Joyvale Surfkeep"}};
  // Text and Parse must agree, since the log is written with one and read with the other.
  EXPECT_EQ(UninstallLog::Parse(log.Text()).files, log.files);
  WriteFile(root.root() / "Uninst.isu", log.Text());
  ASSERT_TRUE(RunUninstallLog((root.root() / "Uninst.isu").string()));
  EXPECT_FALSE(fs::exists(root.root() / "JVC" / "html"));
  EXPECT_FALSE(fs::exists(root.root() / "JVC" / "Joyvale"));
  EXPECT_TRUE(fs::exists(root.root() / "JVC" / "mine.txt"));
  EXPECT_TRUE(fs::exists(root.base() / "outside.txt"));
  // The log removes itself at the end of a run.
  EXPECT_FALSE(fs::exists(root.root() / "Uninst.isu"));
  EXPECT_NE(store.openKey(Hive::LocalMachine, "Software\\Quorly\\Joyvale Surfkeep"), 0);
  // The key is removed with its subkey, but its neighbour stays even though its name is the
  // beginning of the removed one's.
  EXPECT_EQ(store.openKey(Hive::LocalMachine, "Software\\Quorly\\Joyvale"), 0);
}

}  // namespace
}  // namespace jv::maint
