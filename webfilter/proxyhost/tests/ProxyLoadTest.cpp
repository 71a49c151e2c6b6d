// jvproxy in child mode under load and failure, before nginx on the loopback: browsers that
// read slowly hold it to a bounded memory that goes back once they leave, idle connections
// never lock a browser out, a refused origin is a bad gateway, and a host started while the
// last one is still ending comes up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProxy.h"
#include "LoopbackClient.h"
#include "PeerServer.h"
#include "ProxyHost.h"
#include "SharedBlock.h"
#include "WindowEndpoint.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPage = "<html><body><p>Bonjour</p></body></html>\n";
constexpr size_t kBigAnswer = 10 * 1000 * 1000;
constexpr long kMemoryBoundKiB = 64 * 1024;
// How near its start the memory comes back once the load has gone.
constexpr long kNearStartKiB = 8 * 1024;

class ProxyLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    nginx_ = PeerServer::nginx(proxy_.root().path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    std::filesystem::create_directories(www() / "kid");
    jv::test::writeText((www() / "kid/page.html").string(), kPage);
  }

  std::filesystem::path www() const { return nginx_->folder() / "www"; }
  std::string origin() const { return "127.0.0.1:" + std::to_string(nginx_->port()); }
  std::vector<ChildProxy::Site> sites() const {
    return {{"http://" + origin() + "/kid/", ChildProxy::kBlocked}};
  }
  std::string request(const std::string& path) const {
    return "GET http://" + origin() + path + " HTTP/1.1\r\nHost: " + origin() + "\r\n\r\n";
  }
  // Whether the page comes through whole.
  bool pageShown() const {
    std::string got = LoopbackClient::exchange(proxy_.port(), request("/kid/page.html"));
    return got.starts_with("HTTP/1.1 200") && got.ends_with(kPage);
  }

  ChildProxy proxy_;
  std::unique_ptr<PeerServer> nginx_;
};

// Pictures and other bytes pass whole; a page goes through the filter.
void writeBigAnswers(const std::filesystem::path& folder) {
  std::string bytes(kBigAnswer, '\0');
  std::mt19937 random(7);
  for (char& c : bytes) c = static_cast<char>(random());
  jv::test::writeText((folder / "big.bin").string(), bytes);
  std::string page = "<html><body>\n";
  while (page.size() < kBigAnswer) {
    page +=
        "<p class=\"texte\">Un paragraphe de la page, <b>en gras</b> et <i>en italique</i>"
        "<script>alert(1)</script><img src=\"image.png\" onclick=\"f()\"></p>\n";
  }
  jv::test::writeText((folder / "big.html").string(), page + "</body></html>\n");
}

// A browser that asks for the answer and takes a few KiB of it a second.
class SlowReader {
 public:
  SlowReader(unsigned short port, const std::string& request) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int small = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
      ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
    }
    ::fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~SlowReader() { ::close(fd_); }
  SlowReader(const SlowReader&) = delete;
  SlowReader& operator=(const SlowReader&) = delete;

  void take(size_t bytes) {
    char piece[1024];
    ssize_t got = ::read(fd_, piece, std::min(bytes, sizeof piece));
    if (got > 0) received_ += static_cast<size_t>(got);
  }
  size_t received() const { return received_; }

 private:
  int fd_;
  size_t received_ = 0;
};

TEST_F(ProxyLoadTest, SlowBrowsersHoldTheProxyToABoundedMemoryThatGoesBackAfterwards) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under a sanitizer the proxy's memory is mostly the sanitizer's";
#endif
  writeBigAnswers(www() / "kid");
  ASSERT_TRUE(proxy_.start(sites()));
  ASSERT_TRUE(pageShown());
  const long start = proxy_.residentKiB();
  ASSERT_GT(start, 0);
  for (const char* path : {"/kid/big.bin", "/kid/big.html"}) {
    SCOPED_TRACE(path);
    long peak = 0;
    {
      std::vector<std::unique_ptr<SlowReader>> readers;
      for (int i = 0; i < 200; ++i) {
        readers.push_back(std::make_unique<SlowReader>(proxy_.port(), request(path)));
      }
      // 1 KiB four times a second each, for ten seconds; a proxy that reads its origin as fast
      // as it can is caught at once.
      for (auto end = Clock::now() + std::chrono::seconds(10);
           Clock::now() < end && peak <= kMemoryBoundKiB;) {
        for (auto& reader : readers) reader->take(1024);
        peak = std::max(peak, proxy_.residentKiB());
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
      EXPECT_LE(peak, kMemoryBoundKiB) << "from " << start << " KiB at start";
      size_t served = std::count_if(readers.begin(), readers.end(),
                                    [](const auto& reader) { return reader->received() > 0; });
      EXPECT_EQ(served, readers.size());
    }
    // The browsers left: within a minute the memory is back near where it started.
    long now = proxy_.residentKiB();
    for (auto end = Clock::now() + std::chrono::seconds(60);
         Clock::now() < end && now > start + kNearStartKiB;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      now = proxy_.residentKiB();
    }
    EXPECT_LE(now, start + kNearStartKiB)
        << "from " << start << " KiB at start, " << peak << " KiB at the peak";
    EXPECT_TRUE(pageShown());
  }
}

TEST_F(ProxyLoadTest, IdleConnectionsGiveWayToABrowserThatAsks) {
  constexpr int kIdle = 2000;
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < kIdle + 200) GTEST_SKIP() << "too few descriptors for the test";
  ASSERT_TRUE(proxy_.start(sites()));
  std::vector<int> idle;
  for (int i = 0; i < kIdle; ++i) {
    int fd = LoopbackClient::connect(proxy_.port());
    ASSERT_GE(fd, 0) << i;
    idle.push_back(fd);
  }
  // Every browser that sends a request is served, each time.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(pageShown()) << i;
  // The places went to them from the idle connections, which the proxy closed.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int closed = 0;
  for (int fd : idle) {
    char byte;
    if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) ++closed;
    ::close(fd);
  }
  EXPECT_GE(closed, kIdle - 1024);
}

TEST_F(ProxyLoadTest, AnOriginThatRefusesTheConnectionIsABadGateway) {
  ASSERT_TRUE(proxy_.start(sites()));
  std::string refused = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
  std::string got = LoopbackClient::exchange(
      proxy_.port(),
      "GET http://" + refused + "/kid/page.html HTTP/1.1\r\nHost: " + refused + "\r\n\r\n");
  EXPECT_NE(got.find("Location: http://_miq/html/err502.htm\r\n"), std::string::npos) << got;
}

// What a host killed a moment ago may still hold while its last threads end.
struct HeldPlace {
  const char* name;
  std::function<std::shared_ptr<void>()> hold;
};

TEST_F(ProxyLoadTest, AHostStartedWhileTheLastOneEndsComesUp) {
  const HeldPlace places[] = {
      {"window",
       [] { return std::shared_ptr<void>(jv::WindowEndpoint::serve(ProxyHost::kWindowClass)); }},
      {"engine", [] { return std::shared_ptr<void>(jv::SharedBlock::create("MIQ_BG_ALIVE", 1)); }},
  };
  ASSERT_TRUE(proxy_.prepare(sites(), ""));
  for (const HeldPlace& place : places) {
    SCOPED_TRACE(place.name);
    std::shared_ptr<void> held = place.hold();
    ASSERT_TRUE(held);
    proxy_.spawn();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    held.reset();
    ASSERT_TRUE(proxy_.running());
    EXPECT_TRUE(pageShown());
    EXPECT_EQ(proxy_.close(), 0);
  }
}

}  // namespace
