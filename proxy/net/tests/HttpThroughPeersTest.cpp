/*
 * End-to-end tests of ServeHttp, with real programs on both sides of it: curl as the browser,
 * nginx as the origin, and tinyproxy or dante in between where a test starts one. A test first
 * puts pages in place and changes the upstream settings through socketsInfo, then calls fetch(),
 * which hands curl's accepted connection and request to ServeHttp on the test's own thread. The
 * response, errors and exit code in browser_ are read only after fetch() has returned, and the
 * peers' logs then show what travelled upstream.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CurlBrowser.h"
#include "GeneratorHarness.h"
#include "MIQIPInformation.h"
#include "NetTestFolder.h"
#include "PeerServer.h"

namespace {

// curl asks the generator, as an HTTP/1.1 browser that keeps connections alive, for pages
// nginx serves; nginx keeps idle connections far longer than curl may wait, so an answer that
// ends only with a keep-alive time-out fails the run.
class CurlThroughGeneratorTest : public testing::Test {
 protected:
  void SetUp() override {
    nginx_ = PeerServer::nginx(folder_.path() / "nginx");
    // A skip here also keeps the test body from running, so the tests can use nginx_ without
    // checking it for null.
    if (!nginx_) GTEST_SKIP() << "nginx (Debian package nginx-light) is not installed";
    if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
    MIQIPInformation::create();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(nginx_->port()) + path;
  }
  // nginx's root is the www folder, so a page can be added while nginx is already running.
  void serve(const std::string& file, const std::string& content) {
    NetTestFolder::write(nginx_->folder() / "www" / file, content);
  }

  // Runs curl with the arguments through the generator: curl's exit code.
  int fetch(const std::vector<std::string>& arguments) {
    browser_ = CurlBrowser::start(folder_.path() / "curl", arguments);
    std::unique_ptr<MIQSocket> connection = browser_->accept();
    ServeHttp(*connection, browser_->requestHead(), browser_->requestBody());
    // The connection object is still alive while curl is awaited, so its destructor cannot be what
    // ends the answer for curl.
    return browser_->finish();
  }

  // Declared first and so destroyed last: curl and nginx are gone before their folder is deleted.
  NetTestFolder folder_;
  std::unique_ptr<PeerServer> nginx_;
  std::unique_ptr<CurlBrowser> browser_;
};

TEST_F(CurlThroughGeneratorTest, GetsPagesStraightFromTheOrigin) {
  std::string big;
  // 7 is odd, so the values 0, 7, 14, ... pass through all 256 bytes before repeating; NUL, CR and
  // LF are therefore in the body too.
  for (int i = 0; big.size() < 1500000; ++i) big += static_cast<char>(i * 7 % 256);
  serve("big.bin", big);
  ASSERT_EQ(fetch({"--compressed", url("/big.bin")}), 0) << browser_->errors();
  EXPECT_EQ(browser_->responseBody(), big);
  EXPECT_NE(browser_->responseHead().find("\r\nConnection: close\r\n"), std::string::npos)
      << browser_->responseHead();
  EXPECT_NE(browser_->requestHead().find("HTTP/1.1\r\n"), std::string::npos);
  // The fields follow nginx's "wire" log format, where "-" marks a header that was not sent. The
  // expression must match the whole log, so a second request would fail it too. curl spoke
  // HTTP/1.1 and offered compression, yet nginx sees HTTP/1.0, "close" and "identity".
  EXPECT_THAT(nginx_->waitForLog("GET"),
              testing::MatchesRegex("GET /big.bin HTTP/1.0\\|curl/[0-9.]+ \\(via MIQ Proxy "
                                    "Server 3.0\\)\\|close\\|-\\|identity\\|-\\|-\\|-\n"));
}

TEST_F(CurlThroughGeneratorTest, PostsThroughTheUpstreamProxy) {
  std::unique_ptr<PeerServer> tinyproxy = PeerServer::tinyproxy(folder_.path() / "tinyproxy");
  if (!tinyproxy) GTEST_SKIP() << "tinyproxy is not installed";
  socketsInfo->setProxyServer("127.0.0.1", tinyproxy->port(), MIQIPInformation::PROTOCOL_HTTP, 1);
  std::string body(20000, 'b');
  NetTestFolder::write(folder_.path() / "upload.txt", body);
  // The empty "Expect:" stops curl from sending that header and waiting for a 100 answer before
  // the body; -T makes the request a PUT.
  ASSERT_EQ(
      fetch({"-H", "Expect:", "-T", (folder_.path() / "upload.txt").string(), url("/put.txt")}), 0)
      << browser_->errors();
  // nginx answers 201 because put.txt did not exist before; replacing a file would give 204.
  EXPECT_NE(browser_->responseHead().find(" 201 "), std::string::npos) << browser_->responseHead();
  EXPECT_EQ(NetTestFolder::read(nginx_->folder() / "www" / "put.txt"), body);
  EXPECT_NE(tinyproxy->waitForLog("PUT " + url("/put.txt") + " HTTP/1.0")
                .find("PUT " + url("/put.txt") + " HTTP/1.0"),
            std::string::npos)
      << "the proxy gets the absolute URL, as HTTP/1.0";
}

TEST_F(CurlThroughGeneratorTest, GetsPagesThroughTheSocksServer) {
  std::unique_ptr<PeerServer> dante = PeerServer::dante(folder_.path() / "dante");
  if (!dante) GTEST_SKIP() << "danted (Debian package dante-server) is not installed";
  socketsInfo->setSocksServer("127.0.0.1", dante->port(), 1);
  serve("index.html", "through socks");
  ASSERT_EQ(fetch({url("/index.html")}), 0) << browser_->errors();
  EXPECT_EQ(browser_->responseBody(), "through socks");
  // dante logs an address and its port joined by a dot, as in 127.0.0.1.8080.
  std::string target = "127.0.0.1." + std::to_string(nginx_->port());
  EXPECT_NE(dante->waitForLog(target).find(target), std::string::npos) << dante->log();
}

TEST_F(CurlThroughGeneratorTest, NoProxyHostsAreReachedDirectly) {
  // Nothing listens on the proxy's port, so the page can arrive only if the pattern 127.0.0.*
  // makes the request bypass the proxy.
  socketsInfo->setProxyServer("127.0.0.1", FreeLoopbackPort(), MIQIPInformation::PROTOCOL_ANY, 1);
  socketsInfo->addNoProxyFor("127.0.0.*");
  serve("index.html", "direct");
  ASSERT_EQ(fetch({url("/index.html")}), 0) << browser_->errors();
  EXPECT_EQ(browser_->responseBody(), "direct");
}

TEST_F(CurlThroughGeneratorTest, AnUnreachableProxyGivesABadGatewayPage) {
  socketsInfo->setProxyServer("127.0.0.1", FreeLoopbackPort(), MIQIPInformation::PROTOCOL_HTTP, 1);
  // curl exits with 0 on an error status unless told otherwise, so this shows only that the 502
  // page arrived complete.
  ASSERT_EQ(fetch({url("/index.html")}), 0) << browser_->errors();
  EXPECT_TRUE(browser_->responseHead().starts_with("HTTP/1.0 502 Bad Gateway\r\n"))
      << browser_->responseHead();
  EXPECT_NE(browser_->responseBody().find("Connection refused by the proxy server"),
            std::string::npos)
      << browser_->responseBody();
}

}  // namespace
