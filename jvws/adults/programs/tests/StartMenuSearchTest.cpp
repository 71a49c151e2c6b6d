// The search of the Start menus over application folders of a test root: which entries are
// offered and under which title, the user's entries over the shared ones, one program per
// title, the programs the base list holds already, the unsuitable programs, and Cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "DeskItemFiles.h"
#include "StartMenuFixture.h"
#include "StartMenuSearch.h"
#include "XdgFolders.h"

namespace jv {
namespace {

using programs::FoundProgram;
using programs::StartMenuSearch;

class StartMenuSearchTest : public ::testing::Test {
 protected:
  // `prog` can be named bare, through PATH, or by the full path kept in program_.
  StartMenuSearchTest() : folders_(root_) { program_ = folders_.AddProgram("prog"); }

  std::vector<std::string> Titles(const StartMenuSearch& search) const {
    std::vector<std::string> titles;
    for (const FoundProgram& found : search.Found()) titles.push_back(found.title);
    return titles;
  }
  // A new search with no ids or titles seen yet. The folders are in scan order, the user's before
  // the shared ones, which decides who owns an id or a title.
  StartMenuSearch Search() const {
    return StartMenuSearch(XdgFolders::applicationFolders(), GetBaseListFolder());
  }

  // Comes before folders_, whose constructor changes PATH through it; members are built in this
  // order.
  test::TestRoot root_;
  test::StartMenuFolders folders_;
  std::string program_;
};

// Calls ReadEntry alone, so ids, earlier titles and the base list play no part here.
TEST_F(StartMenuSearchTest, AnEntryIsOfferedWhenItIsAVisibleApplicationWhoseProgramsExist) {
  // Present in the PATH folder but, once its mode is 0644, not executable, so an Exec with its
  // full path is refused.
  folders_.AddProgram("notes.txt");
  ::chmod((folders_.Bin() / "notes.txt").c_str(), 0644);
  struct Case {
    const char* what;
    std::string keys;
    std::optional<std::string> title;
  };
  const std::string app = "Type=Application\n";
  // ProgramExists decides the Exec and TryExec rows: a name without a slash is looked up on PATH,
  // one with a slash must begin with it, so bin/prog is refused although a script of that name
  // lies in a bin folder. Prefixes are taken off repeatedly: Shortcut (2) to Copy of Paint becomes
  // Paint.
  const std::vector<Case> cases = {
      {"plain", app + "Name=Dessin\nExec=prog %U\n", "Dessin"},
      {"French name", app + "Name=Calculator\nName[fr]=Calculatrice\nExec=prog\n", "Calculatrice"},
      {"French name of France", app + "Name=Mail\nName[fr_FR]=Courrier\nExec=prog\n", "Courrier"},
      {"other language only", app + "Name=Music\nName[de]=Musik\nExec=prog\n", "Music"},
      {"hidden", app + "Name=X\nExec=prog\nHidden=true\n", std::nullopt},
      {"not displayed", app + "Name=X\nExec=prog\nNoDisplay=true\n", std::nullopt},
      {"displayed", app + "Name=Vu\nExec=prog\nNoDisplay=false\n", "Vu"},
      {"TryExec missing", app + "Name=X\nExec=prog\nTryExec=jv-absent-program\n", std::nullopt},
      {"TryExec on PATH", app + "Name=Essai\nExec=prog\nTryExec=prog\n", "Essai"},
      {"TryExec absolute", app + "Name=Essai\nExec=prog\nTryExec=" + program_ + "\n", "Essai"},
      {"Exec missing on PATH", app + "Name=X\nExec=jv-absent-program %f\n", std::nullopt},
      {"Exec missing file", app + "Name=X\nExec=/nonexistent/jv/prog\n", std::nullopt},
      {"Exec not executable", app + "Name=X\nExec=" + folders_.Bin().string() + "/notes.txt\n",
       std::nullopt},
      {"Exec relative", app + "Name=X\nExec=bin/prog\n", std::nullopt},
      {"no Exec", app + "Name=X\n", std::nullopt},
      {"bad Exec", app + "Name=X\nExec=\"prog\n", std::nullopt},
      {"link", "Type=Link\nName=X\nURL=http://exemple.fr/\n", std::nullopt},
      {"no type", "Name=X\nExec=prog\n", std::nullopt},
      {"shortcut prefix", app + "Name=Shortcut to Paint\nExec=prog\n", "Paint"},
      {"numbered prefixes", app + "Name=Shortcut (2) to Copy of Paint\nExec=prog\n", "Paint"},
      {"empty name", app + "Name=\nExec=prog\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = folders_.Shared() / "case.desktop";
    test::StartMenuFolders::AddEntry(folders_.Shared(), "case.desktop", c.keys);
    const std::optional<FoundProgram> found = StartMenuSearch::ReadEntry(file);
    // An assertion, not an expectation: the lines below read both optionals.
    ASSERT_EQ(found.has_value(), c.title.has_value());
    if (!found) continue;
    EXPECT_EQ(found->title, *c.title);
    EXPECT_EQ(found->path, file.string());
  }
}

TEST_F(StartMenuSearchTest, UserEntriesHideSharedOnesAndEachTitleAndBaseListProgramIsLeftOut) {
  using F = test::StartMenuFolders;
  F::AddEntry(folders_.User(), "editor.desktop", F::App("Mon éditeur", "prog"));
  // Takes the id although it is hidden, so the shared entry of that name is not offered either.
  F::AddEntry(folders_.User(), "removed.desktop", F::App("Supprimé", "prog") + "Hidden=true\n");
  // Its id equals that of the shared kde/game.desktop, whose path below the top folder is joined
  // with a dash: kde-game.desktop.
  F::AddEntry(folders_.User(), "kde-game.desktop", F::App("Jeu perso", "prog"));
  F::AddEntry(folders_.Shared(), "editor.desktop", F::App("Éditeur", "prog"));
  F::AddEntry(folders_.Shared(), "removed.desktop", F::App("Supprimé", "prog"));
  F::AddEntry(folders_.Shared(), "kde/game.desktop", F::App("Jeu", "prog"));
  F::AddEntry(folders_.Shared(), "a/paint.desktop", F::App("Paint", "prog"));
  F::AddEntry(folders_.Shared(), "b/paint.desktop", F::App("Paint", "prog --other"));
  // Titles are compared exactly, so paint is a different program from Paint; b/paint.desktop has
  // an id of its own but repeats the title Paint and is left out.
  F::AddEntry(folders_.Shared(), "b/Paint2.desktop", F::App("paint", "prog"));
  F::AddEntry(folders_.Shared(), "already.desktop", F::App("Déjà", "prog"));
  F::AddEntry(folders_.Shared(), "slash.desktop", F::App("Jeux/Puzzle", "prog"));
  F::AddEntry(folders_.Shared(), "hidden.desktop", F::App("Caché", "prog") + "NoDisplay=true\n");
  test::WriteFile(folders_.Shared() / "readme.txt", "Type=Application\nName=Lisez\nExec=prog\n");
  test::WriteProgramItem("Déjà", 0);
  // A title is made fit to name a file before the base list is asked.
  test::WriteProgramItem("Jeux Puzzle", 1);

  StartMenuSearch search = Search();
  const std::atomic<bool> cancel{false};
  ASSERT_TRUE(search.Scan(cancel));
  EXPECT_EQ(Titles(search),
            (std::vector<std::string>{"Mon éditeur", "Jeu perso", "Paint", "paint"}));
  // Of two entries titled Paint the first scanned wins, and folder a comes before b.
  EXPECT_EQ(search.Found()[2].path, (folders_.Shared() / "a/paint.desktop").string());
}

TEST_F(StartMenuSearchTest, ProgramsTheDeskRefusesAreDroppedAfterTheScan) {
  using F = test::StartMenuFolders;
  // Both files are executable, so the scan offers them; only the second pass looks at what kind of
  // file a program is.
  folders_.AddProgram("joyvale.exe");
  const std::string page = folders_.AddProgram("index.html");
  F::AddEntry(folders_.Shared(), "desk.desktop", F::App("Bureau", "joyvale.exe"));
  F::AddEntry(folders_.Shared(), "good.desktop", F::App("Bon", "prog"));
  F::AddEntry(folders_.Shared(), "page.desktop", F::App("Page", page));

  StartMenuSearch search = Search();
  const std::atomic<bool> cancel{false};
  ASSERT_TRUE(search.Scan(cancel));
  EXPECT_EQ(Titles(search), (std::vector<std::string>{"Bureau", "Bon", "Page"}));
  std::atomic<int> done{0};
  search.DropUnsuitable(cancel, done);
  EXPECT_EQ(Titles(search), (std::vector<std::string>{"Bon"}));
  // Counts the programs looked at, dropped or kept.
  EXPECT_EQ(done, 3);
}

TEST_F(StartMenuSearchTest, CancelEndsTheScanAfterTheTopFolderEntryBeingScannedAndSkipsTheDrop) {
  using F = test::StartMenuFolders;
  folders_.AddProgram("joyvale.exe");
  // The first entry of the user's folder is a folder: all of it is scanned.
  F::AddEntry(folders_.User(), "jeux/un.desktop", F::App("Un", "prog"));
  F::AddEntry(folders_.User(), "jeux/sous/deux.desktop", F::App("Deux", "joyvale.exe"));
  F::AddEntry(folders_.User(), "trois.desktop", F::App("Trois", "prog"));
  F::AddEntry(folders_.Shared(), "quatre.desktop", F::App("Quatre", "prog"));

  StartMenuSearch search = Search();
  // Set before the scan starts. Scan reads it only after a top-folder entry, so the folder jeux is
  // still finished, but trois and the shared folder are not reached.
  const std::atomic<bool> cancel{true};
  EXPECT_FALSE(search.Scan(cancel));
  std::atomic<int> done{0};
  search.DropUnsuitable(cancel, done);
  // Inside jeux the folder sous sorts before un.desktop. Deux starts a program the desk refuses
  // and would be dropped, but the cancelled pass looks at none and keeps what it did not look at.
  EXPECT_EQ(Titles(search), (std::vector<std::string>{"Deux", "Un"}));
  EXPECT_EQ(done, 0);
}

TEST_F(StartMenuSearchTest, LinkedFoldersAreNotFollowed) {
  using F = test::StartMenuFolders;
  F::AddEntry(folders_.User(), "jeux/un.desktop", F::App("Un", "prog"));
  // The link leads back to the top folder. ScanEntry does not treat it as a folder, and its id,
  // jeux-boucle, lacks the .desktop ending, so it is passed over.
  std::filesystem::create_directory_symlink(folders_.User(), folders_.User() / "jeux" / "boucle");
  StartMenuSearch search = Search();
  const std::atomic<bool> cancel{false};
  ASSERT_TRUE(search.Scan(cancel));
  EXPECT_EQ(Titles(search), (std::vector<std::string>{"Un"}));
}

}  // namespace
}  // namespace jv
