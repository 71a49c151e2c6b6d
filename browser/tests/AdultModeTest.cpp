// The adults' browser without a page view: history.dat and its rules, the address bar's keys,
// the Edit menu's rules, and the site-list file handed to the desk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <thread>

#include "AddTheseSites.h"
#include "AddressBar.h"
#include "AddressHistory.h"
#include "DdeServer.h"
#include "EditCommands.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace jv {
namespace {

// Builds the string value by value, so that zero bytes stay in it; a plain literal converted to a
// string would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += char(v);
  return bytes;
}

// The four-byte count at the head of history.dat, lowest byte first: 2 gives 02 00 00 00.
std::string Count(uint32_t n) {
  return Bytes({int(n & 0xFF), int(n >> 8 & 0xFF), int(n >> 16 & 0xFF), int(n >> 24)});
}

// Gives each test a fresh data root through JOYVALE_ROOT, which SiteListFolder follows. The test
// framework makes a new fixture object per test, so no history or site list passes from one to the
// next.
class ScratchRoot : public testing::Test {
 protected:
  void SetUp() override { ::setenv("JOYVALE_ROOT", root_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("JOYVALE_ROOT"); }

  fs::path historyFile() const { return root_.path() / "history.dat"; }

  test::ScratchDir root_;
};

// --- history.dat ---

TEST(AddressHistoryFile, EveryLengthFormRoundTrips) {
  // The lengths lie on both sides of each change of form. Up to 254 one byte is enough; FF
  // announces two bytes, lowest first, so 255 is FF FF 00. From 0xFFFE on, FF FF FF announces four
  // bytes: 70000 is 0x11170, written 70 11 01 00.
  const struct {
    size_t length;
    std::string prefix;
  } cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
      {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    const std::string entry(c.length, 'e');
    // A short entry goes first, so that the length under test is read from the middle of the file
    // and not just after the count.
    const std::vector<std::string> entries = {"http://premier.fr/", entry};
    const std::string bytes = AddressHistory::Bytes(entries);
    EXPECT_EQ(bytes, Count(2) + Bytes({18}) + "http://premier.fr/" + c.prefix + entry) << c.length;
    AddressHistory::Parsed parsed = AddressHistory::Parse(bytes);
    EXPECT_TRUE(parsed.whole) << c.length;
    EXPECT_EQ(parsed.entries, entries) << c.length;
  }
}

TEST(AddressHistoryFile, TextsAreUtf8) {
  const std::vector<std::string> entries = {"http://fête.fr/é"};
  // The length counts bytes, not letters: the address has 16 characters, but ê and é take two
  // bytes each, which makes 18.
  EXPECT_EQ(AddressHistory::Bytes(entries), Count(1) + Bytes({18}) + "http://fête.fr/é");
  EXPECT_EQ(AddressHistory::Parse(AddressHistory::Bytes(entries)).entries, entries);
}

TEST(AddressHistoryFile, ABrokenFileKeepsTheEntriesBeforeTheFault) {
  const std::string whole = AddressHistory::Bytes({"http://un/", "http://deux/", "http://trois/"});
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {"empty", "", {}},
      {"inside the count", whole.substr(0, 3), {}},
      {"inside the second entry", whole.substr(0, 4 + 11 + 5), {"http://un/"}},
      {"before the third length", whole.substr(0, 4 + 11 + 13), {"http://un/", "http://deux/"}},
      {"count far above the entries",
       Count(0xFFFFFFFF) + whole.substr(4),
       {"http://un/", "http://deux/", "http://trois/"}},
      {"length far above the file",
       Count(2) + Bytes({3}) + "abc" + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + "xyz",
       {"abc"}},
      {"long length above the file", Count(1) + Bytes({0xFF, 0xFE, 0xFF}) + "short", {}},
      {"bytes after the entries", whole + "x", {"http://un/", "http://deux/", "http://trois/"}},
  };
  for (const auto& c : cases) {
    AddressHistory::Parsed parsed = AddressHistory::Parse(c.bytes);
    // A file is whole when its entries fill it exactly: too few bytes, a single byte too many and
    // an empty file all count as broken, even where every entry could be read.
    EXPECT_FALSE(parsed.whole) << c.what;
    EXPECT_EQ(parsed.entries, c.expected) << c.what;
  }
}

TEST(AddressHistoryFile, ReadingStopsAfterFiveEntries) {
  std::string bytes = Count(7);
  // Seven one-character entries, "0" to "6", each with its length byte of 1. The count of 7 is
  // true here, so it is the limit of five that ends the reading.
  for (int i = 0; i < 7; ++i) bytes += Bytes({1}) + char('0' + i);
  AddressHistory::Parsed parsed = AddressHistory::Parse(bytes);
  EXPECT_EQ(parsed.entries, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(ScratchRoot, TypedAddressesMoveToTheTopAndTheSixthDropsTheOldest) {
  AddressHistory history(historyFile());
  EXPECT_TRUE(history.Entries().empty()) << "no file, no entries, no message";
  for (const char* address : {"http://1/", "http://2/", "http://3/"}) history.Add(address);
  // An address already listed moves up instead of appearing twice: 3, 2, 1 becomes 1, 3, 2. Adding
  // 4, 5 and 6 then gives 6, 5, 4, 1, 3, and 2 falls off the end.
  history.Add("http://1/");
  EXPECT_EQ(history.Entries(), (std::vector<std::string>{"http://1/", "http://3/", "http://2/"}));
  for (const char* address : {"http://4/", "http://5/", "http://6/"}) history.Add(address);
  const std::vector<std::string> expected = {"http://6/", "http://5/", "http://4/", "http://1/",
                                             "http://3/"};
  EXPECT_EQ(history.Entries(), expected) << "http://2/ was the oldest";
  EXPECT_EQ(test::readText(historyFile().string()), AddressHistory::Bytes(expected));
  EXPECT_EQ(AddressHistory(historyFile()).Entries(), expected) << "a new bar reads it back";
}

TEST_F(ScratchRoot, ABrokenFileIsKeptAsideBeforeItIsReplaced) {
  // Twenty bytes hold the count (4), the first entry (11) and five bytes of the second, so one
  // entry can be saved.
  const std::string broken = AddressHistory::Bytes({"http://un/", "http://deux/"}).substr(0, 20);
  test::writeText(historyFile().string(), broken);
  AddressHistory history(historyFile());
  EXPECT_EQ(history.Entries(), std::vector<std::string>{"http://un/"});
  EXPECT_EQ(test::readText(historyFile().string()), broken) << "reading changes nothing";
  // The first change is what replaces the file, so this is when the broken bytes must be copied to
  // history.dat.bad. The entry that could be read is carried over below the new one.
  history.Add("http://trois/");
  EXPECT_EQ(test::readText(historyFile().string() + ".bad"), broken);
  EXPECT_EQ(AddressHistory(historyFile()).Entries(),
            (std::vector<std::string>{"http://trois/", "http://un/"}));
}

TEST_F(ScratchRoot, AKillDuringTheWriteLeavesTheOldOrTheNewFileWhole) {
  // The two states the writer swaps between. Both have the same size but put the long entry in
  // different places, so a file mixed from the two would not pass for either.
  const std::vector<std::string> first = {std::string(3000, 'a'), std::string(70000, 'b')};
  const std::vector<std::string> second = {std::string(70000, 'b'), std::string(3000, 'a')};
  AddressHistory(historyFile()).Add(first[1]);
  for (int round = 0; round < 10; ++round) {
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      AddressHistory history(historyFile());
      // Adding the second entry moves it to the top, so the list flips between the two orders with
      // every write. The loop has no end: the child must never return into the test framework, and
      // the kill below is what stops it.
      for (;;) history.Add(history.Entries().size() < 2 ? first[0] : history.Entries()[1]);
    }
    // From 20 ms in the first round to 137 ms in the last, so that the kills fall at different
    // moments of the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 13 * round));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    AddressHistory::Parsed parsed = AddressHistory::Parse(test::readText(historyFile().string()));
    EXPECT_TRUE(parsed.whole) << round;
    // A single entry is right as long as no writer has got as far as its first addition; after
    // that the file must be one of the two full lists.
    EXPECT_TRUE(parsed.entries.size() == 1 || parsed.entries == first || parsed.entries == second)
        << round;
  }
}

// --- the address bar ---

class AddressBarTest : public ScratchRoot {
 protected:
  // The history file is written before the bar is made, so that the bar starts with three entries.
  // The window is shown and activated because the tests send keys to the widget that has the
  // focus.
  void SetUp() override {
    ScratchRoot::SetUp();
    test::writeText(historyFile().string(),
                    AddressHistory::Bytes({"http://a.fr/", "http://b.fr/", "http://c.fr/"}));
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    bar_ = new AddressBar(historyFile(), window_.get());
    page_ = new QWidget(window_.get());
    inner_ = new QLineEdit(page_);  // what has the focus inside a page view
    page_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(bar_);
    layout->addWidget(page_);
    bar_->WatchPage(page_);
    QObject::connect(bar_, &AddressBar::addressChosen,
                     [this](const QString& address) { chosen_ << address; });
    QObject::connect(bar_, &AddressBar::pageFocusWanted, [this] { ++pageFocus_; });
    window_->show();
    window_->activateWindow();
    QApplication::processEvents();
  }

  QStringList listed() const {
    QStringList items;
    for (int i = 0; i < bar_->Box()->count(); ++i) items << bar_->Box()->itemText(i);
    return items;
  }

  // A key pressed and released where the focus is, as the keyboard sends it.
  void key(int code) {
    // The widget with the focus is looked up anew for each event, so the release goes to the new
    // one if the press moved the focus. Every key but Tab carries the text of Enter, so other keys
    // would need a text of their own.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, code, Qt::NoModifier, code == Qt::Key_Tab ? "\t" : "\r");
      QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    QApplication::processEvents();
  }

  // A failed ASSERT leaves this helper alone, not the test that called it.
  void focusBox() {
    bar_->Box()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(bar_->HasFocus());
  }

  // Owns the widgets below through Qt's parent links; the plain pointers must not be deleted.
  std::unique_ptr<QWidget> window_;
  AddressBar* bar_ = nullptr;
  QWidget* page_ = nullptr;
  QLineEdit* inner_ = nullptr;
  QStringList chosen_;
  int pageFocus_ = 0;
};

TEST_F(AddressBarTest, EnterSendsTheTypedAddressOnceAndItEntersTheHistoryWhenLoaded) {
  EXPECT_EQ(listed(), QStringList({"http://a.fr/", "http://b.fr/", "http://c.fr/"}));
  EXPECT_EQ(bar_->Box()->maxVisibleItems(), 15);
  focusBox();
  // An address already in the list, because a combo box may report such a text as a pick too, and
  // the bar must still send it once. It moves from third to first place only when the page has
  // loaded.
  bar_->Edit()->setText("http://c.fr/");
  key(Qt::Key_Return);
  EXPECT_EQ(chosen_, QStringList{"http://c.fr/"}) << "not also as a pick of the box";
  EXPECT_EQ(bar_->Box()->count(), 3) << "the box inserts nothing itself";
  bar_->NavigationComplete("http://c.fr/");
  EXPECT_EQ(listed(), QStringList({"http://c.fr/", "http://a.fr/", "http://b.fr/"}));
  EXPECT_EQ(bar_->Edit()->text(), "http://c.fr/");
  EXPECT_EQ(AddressHistory(historyFile()).Entries().front(), "http://c.fr/");
  bar_->NavigationComplete("http://d.fr/");
  EXPECT_EQ(listed().size(), 3) << "an address not typed stays out";
  EXPECT_EQ(bar_->Edit()->text(), "http://d.fr/") << "but is shown";
}

TEST_F(AddressBarTest, APickFromTheListKeepsTheOrder) {
  // Stands for a click on the third entry, the index counting from 0. Unlike the same address
  // typed, a pick leaves both the list and the file in their order.
  emit bar_->Box()->activated(2);
  EXPECT_EQ(chosen_, QStringList{"http://c.fr/"});
  bar_->NavigationComplete("http://c.fr/");
  EXPECT_EQ(listed(), QStringList({"http://a.fr/", "http://b.fr/", "http://c.fr/"}));
  EXPECT_EQ(AddressHistory::Parse(test::readText(historyFile().string())).entries.front(),
            "http://a.fr/")
      << "the file is not rewritten";
}

TEST_F(AddressBarTest, TabGoesToThePageAndTabReleasedInThePageComesBack) {
  focusBox();
  key(Qt::Key_Tab);
  EXPECT_EQ(pageFocus_, 1);
  EXPECT_TRUE(bar_->HasFocus()) << "the press moved nothing; the frame moves the focus";
  EXPECT_TRUE(chosen_.isEmpty());
  // The focus goes to a child of the page, not to the watched widget itself, as in a real page
  // view.
  inner_->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(bar_->HasFocus());
  // A lone release, with no press before it in the box, as when Enter was pressed in another
  // window that then closed.
  QKeyEvent enterReleased(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(bar_->Box(), &enterReleased);
  EXPECT_TRUE(chosen_.isEmpty()) << "a key pressed elsewhere and released here does nothing";
  bar_->Edit()->setText("http://x.fr/");
  key(Qt::Key_Tab);
  EXPECT_TRUE(bar_->HasFocus());
  // The whole address is selected on the way back, so that typing replaces it.
  EXPECT_EQ(bar_->Edit()->selectedText(), "http://x.fr/");
}

TEST(EditCommands, CutAndPasteInTheBoxOnlyCopyAlsoOnThePage) {
  // With the focus in the box, cut and copy follow its selection and paste follows the clipboard.
  // Without it, copy alone is on, whatever the other two flags say, as the first two cases show.
  const struct {
    EditState state;
    EditCommandsEnabled enabled;
  } cases[] = {
      {{.boxHasFocus = false, .boxHasSelection = false, .clipboardHasText = true},
       {.cut = false, .copy = true, .paste = false}},
      {{.boxHasFocus = false, .boxHasSelection = true, .clipboardHasText = false},
       {.cut = false, .copy = true, .paste = false}},
      {{.boxHasFocus = true, .boxHasSelection = false, .clipboardHasText = false},
       {.cut = false, .copy = false, .paste = false}},
      {{.boxHasFocus = true, .boxHasSelection = true, .clipboardHasText = false},
       {.cut = true, .copy = true, .paste = false}},
      {{.boxHasFocus = true, .boxHasSelection = false, .clipboardHasText = true},
       {.cut = false, .copy = false, .paste = true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EnabledEditCommands(c.state), c.enabled)
        << c.state.boxHasFocus << c.state.boxHasSelection << c.state.clipboardHasText;
  }
}

// --- add these sites ---

TEST(SiteListText, TheTwoLinesWithQuotesAndLineEndsMadeSafe) {
  // The values stand between double quotes, so a double quote inside one becomes a single quote.
  // Carriage return and line feed each become a blank, which is why "Fête" and "de" end up two
  // blanks apart. Apostrophes and accents stay as they are.
  const struct {
    const char* url;
    const char* title;
    const char* attributes;  // of the second line, between its fixed parts
  } cases[] = {
      {"http://a.fr/", "Accueil",
       "\"http://a.fr/\" StartPage=\"http://a.fr/\" UrlName=\"Accueil\""},
      {"http://a.fr/?q=\"x\"", "Le \"grand\" jeu",
       "\"http://a.fr/?q='x'\" StartPage=\"http://a.fr/?q='x'\" UrlName=\"Le 'grand' jeu\""},
      {"http://é.fr/", "Fête\r\nde l'été",
       "\"http://é.fr/\" StartPage=\"http://é.fr/\" UrlName=\"Fête  de l'été\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SiteListText(c.url, c.title),
              std::string("<VER MAJ=\"\" MIN=\"\">\r\n<QRLY URLDirLevel=") + c.attributes +
                  " AccessLevel=\"2\" Icon=\"0\" EnableJava=\"0\" EnableScripts=\"1\" "
                  "EnableForms=\"0\">\r\n")
        << c.title;
  }
}

TEST_F(ScratchRoot, EachClickWritesANewFileInAPrivateFolder) {
  const fs::path folder = SiteListFolder();
  EXPECT_EQ(folder, root_.path() / "sitelists");
  std::optional<fs::path> one = WriteSiteListFile(folder, "un");
  std::optional<fs::path> two = WriteSiteListFile(folder, "deux");
  ASSERT_TRUE(one && two);
  EXPECT_NE(*one, *two);
  for (const fs::path& file : {*one, *two}) {
    const std::string name = file.filename().string();
    // "qzy", six characters that vary and ".jvc": 13 in all.
    EXPECT_EQ(name.size(), 3u + 6u + 4u) << name;
    EXPECT_TRUE(name.starts_with("qzy") && name.ends_with(".jvc")) << name;
    EXPECT_EQ(file.parent_path(), folder);
  }
  EXPECT_EQ(test::readText(one->string()), "un");
  EXPECT_EQ(test::readText(two->string()), "deux");
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2u) << "no companion file";
  struct stat info;
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask takes in the set-id and sticky bits too, so the folder's mode has to be exactly 0700.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(one->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the file is the user's alone";
}

// A folder that others can read is narrowed to 0700 before use. One reached through a symbolic
// link is refused, and nothing is written where the link leads.
TEST_F(ScratchRoot, AnOpenFolderIsClosedAndALinkedOneRefused) {
  const fs::path folder = root_.path() / "sitelists";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WriteSiteListFile(folder, "x"));
  struct stat info;
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  const fs::path elsewhere = root_.path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, root_.path() / "linked");
  EXPECT_FALSE(WriteSiteListFile(root_.path() / "linked", "x"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(ScratchRoot, ALinkPlantedAtACandidateNameIsNotFollowed) {
  const fs::path folder = SiteListFolder();
  ::mkdir(folder.c_str(), 0700);
  const fs::path victim = root_.path() / "victim.txt";
  test::writeText(victim.string(), "precious");
  fs::create_symlink(victim, folder / "qzyAAAAAA.jvc");
  // A dangling link needs its own case: a plain open for writing would follow it and create the
  // missing target.
  fs::create_symlink(root_.path() / "missing", folder / "qzyBBBBBB.jvc");  // a dangling one
  // The names are offered in this order: the first two are taken by links, so the third must be
  // used. A fourth request would make at() throw and fail the test.
  std::vector<std::string> names = {"qzyAAAAAA.jvc", "qzyBBBBBB.jvc", "qzyCCCCCC.jvc"};
  size_t next = 0;
  std::optional<fs::path> file =
      WriteSiteListFile(folder, "liste", [&] { return names.at(next++); });
  ASSERT_TRUE(file);
  EXPECT_EQ(file->filename(), "qzyCCCCCC.jvc");
  EXPECT_EQ(test::readText(victim.string()), "precious");
  EXPECT_FALSE(fs::exists(root_.path() / "missing"));
  EXPECT_EQ(test::readText(file->string()), "liste");

  // No free name at all: nothing is written.
  EXPECT_FALSE(WriteSiteListFile(folder, "liste", [] { return std::string("qzyAAAAAA.jvc"); }));
  // The generator above returns the same taken name each time, so the call can end only by giving
  // up after some number of tries.
  EXPECT_EQ(test::readText(victim.string()), "precious");
}

TEST_F(ScratchRoot, TheDeskGetsTheOpenCommandWithThePathAsItIs) {
  std::vector<std::string> commands;
  DdeServer desk({
      .connect = [](const std::string&, const std::string&) { return true; },
      .execute =
          [&](const std::string& service, const std::string&, const std::string& command) {
            commands.push_back(service + " " + command);
            return true;
          },
  });
  ASSERT_TRUE(desk.registerService("jvis"));
  std::atomic<bool> done{false};
  bool acknowledged = false;
  const fs::path file = root_.path() / "Sites Ajoutés" / "qzyAbC123.jvc";
  // The call waits for the desk's answer, so it runs on a thread of its own while this one plays
  // the desk; on a single thread neither would get further.
  std::thread browser([&] {
    acknowledged = HandToDesk(file);
    done = true;
  });
  while (!done) {
    // The wait is at most 10 ms, so that the loop notices the end of the call even when no further
    // message comes in.
    pollfd readable{desk.fd(), POLLIN, 0};
    if (::poll(&readable, 1, 10) == 1) desk.dispatch();
  }
  browser.join();
  EXPECT_TRUE(acknowledged);
  // The blank and the accent of the folder's name arrive unchanged, with no escapes. The file
  // itself does not exist here: handing over passes on the path alone.
  EXPECT_EQ(commands, std::vector<std::string>{"jvis [open(\"" + file.string() + "\")]"});
}

TEST_F(ScratchRoot, NoDeskAnsweringIsNoError) {
  // With no "jvis" service to take the command, the call reports false to its caller.
  EXPECT_FALSE(HandToDesk(root_.path() / "qzyAAAAAA.jvc"));
}

}  // namespace
}  // namespace jv
