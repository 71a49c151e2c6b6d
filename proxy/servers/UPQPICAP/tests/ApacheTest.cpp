// The module inside a real Apache httpd on a free loopback port, with the adapter's test
// plug-in registered in the data root. Run as root, the server's child runs as nobody, so the
// data root is given to that account.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AdapterRoot.h"
#include "ChildProcess.h"
#include "PeerServer.h"
#include "TempWorkFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kApache = "/usr/sbin/apache2";
constexpr const char* kModules = "/usr/lib/apache2/modules";

// Gives the tree to nobody, links left as they are.
void giveToNobody(const fs::path& root) {
  // The iterator yields only what lies below the root, so the root itself is changed first. lchown
  // acts on a link and not its target, so the build's files keep their owner.
  lchown(root.c_str(), 65534, 65534);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    lchown(entry.path().c_str(), 65534, 65534);
  }
}

// The process id file, the error log and the served folder lie under the root, so runs do not
// touch an installed server's files. The User and Group lines appear only for root, since no other
// account can switch to them.
std::string config(const fs::path& root, unsigned short port) {
  std::ostringstream text;
  text << "ServerRoot \"" << root.string() << "\"\n"
       << "Listen 127.0.0.1:" << port << "\n"
       << "ServerName 127.0.0.1\n"
       << "PidFile \"" << (root / "httpd.pid").string() << "\"\n"
       << "ErrorLog \"" << (root / "error.log").string() << "\"\n"
       << "LogLevel warn\n"
       << "LoadModule mpm_event_module " << kModules << "/mod_mpm_event.so\n"
       << "LoadModule authz_core_module " << kModules << "/mod_authz_core.so\n"
       << "LoadModule mime_module " << kModules << "/mod_mime.so\n"
       << "LoadModule upqpicap_module " << UPQPICAP_MODULE << "\n"
       << "TypesConfig /etc/mime.types\n"
       // One child: one engine for the data root.
       << "StartServers 1\nServerLimit 1\nThreadsPerChild 8\nMaxRequestWorkers 8\n"
       << "MinSpareThreads 1\nMaxSpareThreads 8\n"
       << (geteuid() == 0 ? "User nobody\nGroup nogroup\n" : "") << "DocumentRoot \""
       << (root / "www").string() << "\"\n"
       << "<Directory \"" << (root / "www").string()
       << "\">\n  Require all granted\n</Directory>\n";
  return text.str();
}

// What one curl run left behind: its exit code and the files it wrote for head and body.
struct Reply {
  int exitCode;
  std::string head;
  std::string body;
};

}  // namespace

// Sends five requests through a live server, one each for the generator, the request editor, the
// HTML editor, a file no editor matches and a posted body, and then checks that the server stops
// in good order.
TEST(ApacheTest, TheModuleRunsTheEngineInsideApache) {
  ASSERT_TRUE(fs::exists(kApache)) << "apache2-bin is needed for this test";
  std::string curl = ChildProcess::find("curl");
  ASSERT_FALSE(curl.empty()) << "curl is needed for this test";
  fs::path root = MakeAdapterRoot();
  fs::create_directories(root / "www");
  std::ofstream(root / "www" / "index.html") << "<p>hello</p>";
  std::ofstream(root / "www" / "new.html") << "<p>new</p>";
  // The explicit length is needed because the text holds zero bytes, where a plain conversion
  // would stop. The tags are there to show a change if the HTML editor ran on a picture.
  const std::string picture("GIF89a\x01\x00\x01\x00<p>not html</p>", 21);
  std::ofstream(root / "www" / "picture.gif", std::ios::binary) << picture;
  unsigned short port = FreeLoopbackPort();
  std::ofstream(root / "httpd.conf") << config(root, port);
  // Comes after the files the server needs are written and before it starts, so the child running
  // as nobody can use all of them.
  if (geteuid() == 0) giveToNobody(root);

  // In the foreground, the server is the test's child until it ends: a server that detached
  // itself could still be on its way out of the starter's process group when that group ends.
  ChildProcess server({kApache, "-f", (root / "httpd.conf").string(), "-D", "FOREGROUND"},
                      root / "apache.out", root / "apache.err");

  int runs = 0;
  // Runs curl in a numbered folder of its own, so no reply reads an earlier one's files. The
  // server was started just before and may not listen yet; a refused connection is tried again up
  // to 20 times, a second apart.
  auto request = [&](std::vector<std::string> arguments) {
    fs::path run = root / ("curl" + std::to_string(++runs));
    fs::create_directories(run);
    std::vector<std::string> argv = {curl,
                                     "-sS",
                                     "--retry",
                                     "20",
                                     "--retry-connrefused",
                                     "--retry-delay",
                                     "1",
                                     "--max-time",
                                     "60",
                                     "-D",
                                     (run / "head").string(),
                                     "-o",
                                     (run / "body").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess client(argv, run / "out", run / "err");
    int code = client.wait();
    return Reply{code, TempWorkFolder::read(run / "head"), TempWorkFolder::read(run / "body")};
  };
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  Reply generated = request({base + "/generated"});
  EXPECT_EQ(generated.exitCode, 0);
  EXPECT_EQ(generated.body, "generated");
  EXPECT_NE(generated.head.find("X-Generated: yes"), std::string::npos) << generated.head;
  EXPECT_NE(generated.head.find("Content-Type: text/plain"), std::string::npos) << generated.head;

  Reply moved = request({base + "/old.html"});
  // rfind from position 0 tests for a prefix. curl is not told to follow redirects, so this head
  // is the 302 itself and not that of the new page.
  EXPECT_EQ(moved.head.rfind("HTTP/1.1 302", 0), 0u) << moved.head;
  EXPECT_NE(moved.head.find("Location: " + base + "/new.html"), std::string::npos) << moved.head;

  Reply page = request({base + "/index.html"});
  // The file on disk has lower case, so capitals prove that Apache's own output went through the
  // filter.
  EXPECT_EQ(page.body, "<P>HELLO</P>");
  EXPECT_NE(page.head.find("Content-Type: text/html"), std::string::npos) << page.head;

  Reply image = request({base + "/picture.gif"});
  EXPECT_EQ(image.body, picture);

  std::string posted;
  for (int i = 0; i < 10000; ++i) posted += static_cast<char>('a' + i % 26);
  std::ofstream(root / "posted") << posted;
  // --data-binary sends the file's bytes as they are, and the 10000 of them must come back in the
  // same order.
  Reply echo = request({"--data-binary", "@" + (root / "posted").string(), base + "/echo"});
  EXPECT_EQ(echo.body, posted);

  // The stop command finds the running server through the process id file named in the same
  // configuration, so it needs the same file.
  ChildProcess stop({kApache, "-f", (root / "httpd.conf").string(), "-k", "stop"},
                    root / "stop.out", root / "stop.err");
  EXPECT_EQ(stop.wait(), 0) << TempWorkFolder::read(root / "stop.err");
  // The stop command only signals the server, so its end is waited for separately; 0 means the
  // foreground process ended normally.
  EXPECT_EQ(server.wait(), 0) << TempWorkFolder::read(root / "apache.err");
  // Waits up to 30 seconds, 300 looks 100 ms apart, for the process id file to go.
  for (int i = 0; i < 300 && fs::exists(root / "httpd.pid"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(fs::exists(root / "httpd.pid")) << TempWorkFolder::read(root / "error.log");
  std::string log = TempWorkFolder::read(root / "error.log");
  // Apache logs "exit signal" when a child dies from a signal, so this catches a crash while the
  // engine runs or shuts down, even when the replies were right.
  EXPECT_EQ(log.find("exit signal"), std::string::npos) << log;
  fs::remove_all(root);
}
