/*
 * Checks connections made through a SOCKS 4 server, first against a scripted server that sends
 * chosen reply bytes, then against a real dante. Each test makes the process-wide socketsInfo with
 * create() and names its SOCKS server there before it connects, since connect() takes its route
 * from that object. The scripted cases compare the request bytes and the result; the dante cases
 * carry data both ways and pass on a refusal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeServer.h"
#include "MIQServerSocket.h"
#include "MIQSocket.h"
#include "NetTestFolder.h"
#include "PeerServer.h"

namespace {

using namespace std::string_literals;

// The SOCKS 4 request for 127.0.0.5:443.
const std::string kRequest = "\x04\x01\x01\xbb\x7f\x00\x00\x05"s + "anonymous\0"s;

struct SocksCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // What the server sends after the request, piece by piece.
  std::vector<std::string> reply;
  int result;
};

class SocksReply : public testing::TestWithParam<SocksCase> {
 protected:
  NetTestFolder folder_;
};

TEST_P(SocksReply, GivesTheResultOfTheExchange) {
  const SocksCase& c = GetParam();
  std::string received;
  int result;
  MIQSocket socket;
  {
    // The inner block ends the server before `received` is compared, because the script fills that
    // string while connect() runs.
    FakeServer server([&](int fd) {
      // Reads exactly 18 bytes: 8 of header, where 0x01bb is port 443 and 7f 00 00 05 the address,
      // then "anonymous" and its closing zero.
      received = FakeServer::readBytes(fd, kRequest.size());
      for (const std::string& piece : c.reply) {
        FakeServer::send(fd, piece);
        // Keeps the pieces apart in time, so that the client has to put the reply together from
        // several reads.
        FakeServer::pause();
      }
    });
    MIQIPInformation::create();
    socketsInfo->setSocksServer("127.0.0.1", server.port(), 1);
    MIQSocket::PEERCONNECT_TYPE how;
    result = socket.connect("127.0.0.5", 443, how, MIQIPInformation::PROTOCOL_HTTPS);
    EXPECT_EQ(how, MIQIPInformation::CONNECT_SOCKS);
  }
  EXPECT_EQ(received, kRequest);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(socket.isOpen(), result == MIQSocket::CONNECTED) << "a failed exchange closes";
}

// The second byte of a reply decides: 0x5a grants and 0x5b rejects. The s suffix is needed because
// the replies start with a zero byte, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Replies, SocksReply,
    testing::Values(
        SocksCase{"granted", {"\x00\x5a\x01\xbb\x7f\x00\x00\x05"s}, MIQSocket::CONNECTED},
        SocksCase{"grantedInPieces",
                  {"\x00"s, "\x5a\x01\xbb"s, "\x7f\x00\x00\x05"s},
                  MIQSocket::CONNECTED},
        SocksCase{"rejected", {"\x00\x5b\x01\xbb\x7f\x00\x00\x05"s}, MIQSocket::SOCKS_REFUSED},
        SocksCase{"closedWithoutReply", {}, MIQSocket::SOCKS_NO_REPLY},
        SocksCase{"closedMidReply", {"\x00\x5a\x01\xbb"s}, MIQSocket::SOCKS_NO_REPLY}),
    [](const testing::TestParamInfo<SocksCase>& info) { return info.param.name; });

TEST(SocksTest, UnreachableSocksServerIsARefusal) {
  NetTestFolder folder;
  MIQIPInformation::create();
  socketsInfo->setSocksServer("127.0.0.1", FreeLoopbackPort(), 1);
  MIQSocket socket;
  MIQSocket::PEERCONNECT_TYPE how;
  EXPECT_EQ(socket.connect("127.0.0.5", 80, how, MIQIPInformation::PROTOCOL_HTTP),
            MIQSocket::SOCKS_REFUSED);
  EXPECT_FALSE(socket.isOpen());
  MIQSocket unresolved;
  // A SOCKS 4 request carries a numeric address, so the name has to be resolved before the server
  // is asked; with an HTTP proxy the same name would be passed on.
  EXPECT_EQ(unresolved.connect("no-such-host.invalid", 80, how, MIQIPInformation::PROTOCOL_HTTP),
            MIQSocket::UNRESOLVED);
  EXPECT_EQ(how, MIQIPInformation::CONNECT_SOCKS);
}

class DanteTest : public testing::Test {
 protected:
  void SetUp() override {
    dante_ = PeerServer::dante(folder_.path() / "dante");
    // The skip returns from SetUp at once, so the null pointer is not used below, and the test
    // body does not run.
    if (!dante_) GTEST_SKIP() << "danted (Debian package dante-server) is not installed";
    MIQIPInformation::create();
    socketsInfo->setSocksServer("127.0.0.1", dante_->port(), 1);
    NetTestFolder::setTcpip("ListenAddress", "127.0.0.1");
  }

  // Declared before dante_, so the server is stopped before its folder goes.
  NetTestFolder folder_;
  std::unique_ptr<PeerServer> dante_;
};

TEST_F(DanteTest, CarriesAConnectionThroughTheSocksServer) {
  MIQServerSocket target(0);
  Sockaddr_in to("127.0.0.1", target.port());
  MIQSocket socket;
  MIQSocket::PEERCONNECT_TYPE how;
  ASSERT_EQ(socket.connect(to, how), MIQSocket::CONNECTED);
  EXPECT_EQ(how, MIQIPInformation::CONNECT_SOCKS);
  std::unique_ptr<MIQSocket> served(target.accept());
  ASSERT_EQ(socket.write("ping", 4), 4);
  // The zeros end the text after the 4 bytes read; "pong" later overwrites the same 4, so the
  // buffer needs no clearing.
  char buf[8] = {};
  ASSERT_EQ(served->dataAvailable(30), 1);
  EXPECT_EQ(served->read(buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "ping");
  ASSERT_EQ(served->write("pong", 4), 4);
  ASSERT_EQ(socket.dataAvailable(30), 1);
  EXPECT_EQ(socket.read(buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "pong");
}

// Here the SOCKS server answers and the target does not, yet the caller gets the same result as
// for a SOCKS server that cannot be reached.
TEST_F(DanteTest, ATargetThatRefusesIsASocksRefusal) {
  MIQSocket socket;
  MIQSocket::PEERCONNECT_TYPE how;
  EXPECT_EQ(socket.connect("127.0.0.1", FreeLoopbackPort(), how, MIQIPInformation::PROTOCOL_HTTP),
            MIQSocket::SOCKS_REFUSED);
  EXPECT_FALSE(socket.isOpen());
}

}  // namespace
