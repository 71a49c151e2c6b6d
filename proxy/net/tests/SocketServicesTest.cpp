/*
 * Runs the socket classes over real loopback connections: a listener, a client that connects to
 * it, and the served socket that accept() returns. The fixture's constructor writes the listen
 * address and then makes the listener; connectPair() adds the other two ends, which the tests
 * write to, close or reset. Settings, serverSocketFD and socketsInfo are shared by the whole
 * process, so the order in which listeners are closed, destroyed and made again matters.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "FakeServer.h"
#include "MIQServerSocket.h"
#include "MIQSocket.h"
#include "NetTestFolder.h"
#include "PeerServer.h"
#include "SocketError.h"

namespace {

// The result of getsockopt is not looked at: when it fails, `on` stays 0 and the socket counts as
// one without TCP_NODELAY.
bool noDelay(const Socket& socket) {
  int on = 0;
  socklen_t length = sizeof on;
  getsockopt(socket.descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, &length);
  return on != 0;
}

// A listener on 127.0.0.1 and one connection through it: the client and the served side.
class ConnectionTest : public testing::Test {
 protected:
  ConnectionTest() {
    // Has to come before the listener is made, because a listener takes its address from this
    // setting when it is constructed.
    NetTestFolder::setTcpip("ListenAddress", "127.0.0.1");
    // Port 0 lets the system pick a free port; the tests ask port() for the number.
    listener_ = std::make_unique<MIQServerSocket>(0);
  }

  // Replaces any earlier pair, so a test can call it again for a fresh connection. `from` binds
  // the client to another loopback address, which the served side then sees as its peer. A failed
  // ASSERT here leaves only this helper, not the test that called it.
  void connectPair(const char* from = nullptr) {
    client_ = std::make_unique<MIQSocket>();
    if (from) client_->bind(Sockaddr_in(from, 0));
    Sockaddr_in to("127.0.0.1", listener_->port());
    MIQSocket::PEERCONNECT_TYPE how;
    ASSERT_EQ(client_->connect(to, how), MIQSocket::CONNECTED);
    EXPECT_EQ(how, MIQIPInformation::CONNECT_DIRECT);
    // One thread is enough for both ends: the kernel completes the handshake and queues the
    // connection, so connect() returns before accept() is called.
    served_.reset(listener_->accept());
  }

  void send(const std::string& bytes) {
    ASSERT_EQ(client_->writeAll(bytes.data(), bytes.size()), bytes.size());
  }

  // readLine, again while it waits for a line end (bounded).
  int readWholeLine(char* buf, unsigned size) {
    int got = served_->readLine(buf, size);
    // At most 500 rounds of 10 ms, about 5 seconds, so a line end that never comes fails the test
    // instead of hanging it.
    for (int tries = 0; got == MIQSocket::NO_LINE_YET && tries < 500; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      got = served_->readLine(buf, size);
    }
    return got;
  }

  // Declared first so that it is built before the constructor writes a setting and destroyed after
  // the sockets below.
  NetTestFolder folder_;
  std::unique_ptr<MIQServerSocket> listener_;
  std::unique_ptr<MIQSocket> client_;
  std::unique_ptr<MIQSocket> served_;
};

TEST_F(ConnectionTest, ListensOnTheConfiguredAddressAndConnectsWithoutDelay) {
  NetTestFolder::setTcpip("ListenAddress", "127.0.0.2");
  // Assigning alone would build the new listener first and destroy the old one afterwards;
  // dropping the old one here keeps its teardown from running after the new one has set
  // serverSocketFD.
  listener_.reset();
  listener_ = std::make_unique<MIQServerSocket>(0);
  Sockaddr_in bound;
  listener_->getsockname(bound);
  EXPECT_EQ(bound.address().s_addr, inet_addr("127.0.0.2"));
  EXPECT_EQ(serverSocketFD.load(), listener_->descriptor());

  client_ = std::make_unique<MIQSocket>();
  Sockaddr_in to("127.0.0.2", listener_->port());
  ASSERT_EQ(client_->connect(MIQIPInformation::CONNECT_SOCKS, to), MIQSocket::CONNECTED)
      << "no SOCKS server is set up: direct";
  served_.reset(listener_->accept());
  ASSERT_NE(served_, nullptr);
  EXPECT_TRUE(noDelay(*client_));
  EXPECT_TRUE(noDelay(*served_));
  listener_.reset();
  EXPECT_EQ(serverSocketFD.load(), 0);
}

// Nothing makes either thread reach its call before the close, so the expected results have to
// hold whether the call or the close comes first.
TEST_F(ConnectionTest, ClosingTheListenerWakesTheAcceptAndEveryWait) {
  connectPair();
  auto accepting = std::async(std::launch::async, [this] {
    try {
      // The caller owns what accept() returns; an unexpected connection is deleted before the text
      // makes the test fail.
      delete listener_->accept();
      return std::string("accepted");
    } catch (const SocketError& error) {
      return std::string(error.getErrorText());
    }
  });
  auto waiting = std::async(std::launch::async, [this] { return served_->dataAvailable(300); });
  listener_->close();
  EXPECT_EQ(accepting.get(), "Call to accept() when socket not yet open.");
  // An interrupted wait gives 0, which differs from WAIT_TIMEOUT and from the 1 for readable data.
  EXPECT_EQ(waiting.get(), 0);
  EXPECT_EQ(client_->dataAvailable(300), 0) << "waits begun after the close end at once";
  EXPECT_THROW(listener_->close(), SocketError);

  // Closing the listener is not enough to end this state: waits keep giving 0 until the closed
  // object is destroyed as well.
  listener_.reset();
  send("x");
  EXPECT_EQ(served_->dataAvailable(300), 1) << "without a listener waits work again";
}

TEST_F(ConnectionTest, DataAvailableReportsDataTimeOutAndClose) {
  connectPair();
  EXPECT_EQ(served_->dataAvailable(0), MIQSocket::WAIT_TIMEOUT);
  send("a");
  // With no time to wait, this relies on loopback having delivered the byte by the time send()
  // returns.
  EXPECT_EQ(served_->dataAvailable(0), 1);
  char byte;
  ASSERT_EQ(served_->read(&byte, 1), 1);
  client_->close();
  // 1 means that a read would not block, not that there are bytes: here the read would find the
  // end of the stream.
  EXPECT_EQ(served_->dataAvailable(300), 1) << "a closed peer is readable";
  EXPECT_EQ(client_->dataAvailable(1), 0) << "a closed socket";
}

// The three answers are 1 for a standing connection, 0 for one that is closed in order or not open
// on this side, and -1 for a reset.
TEST_F(ConnectionTest, HasPeerClosedSocketTellsStandingClosedAndReset) {
  connectPair();
  EXPECT_EQ(served_->hasPeerClosedSocket(), 1);
  send("data");
  EXPECT_EQ(served_->hasPeerClosedSocket(), 1);
  EXPECT_EQ(served_->dataAvailable(300), 1);
  char buf[8];
  // Takes the four bytes out, so that after the close only the end of the stream is left to find.
  served_->read(buf, sizeof buf);
  client_->close();
  ASSERT_EQ(served_->dataAvailable(300), 1);
  EXPECT_EQ(served_->hasPeerClosedSocket(), 0);
  served_->close();
  EXPECT_EQ(served_->hasPeerClosedSocket(), 0) << "not open";

  connectPair();
  // Lingering switched on with a time of zero makes the close send a reset instead of the normal
  // end of stream.
  linger abort{1, 0};
  setsockopt(client_->descriptor(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  client_.reset();
  ASSERT_EQ(served_->dataAvailable(300), 1);
  EXPECT_EQ(served_->hasPeerClosedSocket(), -1) << "reset";
}

TEST_F(ConnectionTest, ClientNamesThePeerWithoutALookup) {
  connectPair();
  LiteString name = "unchanged";
  served_->client(name);
  EXPECT_STREQ(name, "localhost 7f000001");
  connectPair("127.0.0.2");
  served_->client(name);
  EXPECT_STREQ(name, "127.0.0.2 7f000002");
  served_->close();
  name = "unchanged";
  served_->client(name);
  EXPECT_STREQ(name, "unchanged");
}

// The count returned includes the line end, while the buffer gets the text without it: "abc\r\n"
// gives 5 and "abc". The buffer has 9 bytes for a size of 8, as a full read stores 8 characters
// and a terminating zero.
TEST_F(ConnectionTest, ReadLineTakesOneLineAtATime) {
  connectPair();
  char buf[9];
  send("abc\r\ndef");
  ASSERT_EQ(served_->dataAvailable(300), 1);
  EXPECT_EQ(served_->readLine(buf, 8), 5);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(served_->readLine(buf, 8), MIQSocket::NO_LINE_YET) << "'def' has no line end";
  send("\nx\ry");
  ASSERT_EQ(served_->dataAvailable(300), 1);
  // The "def" of the unfinished line was kept, and with the new LF it makes 4 bytes.
  EXPECT_EQ(served_->readLine(buf, 8), 4);
  EXPECT_STREQ(buf, "def");
  // The "y" after the CR shows that no LF follows; it stays unread and starts the next line, "yz".
  EXPECT_EQ(served_->readLine(buf, 8), 2);
  EXPECT_STREQ(buf, "x") << "a lone CR ends a line";
  send("z\r\nlongerthaneight\n");
  ASSERT_EQ(served_->dataAvailable(300), 1);
  EXPECT_EQ(served_->readLine(buf, 8), 4);
  EXPECT_STREQ(buf, "yz");
  EXPECT_EQ(served_->readLine(buf, 8), 8) << "a full buffer comes as a partial line";
  EXPECT_STREQ(buf, "longerth");
  // Seven characters and the LF also make 8, so the count alone does not tell a partial line from
  // a whole one; the length of the text does.
  EXPECT_EQ(served_->readLine(buf, 8), 8);
  EXPECT_STREQ(buf, "aneight");
  client_->close();
  EXPECT_EQ(served_->readLine(buf, 8), 0);
}

TEST_F(ConnectionTest, ReadLineTellsCrLfFromABareCrByTheByteAfterTheCr) {
  connectPair();
  char buf[9];
  send("abc\r");
  ASSERT_EQ(served_->dataAvailable(300), 1);
  EXPECT_EQ(served_->readLine(buf, 8), MIQSocket::NO_LINE_YET) << "its LF may still come";
  send("\n");
  EXPECT_EQ(readWholeLine(buf, 8), 5);
  EXPECT_STREQ(buf, "abc");
  send("xyz\r\n");
  // "xyz\r" fills the size of 4, and the LF after it is consumed too, so the count can exceed the
  // size passed in. Left behind, that LF would read as an empty line.
  EXPECT_EQ(readWholeLine(buf, 4), 5) << "a CR LF right after a full buffer is one line end";
  EXPECT_STREQ(buf, "xyz");
  send("end\r");
  client_->close();
  // With the stream ended no LF can follow, so the waiting CR counts as the line end: 3 characters
  // and the CR make 4.
  EXPECT_EQ(readWholeLine(buf, 8), 4) << "a CR that ends the stream ends its line";
  EXPECT_STREQ(buf, "end");
  EXPECT_EQ(served_->readLine(buf, 8), 0);
}

TEST_F(ConnectionTest, ConnectsDirectlyOrThroughTheUpstreamProxy) {
  MIQSocket::PEERCONNECT_TYPE how;
  MIQSocket direct;
  ASSERT_EQ(direct.connect("127.0.0.1", listener_->port(), how, MIQIPInformation::PROTOCOL_HTTP),
            MIQSocket::CONNECTED);
  EXPECT_EQ(how, MIQIPInformation::CONNECT_DIRECT);
  EXPECT_TRUE(noDelay(direct));
  MIQSocket unresolved;
  // The .invalid domain is reserved and never resolves, so the result does not depend on the
  // network.
  EXPECT_EQ(unresolved.connect("no-such-host.invalid", 80, how, MIQIPInformation::PROTOCOL_HTTP),
            MIQSocket::UNRESOLVED);

  MIQIPInformation::create();
  // The fixture's listener plays the proxy; the connection merely has to reach its queue, so
  // nothing accepts it.
  socketsInfo->setProxyServer("127.0.0.1", listener_->port(), MIQIPInformation::PROTOCOL_ANY, 1);
  MIQSocket proxied;
  EXPECT_EQ(proxied.connect("no-such-host.invalid", 80, how, MIQIPInformation::PROTOCOL_FTP),
            MIQSocket::CONNECTED)
      << "the proxy resolves the name";
  EXPECT_EQ(how, MIQIPInformation::CONNECT_PROXY);

  socketsInfo->setProxyServer("127.0.0.1", FreeLoopbackPort(), MIQIPInformation::PROTOCOL_ANY, 1);
  MIQSocket refused;
  EXPECT_EQ(refused.connect("example.org", 80, how, MIQIPInformation::PROTOCOL_HTTP),
            MIQSocket::CONNECT_FAILED);
  EXPECT_EQ(how, MIQIPInformation::CONNECT_PROXY) << "the way is told also on failure";
}

}  // namespace
