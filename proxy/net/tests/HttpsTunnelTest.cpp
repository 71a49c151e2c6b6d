/*
 * Tests of the CONNECT tunnel from both of its ends. CurlThroughTunnelTest lets curl fetch a page
 * from nginx through DefaultHTTPSProtocolHandler, while TunnelEndTest holds the browser's socket
 * itself and runs HTTPSTunnel on the accepted end, with a FakeServer callback as the far side
 * where one is needed. Where the test must act while the tunnel runs, the tunnel goes to another
 * thread through std::async. The numeric result or the exception's text comes back as one string,
 * so a single comparison covers both outcomes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>

#include "CurlBrowser.h"
#include "FakeServer.h"
#include "HTTPSTunnel.h"
#include "MIQServerSocket.h"
#include "NetTestFolder.h"
#include "PeerServer.h"
#include "ProtocolException.h"

namespace {

using namespace std::string_literals;

// Compared byte for byte, and its length (74) also serves as a read limit, so it has to include
// the closing blank line.
const std::string kEstablished =
    "HTTP/1.0 200 Connection Established\r\nProxy-Agent: MIQ Proxy Server 3.0\r\n\r\n";
const std::string kBadGateway =
    "HTTP/1.0 502 Bad Gateway\r\nProxy-Agent: MIQ Proxy Server 3.0\r\n\r\n";

// Runs a tunnel: its result, or the text of the ProtocolException it raised.
std::string tunnel(MIQSocket& client, const std::string& head, const std::string& target,
                   int idleSeconds = HTTPSTunnel::kIdleSeconds) {
  try {
    return std::to_string(HTTPSTunnel(client, idleSeconds).run(head.c_str(), target.c_str()));
  } catch (const ProtocolException& e) {
    return e.text();
  }
}

// curl fetches nginx's page through the tunnel, as a browser fetches an HTTPS page.
class CurlThroughTunnelTest : public testing::Test {
 protected:
  void SetUp() override {
    nginx_ = PeerServer::nginx(folder_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx (Debian package nginx-light) is not installed";
    if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
    NetTestFolder::write(nginx_->folder() / "www" / "index.html", "secret page");
    MIQIPInformation::create();
  }

  // Runs curl through the tunnel handler: the handler's result.
  std::string fetch(const std::string& target = "") {
    // -p makes curl send CONNECT even for an http URL, so the tunnel is exercised without TLS or
    // certificates.
    browser_ = CurlBrowser::start(
        folder_.path() / "curl",
        {"-p", "http://127.0.0.1:" + std::to_string(nginx_->port()) + "/index.html"});
    std::unique_ptr<MIQSocket> connection = browser_->accept();
    EXPECT_TRUE(browser_->requestHead().starts_with("CONNECT ")) << browser_->requestHead();
    std::string result;
    // The exception is caught here so that curl is still waited for and exitCode_ is set after a
    // failure as well.
    try {
      // An empty target stands for the one curl asked for; a test passes its own to send the
      // handler elsewhere.
      result = std::to_string(
          DefaultHTTPSProtocolHandler(connection.get(), browser_->requestHead().c_str(),
                                      (target.empty() ? browser_->target() : target).c_str()));
    } catch (const ProtocolException& e) {
      result = e.text();
    }
    exitCode_ = browser_->finish();
    return result;
  }

  NetTestFolder folder_;
  std::unique_ptr<PeerServer> nginx_;
  std::unique_ptr<CurlBrowser> browser_;
  // Not 0, so a test that has not run curl cannot take it for a success.
  int exitCode_ = -1;
};

TEST_F(CurlThroughTunnelTest, CarriesThePageDirectly) {
  EXPECT_EQ(fetch(), "0");
  ASSERT_EQ(exitCode_, 0) << browser_->errors();
  EXPECT_EQ(browser_->responseBody(), "secret page");
  EXPECT_TRUE(browser_->responseHead().starts_with(kEstablished)) << browser_->responseHead();
}

TEST_F(CurlThroughTunnelTest, CarriesThePageThroughTheUpstreamProxy) {
  std::unique_ptr<PeerServer> tinyproxy = PeerServer::tinyproxy(folder_.path() / "tinyproxy");
  if (!tinyproxy) GTEST_SKIP() << "tinyproxy is not installed";
  socketsInfo->setProxyServer("127.0.0.1", tinyproxy->port(), MIQIPInformation::PROTOCOL_HTTPS, 1);
  EXPECT_EQ(fetch(), "0");
  ASSERT_EQ(exitCode_, 0) << browser_->errors();
  EXPECT_EQ(browser_->responseBody(), "secret page");
  // With an upstream proxy the tunnel must not add its own "200" in front of the one the proxy
  // sends.
  EXPECT_FALSE(browser_->responseHead().starts_with(kEstablished))
      << "the proxy's own answer reaches the browser";
  std::string connect = "CONNECT 127.0.0.1:" + std::to_string(nginx_->port());
  EXPECT_NE(tinyproxy->waitForLog(connect).find(connect), std::string::npos);
}

TEST_F(CurlThroughTunnelTest, CarriesThePageThroughTheSocksServer) {
  std::unique_ptr<PeerServer> dante = PeerServer::dante(folder_.path() / "dante");
  if (!dante) GTEST_SKIP() << "danted (Debian package dante-server) is not installed";
  socketsInfo->setSocksServer("127.0.0.1", dante->port(), 1);
  EXPECT_EQ(fetch(), "0");
  ASSERT_EQ(exitCode_, 0) << browser_->errors();
  EXPECT_EQ(browser_->responseBody(), "secret page");
}

TEST_F(CurlThroughTunnelTest, AnUnreachableTargetGetsBadGateway) {
  // The spaces around host and port must be trimmed, as the message shows. A refused connection is
  // reported with the same text as a name that cannot be resolved.
  EXPECT_EQ(fetch(" 127.0.0.1 : " + std::to_string(FreeLoopbackPort())),
            "Unable to resolve server 127.0.0.1");
  // curl counts a CONNECT answered with 502 as a failure, unlike an ordinary page with that
  // status.
  EXPECT_NE(exitCode_, 0);
  EXPECT_TRUE(browser_->responseHead().starts_with(kBadGateway)) << browser_->responseHead();
}

// A browser connection of the test's own, for what curl cannot show.
class TunnelEndTest : public testing::Test {
 protected:
  TunnelEndTest() {
    NetTestFolder::setTcpip("ListenAddress", "127.0.0.1");
    // Port 0 lets the system choose a free port. The connection completes in the listener's queue,
    // so one thread can connect first and accept afterwards.
    MIQServerSocket listener(0);
    Sockaddr_in to("127.0.0.1", listener.port());
    MIQSocket::PEERCONNECT_TYPE how;
    browser_.connect(to, how);
    served_.reset(listener.accept());
  }

  // What the browser reads until the tunnel closes its side, or until it has `limit` bytes.
  std::string readToEnd(size_t limit = std::string::npos) {
    std::string text;
    char piece[4096];
    while (text.size() < limit) {
      // A closed connection also counts as ready; the read below then returns 0 or less and ends
      // the loop. Any other result here means the tunnel left the browser waiting.
      int ready = browser_.dataAvailable(60);
      if (ready != 1) {
        ADD_FAILURE() << "the tunnel did not end";
        return text;
      }
      // Never asks for more than the limit still allows, so later bytes stay in the socket for the
      // next call.
      int got =
          browser_.read(piece, static_cast<unsigned>(std::min(sizeof piece, limit - text.size())));
      if (got <= 0) return text;
      text.append(piece, static_cast<size_t>(got));
    }
    return text;
  }

  // Built before the constructor body writes its setting, and destroyed after both sockets.
  NetTestFolder folder_;
  MIQSocket browser_;
  std::unique_ptr<MIQSocket> served_;
};

TEST_F(TunnelEndTest, TheBrowserClosingEndsTheServerConnection) {
  std::string received;
  std::string result;
  {
    // The callback fills `received` while the test goes on, so the block destroys the server
    // before the value is compared.
    FakeServer server([&](int fd) { received = FakeServer::readAll(fd); });
    // The tunnel returns only when the connection is over, so it needs a thread of its own. The
    // future is declared after the server, and its destructor waits, so the server outlives the
    // tunnel even when the block is left early.
    auto running = std::async(std::launch::async, [&] {
      return tunnel(*served_, "", "127.0.0.1:" + std::to_string(server.port()));
    });
    // Sent without waiting for the tunnel's answer: bytes the browser sends early must still reach
    // the server.
    browser_.writeAll("hello", 5);
    // The connection is still open, so without the limit this would wait for an end that comes
    // only after the close below.
    EXPECT_EQ(readToEnd(kEstablished.size()), kEstablished);
    browser_.close();
    result = running.get();
  }
  EXPECT_EQ(result, "0");
  EXPECT_EQ(received, "hello");
}

TEST_F(TunnelEndTest, TheServerClosingEndsTheBrowserConnection) {
  FakeServer server([](int fd) { FakeServer::send(fd, "bye"); });
  auto running = std::async(std::launch::async, [&] {
    return tunnel(*served_, "", "127.0.0.1:" + std::to_string(server.port()));
  });
  EXPECT_EQ(readToEnd(), kEstablished + "bye");
  EXPECT_EQ(running.get(), "0");
}

TEST_F(TunnelEndTest, AnIdleTunnelEnds) {
  // Tells a callback that never finished from one that read to the end and got nothing.
  std::string received = "(not ended)";
  {
    FakeServer server([&](int fd) { received = FakeServer::readAll(fd); });
    auto running = std::async(std::launch::async, [&] {
      // An idle limit of 1 in place of the default, with neither side sending anything, so only
      // that limit can end the tunnel.
      return tunnel(*served_, "", "127.0.0.1:" + std::to_string(server.port()), 1);
    });
    EXPECT_EQ(readToEnd(), kEstablished);
    EXPECT_EQ(running.get(), "0");
  }
  EXPECT_EQ(received, "");
}

TEST_F(TunnelEndTest, AnIpv6LiteralIsNamedWithoutItsBrackets) {
  // Servers are reached over IPv4 only, so the literal's address cannot be reached.
  EXPECT_EQ(tunnel(*served_, "", "[::1]:8443"), "Unable to resolve server ::1");
  // The tunnel has already returned and its answer waits in the socket; shutting down this end
  // lets readToEnd() see an end.
  served_->shutdownConnection();
  EXPECT_EQ(readToEnd(), kBadGateway);
}

TEST_F(TunnelEndTest, ATargetWithoutPortUses443) {
  std::string request;
  {
    FakeServer socks([&](int fd) {
      request = FakeServer::readBytes(fd, 18);
      // A SOCKS4 refusal: 0x5b is the "rejected" code, followed by port and address. The s suffix
      // keeps the NUL bytes, which would otherwise cut the string to nothing.
      FakeServer::send(fd, "\x00\x5b\x01\xbb\x7f\x00\x00\x01"s);
    });
    MIQIPInformation::create();
    socketsInfo->setSocksServer("127.0.0.1", socks.port(), 1);
    EXPECT_EQ(tunnel(*served_, "", "127.0.0.1"), "Unable to resolve server 127.0.0.1");
  }
  // SOCKS version 4, command 1 (connect), port 0x01bb = 1 * 256 + 187 = 443, then address
  // 127.0.0.1.
  EXPECT_EQ(request.substr(0, 8), "\x04\x01\x01\xbb\x7f\x00\x00\x01"s);
  served_->shutdownConnection();
  EXPECT_EQ(readToEnd(), kBadGateway);
}

TEST_F(TunnelEndTest, APortOutside1To65535IsRefusedWithoutAConnection) {
  // 99999 and 83616 would wrap to ports of this machine; nothing may be tried.
  for (const char* target : {"127.0.0.1:99999", "127.0.0.1:83616", "127.0.0.1:0", "127.0.0.1:x"}) {
    SCOPED_TRACE(target);
    // A refused port is answered on the socket and gives 0, not an exception. Cut to 16 bits,
    // 99999 would become 34463 and 83616 would become 18080.
    EXPECT_EQ(tunnel(*served_, "", target), "0");
  }
  served_->shutdownConnection();
  // The answers to all four targets arrive one after another on this connection, so the search
  // below covers each of them.
  std::string answers = readToEnd();
  EXPECT_TRUE(answers.starts_with("HTTP/1.0 400 Bad Request\r\n")) << answers;
  EXPECT_EQ(answers.find("Connection Established"), std::string::npos) << answers;
}

}  // namespace
