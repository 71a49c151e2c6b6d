/*
 * Runs real helper programs through an item, plainly or watched, and checks what the desk learns
 * about them. A watched start sends its outcome to the dispatcher, whose receiver and message
 * shower the base fixture turns into two lists, while a fake host records failed items, disc
 * requests and messages to a child. The tests wait inside the Qt event loop, so processes can
 * finish and reports can be delivered meanwhile. The files and mount tables they need are written
 * under a test root. Where ptrace is refused, the watching tests fall back to reaping or are
 * skipped.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPointer>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CApp.h"
#include "CAppDdeWnd.h"
#include "CLaunchDispatcher.h"
#include "CShellLinkObject.h"
#include "CSite.h"
#include "DdeServer.h"
#include "DeskStrings.h"
#include "DriveInfo.h"
#include "ProgramLaunchHost.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "StartWatchedLaunch.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace {

const std::string kHelper = JV_TEST_BIN_DIR "/jvwsshared_launch_helper";
const std::string kFakeBrowser = JV_TEST_BIN_DIR "/jvwsshared_fake_browser";

// Finds out by trial: a child process tries PTRACE_TRACEME and tells the result by its exit
// status, 0 for success. The static keeps the answer, so later calls fork nothing. The child
// leaves through _exit, so it neither runs the exit handlers inherited from the test program nor
// writes out its copy of unflushed buffers.
bool TraceAllowed() {
  static const bool allowed = [] {
    const pid_t child = fork();
    if (child == 0) _exit(ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return allowed;
}

// Plays the desk with fixed answers and notes what it is asked to show. The start page address is
// what a browser launched without an address is told to open. The failed list holds bare pointers,
// which the tests compare with the address of an item and do not follow.
class FakeHost : public ProgramLaunchHost {
 public:
  bool IsRelaxedLaunching() const override { return false; }
  std::optional<Child> SelectedChild() const override { return std::nullopt; }
  void PostLaunchFailed(CApp* item) override { failed.push_back(item); }
  void ShowInsertDisc(bool adult) override { discAsked.push_back(adult); }
  void ShowChildMessage(unsigned messageId) override { childMessages.push_back(messageId); }
  bool HasDdeServer() const override { return true; }
  std::string StartPageAddress() const override { return "http://depart.example/"; }

  std::vector<CApp*> failed;
  std::vector<bool> discAsked;
  std::vector<unsigned> childMessages;
};

// The common ground of the launch tests. root_ is declared first, so it exists before the other
// members and is destroyed after them.
class LaunchTest : public ::testing::Test {
 protected:
  jv::test::TestRoot root_;
  FakeHost host_;
  std::vector<LaunchReport> reports_;
  std::vector<std::string> messages_;

  void SetUp() override {
    fs::create_directories(jv::GetBaseListFolder());
    SetProgramLaunchHost(&host_);
    CLaunchDispatcher::Instance()->SetReceiver(
        [this](const LaunchReport& report) { reports_.push_back(report); });
    CLaunchDispatcher::Instance()->SetMessageShower(
        [this](const std::string& text) { messages_.push_back(text); });
  }
  // The receiver and the host are process-wide and refer to this fixture, so they are taken away
  // before its members are destroyed; a late report would otherwise be written into a dead list.
  void TearDown() override {
    CLaunchDispatcher::Instance()->SetReceiver({});
    SetProgramLaunchHost(nullptr);
  }

  std::string File(const std::string& name) const { return (root_.base() / name).string(); }

  // Reports until `count` have come (or 10 seconds passed).
  bool WaitForReports(size_t count) {
    // qWaitFor runs the event loop while it waits, which lets reports queued for this thread
    // arrive. The test is "at least", so one report too many does not turn into a timeout.
    return QTest::qWaitFor([&] { return reports_.size() >= count; }, 10000);
  }

  // Counts the threads of the whole process, one entry in /proc/self/task for each, and not those
  // of the launcher alone. The number is useful only beside one taken before a launch: once it is
  // back at that value, the launching thread has ended.
  static int LauncherThreads() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
      (void)entry;
      ++count;
    }
    return count;
  }

  // Reduces the reports to their kinds in order of arrival, so one comparison covers the number
  // and the sequence.
  std::vector<LaunchReport::Kind> Kinds() const {
    std::vector<LaunchReport::Kind> kinds;
    for (const LaunchReport& report : reports_) kinds.push_back(report.kind);
    return kinds;
  }
};

using Kind = LaunchReport::Kind;

TEST_F(LaunchTest, ItemsFromADesktopEntryAndAProgram) {
  // An application entry's file name is an id: the item is named by the entry's name.
  const std::string entry = File("apps/org.exemple.Dessin.desktop");
  jv::test::WriteFile(entry,
                      "[Desktop Entry]\nType=Application\nName=Dessin magique\nIcon=dessin\n"
                      "Exec=" +
                          kHelper + " sleep 1 %f\nPath=/tmp\n");
  CApp fromEntry;
  ASSERT_TRUE(fromEntry.InitFromPath(entry, false, false));
  EXPECT_EQ(fromEntry.GetItemName(), "Raccourci vers Dessin magique");
  EXPECT_EQ(fromEntry.GetFileName(), "Raccourci vers Dessin magique.Encre");
  EXPECT_TRUE(fs::exists(jv::GetBaseListFolder() + "/Raccourci vers Dessin magique.Encre"));
  EXPECT_EQ(fromEntry.GetFullPath(), kHelper);
  // The %f at the end of the Exec line is a field code for a file to open. No file is given here,
  // so it is dropped and "sleep 1" remains, without a trailing blank.
  EXPECT_EQ(fromEntry.GetArguments(), "sleep 1");
  EXPECT_EQ(fromEntry.GetWorkingDirSetting(), "/tmp");
  EXPECT_EQ(fromEntry.GetTitle(), "Dessin magique");
  EXPECT_EQ(fromEntry.GetVolumeName(), "");  // a hard disk: no volume
  EXPECT_EQ(fromEntry.GetVolumeID(), 0u);

  // The same file again: the name is taken, so the new item is numbered.
  CApp second;
  ASSERT_TRUE(second.InitFromPath(entry, false, true));
  EXPECT_EQ(second.GetItemName(), "Raccourci vers Dessin magique (2)");

  // An item's own shortcut in the base list is known already: read back from its side file.
  CApp known;
  ASSERT_TRUE(known.InitFromPath(jv::GetBaseListFolder() + "/Raccourci vers Dessin magique.Encre",
                                 false, false));
  EXPECT_TRUE(known.IsSettingsRead());
  EXPECT_EQ(known.GetTitle(), "Dessin magique");

  // A bare program has no entry to name it, so the title comes from its file name with the
  // underscores turned into blanks. With true as the second argument, no side file appears in the
  // base list.
  CApp program;
  ASSERT_TRUE(program.InitFromPath(kHelper, true, false));
  EXPECT_EQ(program.GetFullPath(), kHelper);
  EXPECT_EQ(program.GetTitle(), "jvwsshared launch helper");
  EXPECT_FALSE(
      fs::exists(jv::GetBaseListFolder() + "/Raccourci vers jvwsshared launch helper.ini"));

  CApp missing;
  // A failed InitFromPath must leave the item unnamed, so that it cannot be taken for a finished
  // one.
  EXPECT_FALSE(missing.InitFromPath(File("nowhere/jeu"), false, false));
  EXPECT_EQ(missing.GetItemName(), "");
}

TEST_F(LaunchTest, AProgramOnADiscFromItsAutorun) {
  const fs::path cd = root_.base() / "media/JEUXCD";
  jv::test::WriteFile(cd / "Autorun.inf", "[autorun]\r\nopen=setup\\game\r\nicon=game.ico\r\n");
  jv::test::WriteFile(cd / "setup/game", "#!/bin/sh\n");
  // A mount table makes the folder look like a disc: its line gives iso9660 as the type and the
  // file sr0 as the device. The links made below under by-label and by-uuid lead to the same sr0,
  // which ties the label JEUX and an id to this mount.
  jv::test::WriteFile(root_.base() / "mountinfo",
                      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "40 22 11:0 / " +
                          cd.string() + " ro - iso9660 " + File("sr0") + " ro\n");
  jv::test::WriteFile(File("sr0"), "");
  fs::create_directories(root_.base() / "disk/by-label");
  fs::create_directories(root_.base() / "disk/by-uuid");
  fs::create_symlink(File("sr0"), root_.base() / "disk/by-label/JEUX");
  fs::create_symlink(File("sr0"), root_.base() / "disk/by-uuid/1999-12-31-00-00-00-00");
  jv::SetDriveInfoSources(File("mountinfo"), File("disk"));

  CApp item;
  const bool made = item.InitFromPath((cd / "Autorun.inf").string(), false, false);
  // The drive sources are global, so they are reset before the first assertion: a failing ASSERT
  // leaves the test at once and would let the fake table reach later tests.
  jv::SetDriveInfoSources("", "");
  ASSERT_TRUE(made);
  // The autorun file is in Windows style. "setup\game" has to be found as setup/game under the
  // disc's folder, and the carriage return at the line's end must not become part of the name.
  EXPECT_EQ(item.GetFullPath(), (cd / "setup/game").string());
  EXPECT_EQ(item.GetItemName(), "Raccourci vers game");
  EXPECT_EQ(item.GetTitle(), "game");
  EXPECT_EQ(item.GetVolumeName(), "JEUX");
  EXPECT_NE(item.GetVolumeID(), 0u);
  std::string icon;
  int index = -1;
  ASSERT_EQ(jv::CShellLinkObject::GetShortcutIcon(item.GetBaseListPath(), &icon, &index), jv::S_OK);
  EXPECT_EQ(icon, (cd / "game.ico").string());
  EXPECT_EQ(index, 0);
}

TEST_F(LaunchTest, SecondProcessProgramsFromTheSetting) {
  // The blanks and mixed case are deliberate. " start.exe " must match /win/START.EXE, and STUB32,
  // which has no extension, must match /win/STUB32.EXE; both get a limit of 2. A program not in
  // the list, or an empty path, keeps 1.
  jv::WriteSettingString("Paramètres généraux", "AutoSecureSecondProcess", " start.exe ,STUB32");
  const struct {
    const char* program;
    int limit;
  } cases[] = {{"/win/START.EXE", 2}, {"/win/STUB32.EXE", 2}, {"/win/PAINT.EXE", 1}, {"", 1}};
  for (const auto& c : cases) {
    CApp item;
    EXPECT_EQ(item.GetProcessLimit(c.program), c.limit) << c.program;
  }
}

TEST_F(LaunchTest, FilesTheAdultsAdd) {
  const std::string page = File("docs/page.html");
  jv::test::WriteFile(page, "<html>");
  jv::test::WriteFile(File("docs/site.url"), "[InternetShortcut]\nURL=http://a.example/\n");
  fs::create_directories(File("docs/dossier"));
  // Two shortcuts that lead to each other.
  jv::test::WriteFile(File("docs/a.desktop"), "[Desktop Entry]\nType=Application\nName=A\nExec=" +
                                                  File("docs/b.desktop") + "\n");
  jv::test::WriteFile(File("docs/b.desktop"), "[Desktop Entry]\nType=Application\nName=B\nExec=" +
                                                  File("docs/a.desktop") + "\n");

  std::vector<std::string> asked;
  std::vector<bool> answers;
  // Replaces the desk's message boxes. Each text is noted by its first 12 bytes, with "?" for a
  // question and "!" for a plain message, so "Ajouter le t?" is a question. Questions use up the
  // prepared answers from the front; a message, or a question with no answer left, gets false.
  DeskQuestion previous = SetDeskQuestion([&](const std::string& text, bool question) {
    asked.push_back(text.substr(0, 12) + (question ? "?" : "!"));
    if (!question || answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  // Each row gives the expected flags, the prepared answers, whether the file is accepted and what
  // was asked. An ordinary program is accepted without a question. The shortcut loop counts as a
  // missing file, yet a yes still adds it. A site shortcut and the desk's own program are turned
  // down with a message, so no answer could let them in.
  const struct {
    std::string path;
    int flags;
    std::vector<bool> answers;
    bool added;
    std::vector<std::string> asked;
  } cases[] = {
      {kHelper, 0, {}, true, {}},
      {page, CApp::kFileWebPage, {true}, true, {"Ajouter le t?"}},
      {page, CApp::kFileWebPage, {false}, false, {"Ajouter le t?"}},
      {File("docs/site.url"),
       CApp::kFileSiteShortcut,
       {},
       false,
       {("'" + File("docs/site.url")).substr(0, 12) + "!"}},
      {File("docs/dossier"), CApp::kFileFolder, {true}, true, {"Ajouter un d?"}},
      {File("docs/perdu.exe"), CApp::kFileMissing, {false}, false, {"Le fichier '?"}},
      {File("docs/a.desktop"), CApp::kFileMissing, {true}, true, {"Le fichier '?"}},
      {File("docs/joyvale.exe"),
       CApp::kFileIsDesk | CApp::kFileMissing,
       {},
       false,
       {"L'applicatio!"}},
  };
  for (const auto& c : cases) {
    asked.clear();
    answers = c.answers;
    const int flags = ClassifyFileForDesk(c.path);
    EXPECT_EQ(flags, c.flags) << c.path;
    EXPECT_EQ(ConfirmFileForDesk(flags, c.path), c.added) << c.path;
    EXPECT_EQ(asked, c.asked) << c.path;
  }
  // The replacement refers to local variables and must not outlive them. The loop uses EXPECT and
  // not ASSERT, so this line is reached even after a failed case.
  SetDeskQuestion(previous);
}

TEST_F(LaunchTest, APlainStartGetsItsFolderAndArgumentsAndNothingElse) {
  const std::string folder = File("travail");
  fs::create_directories(folder);
  const std::string record = File("record.txt");
  CApp item;
  item.SetFullPath(kHelper);
  item.SetWorkingDir(folder);
  // Double quotes keep "deux mots" together as one argument, while the lone apostrophe is an
  // ordinary character and arrives as it is.
  item.SetArguments("record \"" + record + "\" \"deux mots\" '");
  ASSERT_TRUE(item.Launch(true, nullptr, ""));
  EXPECT_GT(item.GetProcessId(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record); }, 10000));
  // The helper lists its arguments from the one after FILE, so the record's own path is absent. It
  // would also add an "fd=" line for each open descriptor above 2; the exact match therefore
  // proves that none leaked into the program.
  EXPECT_EQ(jv::test::ReadFile(record), "cwd=" + folder + "\narg=deux mots\narg='\n");
  // With true as the first argument of Launch the program is not watched, so nothing is reported.
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(item.CloseProcess());
  // The first call has dealt with the process, so a second one finds nothing to close.
  EXPECT_FALSE(item.CloseProcess());
}

TEST_F(LaunchTest, AMissingDiscOrProgramStopsThePlainStart) {
  const fs::path cd = root_.base() / "media/CD";
  jv::test::WriteFile(root_.base() / "mountinfo",
                      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "40 22 11:0 / " +
                          cd.string() + " ro - udf /dev/sr0 ro\n");
  jv::SetDriveInfoSources(File("mountinfo"), File("disk"));
  CApp onDisc;
  onDisc.SetFullPath((cd / "jeu").string());
  // The program's path lies below the mount point of a disc in the fake table, but no such file
  // exists. That makes the start ask for the disc instead of reporting a failed item.
  const bool started = onDisc.Launch(false, nullptr, "");
  jv::SetDriveInfoSources("", "");
  EXPECT_FALSE(started);
  EXPECT_EQ(host_.discAsked, std::vector<bool>{false});
  EXPECT_TRUE(host_.failed.empty());  // the disc message says it all

  CApp missing;
  missing.SetFullPath(File("bin/absent"));
  EXPECT_FALSE(missing.Launch(true, nullptr, ""));
  EXPECT_EQ(host_.failed, std::vector<CApp*>{&missing});
}

// A home computer is on a network unless a parent says otherwise; a child whose site the
// connection setting keeps closed is told on her desk, at its scale, through the desk.
TEST_F(LaunchTest, TheConnectionSettingDefaultsToTheNetworkAndAChildIsToldOnTheDesk) {
  // A browser that can run is put in place, so the refusal below can come only from the connection
  // setting and not from a missing program.
  const fs::path browser = fs::path(jv::GetInstallPath()) / "jbrowser";
  jv::test::WriteFile(browser, "#!/bin/sh\nexit 0\n");
  fs::permissions(browser, fs::perms::owner_all);
  CSite::SetConnectionStateSource([] { return CSite::kConnectionLan; });
  EXPECT_EQ(CSite::CheckConnectionType(), 0) << "no setting: no conflict with the network";

  // The source still says that the computer is on a network, so the value 1 written here is what
  // creates the conflict.
  ASSERT_EQ(jv::WriteSettingInt(jv::DeskString(jv::IDS_GENERAL_SECTION),
                                jv::DeskString(jv::IDS_INTERNET_CONNECTION_TYPE), 1),
            0);
  CSite site;
  EXPECT_FALSE(site.OpenInBrowser({}, false));
  EXPECT_EQ(host_.childMessages, std::vector<unsigned>{jv::IDS_CHILD_NO_CONNECTION});
  CSite::SetConnectionStateSource({});
}

TEST_F(LaunchTest, WatchedLimitsReportTheirProcesses) {
  // One process gives three reports: created, terminated, really died. The helper starts a second
  // process, so limit 1 gives 3 reports for the program alone, while limits 2 and 0 give 6 for
  // both.
  const struct {
    int limit;
    size_t reports;
  } cases[] = {{1, 3}, {2, 6}, {0, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    reports_.clear();
    const std::string done = File("second-" + std::to_string(c.limit));
    // Taken before the launch, or the new thread would be counted in the value the test waits to
    // see again.
    const int threads = LauncherThreads();
    WatchedLaunch launch{{kHelper, "second", "300", done}, {}, "Jeu.Encre", "Jeu", c.limit};
    if (!TraceAllowed()) launch.method = jv::ProcessWatcher::Method::Reaped;
    ASSERT_TRUE(StartWatchedLaunch(launch, CLaunchDispatcher::Instance()));
    // The thread ends only after the second process is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LauncherThreads() == threads; }, 10000));
    // Holds for limit 1 too: a process beyond the limit goes unreported but is left to finish its
    // work.
    EXPECT_TRUE(fs::exists(done));
    // The thread may end while its last reports are still queued, so the event loop gets a moment
    // to deliver them.
    QTest::qWait(50);
    if (!TraceAllowed()) {
      EXPECT_EQ(reports_.size(), 3u);  // the subreaper reports the program alone
      continue;
    }
    ASSERT_EQ(reports_.size(), c.reports);
    EXPECT_EQ(reports_[0].kind, Kind::ProcessCreated);
    const pid_t program = reports_[0].pid;
    EXPECT_EQ(reports_[0].fileName, "Jeu.Encre");
    EXPECT_EQ(reports_[0].title, "Jeu");
    int created = 0, terminated = 0, died = 0;
    for (size_t i = 0; i < reports_.size(); ++i) {
      const LaunchReport& report = reports_[i];
      // The reports of one launch share a start time, also those of the second process, which ties
      // them together.
      EXPECT_EQ(report.startTime, reports_[0].startTime);
      created += report.kind == Kind::ProcessCreated;
      terminated += report.kind == Kind::ProcessTerminated;
      died += report.kind == Kind::ReallyDied;
      if (report.kind == Kind::ReallyDied) {
        // Keeps the index i - 1 below from wrapping around if a death came first.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(reports_[i - 1].kind, Kind::ProcessTerminated);
        EXPECT_EQ(reports_[i - 1].pid, report.pid);
      }
    }
    // Six reports make 6 / 3 = 2 processes created, and each of them must also be terminated and
    // dead.
    EXPECT_EQ(created, static_cast<int>(c.reports / 3));
    EXPECT_EQ(terminated, created);
    EXPECT_EQ(died, created);
    if (c.limit == 1) {
      EXPECT_EQ(reports_[1].pid, program);
    }
  }
}

// SIGTRAP is also the signal by which a tracer sees its own stops, so the watcher must tell the
// two apart. Delivered to the helper, it would kill it by default and leave no file. SIGUSR1, on
// the other hand, has to be passed on, or the handler would not run and the second line would be
// missing.
TEST_F(LaunchTest, TheProgramsOwnTrapIsContinuedAndItsSignalsReachIt) {
  if (!TraceAllowed()) GTEST_SKIP() << "ptrace is refused here";
  const std::string file = File("signals.txt");
  WatchedLaunch launch{{kHelper, "signals", file}, {}, "Jeu.Encre", "Jeu", 1};
  ASSERT_TRUE(StartWatchedLaunch(launch, CLaunchDispatcher::Instance()));
  ASSERT_TRUE(WaitForReports(3));
  EXPECT_EQ(jv::test::ReadFile(file), "after-trap\nusr1-handled\n");
}

// Limit 0 would report both processes under tracing; by reaping, the second one goes unreported
// even so. The thread still waits for it, which is why the file must exist once the thread count
// has dropped.
TEST_F(LaunchTest, TheForcedSubreaperReportsOnlyTheProgram) {
  const std::string done = File("orphan-done");
  WatchedLaunch launch{{kHelper, "second", "200", done}, {}, "Jeu.Encre", "Jeu", 0};
  launch.method = jv::ProcessWatcher::Method::Reaped;
  const int threads = LauncherThreads();
  ASSERT_TRUE(StartWatchedLaunch(launch, CLaunchDispatcher::Instance()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return LauncherThreads() == threads; }, 10000));
  QTest::qWait(50);
  EXPECT_TRUE(fs::exists(done));
  EXPECT_EQ(Kinds(),
            (std::vector<Kind>{Kind::ProcessCreated, Kind::ProcessTerminated, Kind::ReallyDied}));
  for (const LaunchReport& report : reports_) EXPECT_EQ(report.pid, reports_[0].pid);
}

TEST_F(LaunchTest, FailedStartsSayWhy) {
  const std::string notExecutable = File("bin/texte");
  jv::test::WriteFile(notExecutable, "bonjour\n");
  const std::string garbage = File("bin/abime");
  // The literal is split after \x7f because the E that follows is a hexadecimal digit and would be
  // read as part of the escape. The 6 bytes begin like an ELF program but break off within its
  // header, so the file may be executed and yet cannot be loaded.
  jv::test::WriteFile(garbage, std::string("\x7f"
                                           "ELF\x01\x02",
                                           6));
  fs::permissions(garbage, fs::perms::owner_all);
  const struct {
    std::string program;
    std::string folder;
    std::string reason;
  } cases[] = {
      {File("bin/absent"), "", "Ce fichier n'existe pas."},
      {notExecutable, "", "Accès refusé."},
      {garbage, "", "Format de fichier incorrect."},
      {kHelper, File("pas/de/dossier"), "Répertoire invalide."},
  };
  for (const auto& c : cases) {
    messages_.clear();
    reports_.clear();
    WatchedLaunch launch{{c.program, "sleep", "1"}, c.folder, "Jeu.Encre", "Mon jeu", 1};
    // The start returns true even for a program that cannot run: the failure comes later as a
    // message, and no process is reported.
    ASSERT_TRUE(StartWatchedLaunch(launch, CLaunchDispatcher::Instance()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.empty(); }, 10000)) << c.program;
    EXPECT_EQ(messages_[0], "Impossible de lancer l'application 'Mon jeu'.\n\n" + c.reason);
    EXPECT_TRUE(reports_.empty());
  }
}

// The reports must carry their own file name and title, since the item is deleted while the
// program still sleeps for 200 ms and nothing may reach back to it.
TEST_F(LaunchTest, ReportsOfADeletedItemStillNameIt) {
  auto item = std::make_unique<CApp>();
  item->SetFullPath(kHelper);
  item->SetFileName("Raccourci vers Jeu.Encre");
  item->SetTitle("Jeu", true);
  item->SetArguments("sleep 200");
  ASSERT_TRUE(item->Launch(false, nullptr, ""));
  // The adults remake the list while the program runs.
  item.reset();
  ASSERT_TRUE(WaitForReports(3));
  for (const LaunchReport& report : reports_) {
    EXPECT_EQ(report.fileName, "Raccourci vers Jeu.Encre");
    EXPECT_EQ(report.title, "Jeu");
  }
  EXPECT_TRUE(host_.failed.empty());
}

// The children's browser, as the desk's DDE finds it.
class BrowserDdeTest : public LaunchTest {
 protected:
  // The initializer may call File() because the base fixture, with its root_, is fully constructed
  // before the members of this class.
  std::string log_ = File("browser.log");
  std::string browser_;

  void SetUp() override {
    LaunchTest::SetUp();
    browser_ = jv::GetInstallPath() + "jbrowser";
    fs::create_directories(jv::GetInstallPath());
    // The link puts the fake browser where the desk looks for the real one. Its log shows whether
    // a browser was started, with which switches, and what it was told over DDE.
    fs::create_symlink(kFakeBrowser, browser_);
    root_.set("JV_FAKE_BROWSER_LOG", log_);
  }

  // The item belongs to the fixture, so a launch may go on using it after the call returns, up to
  // the end of the test.
  CApp* BrowserItem() {
    item_.SetFullPath(browser_);
    item_.SetTitle("Navigateur", true);
    return &item_;
  }

  CApp item_;
};

TEST_F(BrowserDdeTest, ARunningBrowserGetsTheAddressOnce) {
  std::vector<std::string> commands;
  std::mutex mutex;
  std::atomic<bool> stop{false};
  jv::DdeServer server({
      .connect = [](const std::string&, const std::string&) { return true; },
      .execute =
          [&](const std::string&, const std::string&, const std::string& command) {
            std::lock_guard lock(mutex);
            commands.push_back(command);
            return true;
          },
  });
  ASSERT_TRUE(server.registerService("JBROWSER"));
  // DDE is served from a second thread because the main one is busy launching and waiting. The
  // poll wakes at least about every 20 ms, so the loop soon notices stop.
  std::thread serving([&] {
    while (!stop) {
      pollfd ready{server.fd(), POLLIN, 0};
      if (poll(&ready, 1, 20) > 0) server.dispatch();
    }
  });
  ASSERT_TRUE(BrowserItem()->Launch(false, nullptr, "http://jeux.example/"));
  // Waits the full time instead of stopping at the first command, so that an address sent twice
  // would be seen. After the join nobody else touches the list, and it is read without the lock.
  QTest::qWait(1500);
  stop = true;
  serving.join();
  EXPECT_EQ(commands, (std::vector<std::string>{"[open(\"http://jeux.example/\")]"}));
  EXPECT_FALSE(fs::exists(log_));  // no new browser
}

// The browser is slow to answer and the launch names no address. It must be started once, with /o,
// and told the host's start page only when it is ready.
TEST_F(BrowserDdeTest, AStoppedBrowserIsStartedAndThenToldTheAddress) {
  root_.set("JV_FAKE_BROWSER_DELAY_MS", "1200");
  ASSERT_TRUE(BrowserItem()->Launch(true, nullptr, ""));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return jv::test::ReadFile(log_).find("execute") != std::string::npos; }, 10000));
  EXPECT_EQ(jv::test::ReadFile(log_), "started /o\nexecute [open(\"http://depart.example/\")]\n");
}

// Sites name the browser by its stored name, which is no file of the install.
TEST_F(BrowserDdeTest, TheStoredNameStartsTheInstalledBrowser) {
  root_.set("JV_FAKE_BROWSER_DELAY_MS", "300");
  // Only the link "jbrowser" exists in the install folder. The stored name with .exe has to lead
  // to it, without being reported as a failed item.
  item_.SetFullPath(jv::GetInstallPath() + "jbrowser.exe");
  ASSERT_TRUE(item_.Launch(false, nullptr, "http://jeux.example/"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return jv::test::ReadFile(log_).find("execute") != std::string::npos; }, 10000));
  EXPECT_EQ(jv::test::ReadFile(log_), "started /o\nexecute [open(\"http://jeux.example/\")]\n");
  EXPECT_TRUE(host_.failed.empty());
}

TEST_F(BrowserDdeTest, ASiteStartsTheInstalledBrowserWithItsSwitches) {
  root_.set("JV_FAKE_BROWSER_DELAY_MS", "300");
  CSite::SetConnectionStateSource([] { return 0; });
  CSite site;
  site.SetUrl("http://jeux.example/");
  // The site's own switch comes before the /o of the launch, as the log line "started /p /o"
  // shows.
  ASSERT_TRUE(site.OpenInBrowser("/p", false));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return jv::test::ReadFile(log_).find("execute") != std::string::npos; }, 10000));
  EXPECT_EQ(jv::test::ReadFile(log_), "started /p /o\nexecute [open(\"http://jeux.example/\")]\n");
  CSite::SetConnectionStateSource(nullptr);
}

TEST_F(BrowserDdeTest, ABrowserThatNeverAnswersIsGivenUp) {
  root_.set("JV_FAKE_BROWSER_DELAY_MS", "-1");  // it never serves DDE
  // The short 5 ms interval makes the window run through its attempts quickly. QPointer turns null
  // when the window is destroyed, so the test can see it go without holding a dangling pointer.
  QPointer<CAppDdeWnd> window = new CAppDdeWnd(std::chrono::milliseconds(5));
  ASSERT_TRUE(window->Create(BrowserItem()));
  ASSERT_TRUE(window->Open(true, nullptr, "http://jeux.example/", browser_, "", ""));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 15000));
  // A single "started" line shows that the browser was not started again while it stayed silent.
  EXPECT_EQ(jv::test::ReadFile(log_), "started /o\n");
}

}  // namespace
