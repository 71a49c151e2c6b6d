// The engine end to end on loopback: curl and plain sockets as browsers, nginx as the origin,
// the test plug-in's MEGs under their rules.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string_view>
#include <thread>

#include "AAutoMutex.h"
#include "ChildProcess.h"
#include "EngineHarness.h"
#include "FakeServer.h"
#include "MIQServer.h"

namespace {

// Shared by the tests here. It is null until the environment's SetUp has run and again after
// TearDown, so code that runs at static initialisation must not touch it.
EngineHarness* harness = nullptr;

// Starts one engine for the whole test process instead of one per test. The tests therefore share
// the engine's request list and the plug-in's counters, which is why they compare counter
// differences and drain requests before looking.
class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { harness = new EngineHarness; }
  void TearDown() override {
    delete harness;
    harness = nullptr;
  }
};

// The initialiser runs before main, which registers the environment in time for the test run.
// GoogleTest takes ownership of the object and deletes it, so nothing here may.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// A failed assertion or a skip in SetUp keeps the test body from running, so the bodies may rely
// on a started engine and an installed curl.
class EngineServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness->started());
    if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  }
  // Dereferences the nginx pointer, so it is for tests that need nginx. The port is looked up at
  // run time, and URLs are built from it rather than from a fixed number.
  std::string origin() const {
    return "http://127.0.0.1:" + std::to_string(harness->nginx()->port());
  }
  void needNginx() const {
    if (!harness->nginx()) GTEST_SKIP() << "nginx is not installed";
  }
  // The temporary stream is destroyed at the end of the statement, so the page is flushed and
  // closed before the caller requests it. Binary mode keeps the bytes and the length as given,
  // which the length checks depend on.
  static void servePage(const char* name, const std::string& text) {
    std::ofstream(harness->nginx()->folder() / "www" / name, std::ios::binary) << text;
  }
};

// Waits until the reaper has deleted every request.
bool requestsDrained() {
  // 300 rounds of 50 ms give the requests about 15 seconds to go before the answer is false.
  for (int i = 0; i < 300; ++i) {
    {
      // The lock is taken by hand and handed to the guard, whose scope is the inner block. The
      // mutex must not be held during the sleep below, or the threads that remove requests could
      // not get at the list.
      mtxClientRequests.lock();
      AAutoMutex unlock(&mtxClientRequests);
      if (clientRequests.empty()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The search resumes one character after the last match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
int countOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The browser sends BrowserAgent while nginx logs E2E-Agent, which shows that the request was
// edited on its way and not merely forwarded. The log is waited for because nginx may write its
// entry after curl has finished.
TEST_F(EngineServerTest, PageFromNginxPassesTheRequestEditorAndClosesTheConnection) {
  needNginx();
  servePage("page.html", "<p>hello</p>\n");
  EngineHarness::CurlRun run =
      harness->curl({"-H", "User-Agent: BrowserAgent", origin() + "/page.html"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.body, "<p>hello</p>\n");
  EXPECT_NE(run.head.find("200"), std::string::npos) << run.head;
  EXPECT_NE(run.head.find("Connection: close"), std::string::npos) << run.head;
  EXPECT_EQ(run.head.find("Keep-Alive"), std::string::npos) << run.head;
  std::string log = harness->nginx()->waitForLog("/page.html");
  EXPECT_NE(log.find("GET /page.html HTTP/1.0|E2E-Agent"), std::string::npos) << log;
  EXPECT_TRUE(requestsDrained());
}

// The host name cannot resolve, since .invalid is a reserved domain, so a body can come from the
// generator alone. Counting the Connection header catches a duplicate, which a plain search would
// miss.
TEST_F(EngineServerTest, PluginGeneratorAnswersAndTheBrowserGetsConnectionClose) {
  EngineHarness::CurlRun run = harness->curl({"http://nowhere.invalid/generated"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.body, "generated");
  EXPECT_EQ(countOf(run.head, "Connection: close"), 1) << run.head;
  EXPECT_EQ(run.head.find("keep-alive"), std::string::npos) << run.head;
  EXPECT_EQ(run.head.find("Keep-Alive"), std::string::npos) << run.head;
  EXPECT_EQ(run.head.find("Proxy-Connection"), std::string::npos) << run.head;
}

TEST_F(EngineServerTest, EditorRewritesTheOriginsPageAndTheMonitorSeesIt) {
  needNginx();
  servePage("edit.txt", "shout this\n");
  auto monitored = harness->pluginFunction<int (*)()>("E2E_monitoredBytes");
  ASSERT_NE(monitored, nullptr);
  // The counter runs on over the whole process, so the value before the request is subtracted from
  // the value after it.
  int before = monitored();
  EngineHarness::CurlRun run = harness->curl({origin() + "/edit.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.body, "SHOUT THIS\n");
  EXPECT_NE(run.head.find("Connection: close"), std::string::npos) << run.head;
  // The browser can have its whole page before the request is finished inside the engine. The
  // count is read once the request is gone, when it can no longer grow.
  ASSERT_TRUE(requestsDrained());
  // "shout this" is 10 characters and the line feed makes 11.
  EXPECT_EQ(monitored() - before, 11);
}

// The origin's page is fetched on the request's own worker while two editors, each reading the
// whole page before writing its head, take it in turn: the worker must go on writing the page.
TEST_F(EngineServerTest, TwoEditorsThatReadTheWholePageFirstBothRewriteIt) {
  needNginx();
  servePage("edit-twice.txt", "shout this");
  EngineHarness::CurlRun run = harness->curl({origin() + "/edit-twice.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // One editor puts the text in upper case and the other reverses it, so "shout this" becomes
  // "SIHT TUOHS". If either were left out, the case or the order of the letters would be wrong.
  EXPECT_EQ(run.body, "SIHT TUOHS");
  EXPECT_TRUE(requestsDrained());
}

// Editors whose start passes a response never see it: the page arrives byte for byte as the
// origin sent it, an editor between them still edits, an attached monitor still watches, and
// each start is asked once.
TEST_F(EngineServerTest, EditorsWhoseStartPassesNeverSeeTheResponse) {
  needNginx();
  std::string binary;
  // 251 is prime, so the pattern runs through the values 0 to 250 before it repeats. The page thus
  // holds NUL, CR, LF and bytes above 127, and text handling anywhere on the way would show as a
  // difference.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>(i * 7 % 251);
  // The last three numbers are increases caused by one request, not totals. In the last row
  // "<p>x</p>" becomes "p>x</p><" after the first rotation and ">x</p><p" after the second, which
  // accounts for the two edits.
  struct Case {
    const char* path;
    std::string page;
    std::string body;  // what the browser gets
    int starts;        // asked of the editors' starts
    int edits;         // calls of the editors that have a start
    int watched;       // bytes the attached monitor saw
  } cases[] = {
      {"/pass.bin", binary, binary, 2, 0, 0},
      {"/pass-upper.txt", "shout this", "SHOUT THIS", 2, 0, 0},
      {"/pass-watched.bin", binary, binary, 3, 0, 70000},
      // HTML is taken by both editors that have a start, each rotating the text by one.
      {"/pass-taken.html", "<p>x</p>", ">x</p><p", 2, 2, 0},
  };
  auto starts = harness->pluginFunction<int (*)()>("E2E_passStarts");
  auto edits = harness->pluginFunction<int (*)()>("E2E_passEdits");
  auto watched = harness->pluginFunction<int (*)()>("E2E_passWatchedBytes");
  ASSERT_TRUE(starts && edits && watched);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Skips the leading slash: joining an absolute path to the folder would replace the folder.
    servePage(c.path + 1, c.page);
    int startsBefore = starts(), editsBefore = edits(), watchedBefore = watched();
    EngineHarness::CurlRun run = harness->curl({origin() + c.path});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The bodies are compared inside EXPECT_TRUE so that a failure prints a size and 40 characters
    // instead of two binary pages of 70000 bytes.
    EXPECT_TRUE(run.body == c.body) << run.body.size() << " bytes: " << run.body.substr(0, 40);
    // The page's size is right for the edited rows as well, because upper-casing and rotating keep
    // the length.
    EXPECT_NE(run.head.find("Content-Length: " + std::to_string(c.page.size()) + "\r\n"),
              std::string::npos)
        << run.head;
    ASSERT_TRUE(requestsDrained());
    EXPECT_EQ(starts() - startsBefore, c.starts);
    EXPECT_EQ(edits() - editsBefore, c.edits);
    EXPECT_EQ(watched() - watchedBefore, c.watched);
  }
}

// Curl must fail, since the generator's exception leaves it without a proper answer. The second
// request then proves that the engine still serves after the exception.
TEST_F(EngineServerTest, AThrowingGeneratorEndsOnlyItsRequest) {
  EngineHarness::CurlRun failed = harness->curl({"http://nowhere.invalid/throw"});
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_TRUE(requestsDrained());
  EngineHarness::CurlRun next = harness->curl({"http://nowhere.invalid/generated"});
  ASSERT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_EQ(next.body, "generated");
}

// The -p option makes curl open a tunnel with CONNECT, and curl reports the proxy's refusal on its
// error output rather than as a page. The edit counter must rise, which shows that the plug-in's
// request editor was asked about the CONNECT as well.
TEST_F(EngineServerTest, PluginRefusesAConnectTunnel) {
  int edits = harness->pluginFunction<int (*)()>("E2E_requestEdits")();
  EngineHarness::CurlRun run = harness->curl({"-p", "https://refused.example/"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("403"), std::string::npos) << run.errors;
  EXPECT_GT(harness->pluginFunction<int (*)()>("E2E_requestEdits")(), edits);
  EXPECT_TRUE(requestsDrained());
}

TEST_F(EngineServerTest, ConnectWithoutAPluginAnswerOpensTheTunnel) {
  needNginx();
  servePage("tunnel.txt", "through the tunnel");
  int fd = harness->connectToEngine();
  ASSERT_GE(fd, 0);
  std::string target = "127.0.0.1:" + std::to_string(harness->nginx()->port());
  std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  const std::string established = "HTTP/1.0 200 Connection Established\r\n";
  std::string line(established.size(), '\0');
  // Reads the length of the expected status line and no more, waiting if it arrives in pieces. The
  // rest of the engine's head stays in the socket and later comes out in front of nginx's answer,
  // so that answer is searched rather than compared whole.
  ASSERT_EQ(recv(fd, line.data(), line.size(), MSG_WAITALL), static_cast<ssize_t>(line.size()));
  EXPECT_EQ(line, established);
  // The request inside the tunnel is HTTP/1.0 without keep-alive, so nginx closes after the page
  // and readToEnd returns without waiting for its limit.
  std::string get = "GET /tunnel.txt HTTP/1.0\r\nHost: " + target + "\r\n\r\n";
  send(fd, get.data(), get.size(), MSG_NOSIGNAL);
  std::string answer = EngineHarness::readToEnd(fd);
  close(fd);
  EXPECT_NE(answer.find("through the tunnel"), std::string::npos) << answer;
  EXPECT_TRUE(requestsDrained());
}

// Lines end at CR LF only: a head that another reader would end elsewhere is refused.
TEST_F(EngineServerTest, HeadsEndOnlyAtCrLf) {
  for (const char* end : {"\r\n\r\n", "\n\n", "\r\r", "\r\n\n", "\n\r\n"}) {
    std::string answer =
        harness->exchange(std::string("GET http://nowhere.invalid/generated HTTP/1.0") + end);
    // The comparison is made through string_view because comparing two char pointers would compare
    // addresses, not text.
    if (std::string_view(end) == "\r\n\r\n") {
      EXPECT_NE(answer.find("generated"), std::string::npos) << answer;
    } else {
      // Searching backwards from position 0 can match at the start alone, so this is a prefix
      // test.
      EXPECT_EQ(answer.rfind("HTTP/1.0 400 Bad Request\r\n", 0), 0u) << answer;
    }
  }
}

TEST_F(EngineServerTest, ChunkedBodyWithoutLengthIsRefused) {
  std::string answer = harness->exchange(
      "POST http://nowhere.invalid/generated HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5\r\nhello\r\n0\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.0 411 Length Required\r\n", 0), 0u) << answer;
  EXPECT_TRUE(requestsDrained());
}

// Requests and origins that go wrong: the status the browser gets, and whether a page that was
// cut short reaches it with a reset rather than a clean close.
TEST_F(EngineServerTest, FaultsGetASoundAnswer) {
  // NONE needs no origin. With SILENT_CLOSE the script reads the head and returns without a byte;
  // with CUT_BODY it promises 1000 bytes and sends the 4 of "part".
  enum class Origin { NONE, SILENT_CLOSE, CUT_BODY };
  struct Case {
    const char* name;
    std::string request;  // "ORIGIN" stands for the scripted origin's host and port.
    Origin origin;
    const char* answer;  // How the answer starts.
    bool reset;
  };
  const std::string filler = "X-Filler: " + std::string(1000, 'x') + "\r\n";
  std::string bigHead = "GET http://nowhere.invalid/generated HTTP/1.0\r\n";
  while (bigHead.size() < 80 * 1024) bigHead += filler;
  // The bad ports would become valid ones if cut to 16 bits: 83616 - 65536 = 18080 and 99999 -
  // 65536 = 34463. The NUL is appended as a character because a literal passed to std::string
  // would end at it. An overlong request line gets 414, while a head of many ordinary lines gets
  // 431.
  const Case cases[] = {
      {"origin closes without a byte", "GET http://ORIGIN/x HTTP/1.0\r\n\r\n", Origin::SILENT_CLOSE,
       "HTTP/1.0 502 Bad Gateway\r\n", false},
      {"origin cuts the body short", "GET http://ORIGIN/x HTTP/1.0\r\n\r\n", Origin::CUT_BODY,
       "HTTP/1.0 200 OK\r\n", true},
      {"port above 65535", "GET http://127.0.0.1:83616/ HTTP/1.0\r\n\r\n", Origin::NONE,
       "HTTP/1.0 400 ", false},
      {"tunnel port above 65535", "CONNECT 127.0.0.1:99999 HTTP/1.0\r\n\r\n", Origin::NONE,
       "HTTP/1.0 400 Bad Request\r\n", false},
      {"HTTP/0.9 request line", "GET /\r\n", Origin::NONE, "HTTP/1.0 400 Bad Request\r\n", false},
      {"NUL in the head",
       std::string("GET http://nowhere.invalid/generated HTTP/1.0\r\nX: a") + '\0' + "b\r\n\r\n",
       Origin::NONE, "HTTP/1.0 400 Bad Request\r\n", false},
      {"head beyond 64 KiB", bigHead + "\r\n", Origin::NONE,
       "HTTP/1.0 431 Request Header Fields Too Large\r\n", false},
      {"request line beyond 64 KiB",
       "GET http://nowhere.invalid/" + std::string(70 * 1024, 'a') + " HTTP/1.0\r\n\r\n",
       Origin::NONE, "HTTP/1.0 414 URI Too Long\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that the origin goes before the next case begins; its script
    // refers to the current case by reference.
    std::unique_ptr<FakeServer> origin;
    std::string request = c.request;
    if (c.origin != Origin::NONE) {
      origin = std::make_unique<FakeServer>([&](int fd) {
        FakeServer::readHead(fd);
        if (c.origin == Origin::CUT_BODY) {
          FakeServer::send(fd, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\npart");
        }
      });
      // 6 is the length of "ORIGIN". The port is known once the server exists, so the request can
      // be completed no earlier.
      request.replace(request.find("ORIGIN"), 6, "127.0.0.1:" + std::to_string(origin->port()));
    }
    int fd = harness->connectToEngine();
    ASSERT_GE(fd, 0);
    // The engine may answer while the request still arrives; only its answer counts.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    bool reset = false;
    std::string answer = EngineHarness::readToEnd(fd, &reset);
    close(fd);
    EXPECT_TRUE(answer.starts_with(c.answer)) << answer.substr(0, 200);
    // For the cut body the reset is the browser's sign that 4 bytes are not the whole page, since
    // the 200 has already been sent by then.
    EXPECT_EQ(reset, c.reset);
  }
  EXPECT_TRUE(requestsDrained());
}

// The origin says nothing; the browser gives up. Without the origin's connection being given
// up with it, both would wait for the 300 s relay limit.
TEST_F(EngineServerTest, BrowserLeavingFreesTheSilentOriginsConnection) {
  using Clock = std::chrono::steady_clock;
  // Written on the origin's thread and read on the test's, hence a plain tick count in an atomic
  // instead of a time_point.
  std::atomic<Clock::rep> originEnded{0};
  Clock::time_point left;
  {
    // The origin lives in an inner block so that it is destroyed before the time its script stored
    // is read.
    FakeServer origin([&](int fd) {
      FakeServer::readHead(fd);
      // After the head the script sends nothing and reads on until its connection ends, so the
      // time stored next is when the engine let go of it.
      FakeServer::readAll(fd);
      originEnded = Clock::now().time_since_epoch().count();
    });
    int fd = harness->connectToEngine();
    ASSERT_GE(fd, 0);
    std::string request =
        "GET http://127.0.0.1:" + std::to_string(origin.port()) + "/silent HTTP/1.0\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Gives the engine time to reach the origin, so that the browser leaves during the wait for an
    // answer and not before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    left = Clock::now();
    close(fd);
  }
  auto freed = Clock::time_point(Clock::duration(originEnded.load())) - left;
  EXPECT_LT(freed, std::chrono::seconds(10))
      << std::chrono::duration_cast<std::chrono::milliseconds>(freed).count() << " ms";
  EXPECT_TRUE(requestsDrained());
}

// No answer is read here: the outcome is seen in the request list, which must empty although the
// browser left while the generator was holding the request.
TEST_F(EngineServerTest, BrowserLeavingWhileTheGeneratorWaitsAbortsTheRequest) {
  int fd = harness->connectToEngine();
  ASSERT_GE(fd, 0);
  std::string request = "GET http://nowhere.invalid/slow HTTP/1.0\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  close(fd);
  EXPECT_TRUE(requestsDrained());
}

TEST_F(EngineServerTest, SecondEngineInTheSameRootIsRefused) {
  _miqiitargs args{16, 0, 1, 0};
  // The harness's engine is already running in this data root, so a second start from the same
  // process must fail and leave the first one serving the later tests.
  EXPECT_EQ(MIQServerInit(&args), -1);
}

// A plain TEST without the fixture, so it also runs where curl is missing.
TEST(EngineSwitchTest, EnableSwitchIsKeptInTheSettings) {
  ASSERT_TRUE(harness->started());
  EXPECT_STREQ(GetMIQVersion(), "MIQ 3.0");
  EnableMIQ(0);
  EXPECT_EQ(IsMIQEnabled(), 0);
  // Switching on again both checks the other direction and leaves the shared engine enabled for
  // whatever test follows.
  EnableMIQ(1);
  EXPECT_EQ(IsMIQEnabled(), 1);
}

}  // namespace
