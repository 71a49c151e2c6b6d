/*
 * Runs the built upmiqbg program as a child process and judges it by its exit code, its output
 * files and the pages it serves. The fixture gives each test a temporary data root, handed to the
 * children through the environment, so what one run registers is there for the next run of the
 * same test. Commands that end by themselves go through run(), while servers are launched with
 * start(), reached with fetch() and then stopped by the test. Tests that need curl or nginx are
 * skipped where it is not installed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "InstallFolder.h"
#include "PeerServer.h"
#include "SharedBlock.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a check on its text fails instead of
// throwing.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A data root with loopback-only settings and an install of its own named as the install
// path: the build's install folder with the test plug-in added. A fresh one holds nothing.
class UpmiqbgTest : public ::testing::Test {
 protected:
  explicit UpmiqbgTest(bool fresh = false) {
    std::string pattern = (fs::temp_directory_path() / "upmiqbg-XXXXXX").string();
    // mkdtemp replaces the six X in place, which is why it gets the writable buffer of `pattern`.
    root_ = mkdtemp(pattern.data());
    // Children inherit the environment, so this must be set before the first start. The final 1
    // overwrites the value left by the test before.
    setenv("JOYVALE_ROOT", root_.c_str(), 1);
    if (fresh) return;
    std::ofstream(root_ / "upmiq.ini")
        << "[MIQ]\nHasSeenSetup=1\n[TCPIP]\nListenAddress=127.0.0.1\n";
    fs::path install = MakeInstallFolder(root_);
    // Linking the entries one by one gives a folder to which the test plug-in can be added without
    // touching the build's own.
    for (const auto& entry : fs::directory_iterator(fs::path(UPMIQBG_PROGRAM).parent_path())) {
      fs::create_symlink(entry.path(), install / entry.path().filename());
    }
    fs::create_symlink(UPMIQBG_E2E_PLUGIN, install / "libe2eplug.so");
  }
  // remove_all deletes symbolic links without following them, so the build files behind them stay.
  ~UpmiqbgTest() override { fs::remove_all(root_); }

  struct Run {
    int code;
    std::string out;
    std::string err;
  };
  // Runs upmiqbg to its end.
  Run run(const std::vector<std::string>& arguments) {
    std::unique_ptr<ChildProcess> process = start(arguments);
    int code = process->wait();
    return {code, fileText(root_ / out()), fileText(root_ / err())};
  }
  std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments) {
    // Raised before the file names are made: the first run writes out1 and err1, the second out2
    // and err2. out() and err() name the latest start only, so a test that starts another program
    // while a server runs must save the server's names first.
    ++runs_;
    std::vector<std::string> argv = {UPMIQBG_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(argv, root_ / out(), root_ / err());
  }
  std::string out() const { return "out" + std::to_string(runs_); }
  std::string err() const { return "err" + std::to_string(runs_); }
  fs::path writeFile(const char* name, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // child reads it.
    std::ofstream(root_ / name) << text;
    return root_ / name;
  }
  // Registers the end-to-end test plug-in, whose generator answers ".../generated".
  void registerTestPlugin() {
    fs::path file = writeFile(
        "e2e.reg", "module: E2E\ntype: dll\ndll: e2eplug\nname: E2E\ndescription: Test\n");
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(run({"-crf" + file.string()}).code, 0);
  }

  struct Fetched {
    int code;            // curl's
    std::string status;  // the HTTP status code
    std::string body;
  };
  // The URL through the server on `port`, by curl, which retries while the server starts (its
  // own limit bounds a broken run); the body is kept in the file `name`.
  Fetched fetch(unsigned short port, const std::string& url, const std::string& name = "body") {
    // curl does not count a refused connection among the errors worth a retry unless told so, and
    // the server may not be listening yet. The body goes to the -o file, which leaves standard
    // output, "curl.out", with the status code alone.
    ChildProcess client(
        {ChildProcess::find("curl"), "-sS", "--retry", "20", "--retry-connrefused", "--retry-delay",
         "1", "--max-time", "60", "-x", "http://127.0.0.1:" + std::to_string(port), "-o",
         (root_ / name).string(), "-w", "%{http_code}", url},
        root_ / "curl.out", root_ / "curl.err");
    int code = client.wait();
    // An ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(code, 0) << fileText(root_ / "curl.err");
    return {code, fileText(root_ / "curl.out"), fileText(root_ / name)};
  }

  fs::path root_;
  int runs_ = 0;
};

TEST_F(UpmiqbgTest, WrongCommandLinesPrintTheUsageAndFail) {
  // The list covers an unknown letter, switches without their value, a port above 65535, a port
  // that is no number, a word without a dash and a lone dash.
  for (const char* arg : {"-x", "-p", "-p70000", "-pabc", "-t", "-l", "-j", "plain", "-"}) {
    Run result = run({arg});
    EXPECT_EQ(result.code, 1) << arg;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(result.out.rfind("\nWeb Browser Proxy Server\n\nUsage:\tupmiqbg [options]\n", 0), 0u)
        << arg;
  }
  Run missing = run({"-crf"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out.rfind("Missing filename....\n\nWeb Browser Proxy Server", 0), 0u);
}

TEST_F(UpmiqbgTest, RegistrationFileRegistersOnceAndTheQueryListsIt) {
  // The record is complete at its description line; the line after it falls into a new record that
  // never fills up. No version is given, so the listing shows 1.0.
  fs::path file = writeFile("filter.reg",
                            "module: Filter\ntype: dll\ndll: filt\nname: Page filter\n"
                            "description: Filters pages\nignored line\n");
  EXPECT_EQ(run({"-crf" + file.string()}).code, 0);
  // This is a new process, so the refusal shows that the record outlived the first one.
  Run again = run({"-crf" + file.string()});
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.out, "Registration of Filter failed!  Reason: Already registered\n");
  // The scan stops at "-cq", so the port is not read and no server starts.
  Run listing = run({"-cq", "-p9000"});
  EXPECT_EQ(listing.code, 0);
  EXPECT_EQ(listing.out,
            "Registered information for Filter\n"
            "   Plugin Type     : DLL\n"
            "   Descriptive Name: Page filter\n"
            "   Description     : Filters pages\n"
            "   DLL Name        : filt\n"
            "   Version         : 1.0\n"
            "   Enabled         : 1\n");
  EXPECT_EQ(run({"-cda"}).code, 0);
  EXPECT_EQ(run({"-cq"}).out, "");
}

TEST_F(UpmiqbgTest, ServesThroughARegisteredPluginUntilSigterm) {
  if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  fs::path file = writeFile("e2e.reg",
                            "module: E2E\nversion: 2 1\ntype: dll\ndll: e2eplug\n"
                            "name: End-to-end plug-in\ndescription: Test MEGs\n");
  ASSERT_EQ(run({"-crf" + file.string()}).code, 0);
  unsigned short port = FreeLoopbackPort();
  std::unique_ptr<ChildProcess> server = start({"-p" + std::to_string(port)});
  // Saved now, because the second run below moves out() on to its own file.
  std::string serverOut = out();

  // Names under .invalid never resolve, so this body can only come from the plug-in.
  EXPECT_EQ(fetch(port, "http://nowhere.invalid/generated").body, "generated");

  // A different free port makes sure that the second server fails because the first one is running
  // and not because its port is taken.
  Run second = run({"-p" + std::to_string(FreeLoopbackPort())});
  EXPECT_EQ(second.code, 2);
  EXPECT_NE(second.err.find("Unable to start MIQ, another copy may already be running\n"),
            std::string::npos)
      << second.err;

  // SIGTERM ends the server cleanly.
  ASSERT_TRUE(server->running());
  server->stop();
  EXPECT_EQ(server->wait(), 0) << fileText(root_ / serverOut);
}

TEST_F(UpmiqbgTest, ServerKilledHardDoesNotBlockTheNextStart) {
  if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  ASSERT_NO_FATAL_FAILURE(registerTestPlugin());
  unsigned short port = FreeLoopbackPort();
  std::string portArg = "-p" + std::to_string(port);
  // posix_spawn needs a null-terminated array of writable pointers; they point into `portArg`,
  // which stays alive for the whole test.
  std::vector<char*> argv = {const_cast<char*>(UPMIQBG_PROGRAM), portArg.data(), nullptr};
  pid_t crashing = 0;
  ASSERT_EQ(posix_spawn(&crashing, UPMIQBG_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
  // Waiting for an answer makes sure the server is fully up when it is killed. The two fetches use
  // separate files, so the second cannot read a body left by the first.
  EXPECT_EQ(fetch(port, "http://nowhere.invalid/generated", "first").body, "generated");
  // SIGKILL cannot be caught, so the server gets no chance to clean up.
  kill(crashing, SIGKILL);
  int status = 0;
  // Reaping the child makes sure it has ended before the next server starts on the same port.
  waitpid(crashing, &status, 0);

  std::unique_ptr<ChildProcess> restarted = start({portArg});
  EXPECT_EQ(fetch(port, "http://nowhere.invalid/generated", "second").body, "generated");
  restarted->stop();
  EXPECT_EQ(restarted->wait(), 0) << fileText(root_ / err());
}

// A new user's first try: an empty data root (no settings, no plug-in registered, no install
// path), so the program serves from its own folder, the build's.
class FreshRootTest : public UpmiqbgTest {
 protected:
  FreshRootTest() : UpmiqbgTest(true) {}
};

TEST_F(FreshRootTest, TheFirstAnswerIsTheSetupPageThenPagesPass) {
  std::unique_ptr<PeerServer> origin = PeerServer::nginx(root_ / "nginx");
  if (ChildProcess::find("curl").empty() || !origin) {
    GTEST_SKIP() << "curl or nginx is not installed";
  }
  std::ofstream(root_ / "nginx" / "www" / "page.html") << "<html>Bonjour</html>";
  unsigned short port = FreeLoopbackPort();
  std::unique_ptr<ChildProcess> server = start({"-p" + std::to_string(port)});
  std::string serverOut = out();

  std::string page = "http://127.0.0.1:" + std::to_string(origin->port()) + "/page.html";
  // The same address is fetched twice: the first answer is the setup page, which mentions the
  // wanted page, and the second is the page itself.
  Fetched setup = fetch(port, page, "setup");
  EXPECT_EQ(setup.status, "200");
  EXPECT_NE(setup.body.find("<h2>MIQ Setup</h2>"), std::string::npos) << setup.body;
  EXPECT_NE(setup.body.find(page), std::string::npos) << setup.body;
  Fetched passed = fetch(port, page, "page");
  EXPECT_EQ(passed.status, "200");
  EXPECT_EQ(passed.body, "<html>Bonjour</html>");
  EXPECT_FALSE(fs::exists(root_ / "JVC"));

  server->stop();
  EXPECT_EQ(server->wait(), 0) << fileText(root_ / serverOut);
}

TEST_F(UpmiqbgTest, AServerStartedWhileTheLastOneEndsWaitsForIt) {
  if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  ASSERT_NO_FATAL_FAILURE(registerTestPlugin());
  // The engine's guard, as a server killed a moment ago holds it while its threads end.
  std::unique_ptr<jv::SharedBlock> ending = jv::SharedBlock::create("MIQ_BG_ALIVE", 1);
  ASSERT_TRUE(ending);
  unsigned short port = FreeLoopbackPort();
  std::unique_ptr<ChildProcess> server = start({"-p" + std::to_string(port)});
  // The pause keeps the guard held while the new server starts up. A server that gave up at once
  // would be gone by the fetch below.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ending.reset();
  EXPECT_EQ(fetch(port, "http://nowhere.invalid/generated").body, "generated");
  ASSERT_TRUE(server->running());
  server->stop();
  EXPECT_EQ(server->wait(), 0) << fileText(root_ / err());
}

TEST_F(UpmiqbgTest, PortInUseEndsTheServerAtOnceWithAFailure) {
  int busy = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so bind picks a free one, and getsockname later writes it back in network
  // byte order.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(busy, 1), 0);
  getsockname(busy, reinterpret_cast<sockaddr*>(&address), &length);
  Run result = run({"-p" + std::to_string(ntohs(address.sin_port))});
  // Closed only after the run, since the port has to stay taken while the program tries to listen
  // on it.
  close(busy);
  EXPECT_EQ(result.code, 2);
  EXPECT_NE(result.err.find("Unable to listen on port"), std::string::npos) << result.err;
}

}  // namespace

TEST_F(UpmiqbgTest, SingleRequestModeAnswersTheRequestOfTheInputFile) {
  std::unique_ptr<PeerServer> nginx = PeerServer::nginx(root_ / "nginx");
  if (!nginx) GTEST_SKIP() << "nginx is not installed";
  std::ofstream(root_ / "nginx" / "www" / "page.html") << "<p>from nginx</p>";
  // The program makes the data root its working directory, so the plain names "input.file" and
  // "output.file" refer to files there. The empty line ends the request's headers.
  writeFile("input.file", "GET http://127.0.0.1:" + std::to_string(nginx->port()) +
                              "/page.html HTTP/1.0\r\nUser-Agent: test\r\n\r\n");
  Run result = run({"-s", "-p" + std::to_string(FreeLoopbackPort())});
  EXPECT_EQ(result.code, 0) << result.err;
  std::string answer = fileText(root_ / "output.file");
  EXPECT_EQ(answer.rfind("HTTP/1.", 0), 0u) << answer;
  EXPECT_NE(answer.find(" 200 "), std::string::npos) << answer;
  // The 4 skips the blank line's "\r\n\r\n", leaving the body alone.
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "<p>from nginx</p>");
  // The page could be right without this, but the log proves that the request and its user agent
  // reached nginx.
  EXPECT_NE(nginx->log().find("GET /page.html HTTP/1.0|test"), std::string::npos) << nginx->log();
}
