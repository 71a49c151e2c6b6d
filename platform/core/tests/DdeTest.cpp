/*
 * Tests DDE conversations held over local sockets, mostly against a server in a helper process.
 * The helper prints "ready" once it serves, so that line is read before a client connects; its
 * later lines tell which commands reached it. The tests cover requests, commands and several
 * topics at once, then a server that dies or falls silent. The last two run one side as another
 * user and expect the connection to be refused, by the server in one and by the client in the
 * other.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include "DdeClient.h"
#include "DdePacket.h"
#include "DdeServer.h"
#include "IpcTestSupport.h"
#include "RunSocket.h"

namespace jv {
namespace {

using namespace std::chrono_literals;
using test::Helper;
using DdeTest = test::IpcTest;

TEST_F(DdeTest, RequestAndExecuteBetweenTwoProcesses) {
  Helper server({"dde-serve", "JBROWSER"});
  ASSERT_EQ(server.readLine(), "ready");

  std::unique_ptr<DdeClient> browser = DdeClient::connect("jbrowser", "System");
  ASSERT_NE(browser, nullptr) << "service names compare ignoring case";
  EXPECT_EQ(browser->serverPid(), server.pid());
  EXPECT_EQ(browser->request("TIMER"), "2700");
  EXPECT_EQ(browser->request("unknown"), std::nullopt);
  EXPECT_TRUE(browser->connected()) << "no data does not end the conversation";

  EXPECT_TRUE(browser->execute("[open(\"http://example.org/\")]"));
  EXPECT_EQ(server.readLine(), "execute System [open(\"http://example.org/\")]");
  // False here means that the server declined the command, not that the conversation broke: the
  // helper still reports receiving it, and the client stays connected.
  EXPECT_FALSE(browser->execute("open"));
  EXPECT_EQ(server.readLine(), "execute System open");
  EXPECT_TRUE(browser->connected());
}

TEST_F(DdeTest, ConversationsOnSeveralTopicsAtOnce) {
  Helper server({"dde-serve", "Joyvale"});
  ASSERT_EQ(server.readLine(), "ready");

  std::vector<std::unique_ptr<DdeClient>> conversations;
  for (const char* topic : {"TIMER", "System", "Other"}) {
    conversations.push_back(DdeClient::connect("Joyvale", topic));
    ASSERT_NE(conversations.back(), nullptr) << topic;
  }
  EXPECT_EQ(DdeClient::connect("Joyvale", "Refused"), nullptr);
  // Asked in another order than the conversations were opened, so an answer given to the wrong one
  // would show.
  EXPECT_EQ(conversations[2]->request("topic"), "Other");
  EXPECT_EQ(conversations[0]->request("topic"), "TIMER");
  EXPECT_EQ(conversations[1]->request("topic"), "System");
}

TEST_F(DdeTest, DeadServerIsAbsent) {
  EXPECT_EQ(DdeClient::connect("JBROWSER", "System"), nullptr);

  Helper server({"dde-serve", "JBROWSER"});
  ASSERT_EQ(server.readLine(), "ready");
  std::unique_ptr<DdeClient> browser = DdeClient::connect("JBROWSER", "System");
  ASSERT_NE(browser, nullptr);

  server.kill();
  // A lost server gives the same empty result as an unknown item; only connected() tells the two
  // apart.
  EXPECT_EQ(browser->request("TIMER"), std::nullopt);
  EXPECT_FALSE(browser->connected());
  EXPECT_FALSE(browser->execute("[open(\"x\")]"));
  EXPECT_EQ(DdeClient::connect("JBROWSER", "System"), nullptr);
}

TEST_F(DdeTest, ServerThatDoesNotAnswerIsAbsentAfterTheTimeout) {
  Helper server({"dde-serve", "JBROWSER"});
  ASSERT_EQ(server.readLine(), "ready");
  std::unique_ptr<DdeClient> browser = DdeClient::connect("JBROWSER", "System");
  ASSERT_NE(browser, nullptr);

  server.stop();
  EXPECT_EQ(DdeClient::connect("JBROWSER", "System", 100ms), nullptr);
  // Running out of time ends the conversation, unlike a declined command, which also returns false
  // but leaves it open.
  EXPECT_FALSE(browser->execute("[open(\"x\")]", 100ms));
  EXPECT_FALSE(browser->connected()) << "a late answer must not be taken for the next one's";
}

TEST_F(DdeTest, ServerHandlesNothingOfAClientOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  int connects = 0;
  // Counts the calls, so that the zero at the end proves the stranger was turned away before the
  // application's handler was asked.
  DdeServer server({.connect = [&](const std::string&, const std::string&) {
    ++connects;
    return true;
  }});
  ASSERT_TRUE(server.registerService("Joyvale"));
  test::letOtherUsersIn(root_.path(), "dde", false);

  // The stranger talks the protocol itself: the client's own check would stop it first.
  pid_t stranger = test::forkAsNobody([] {
    ScopedFd fd = RunSocket::connect("dde", "JOYVALE", SOCK_SEQPACKET);
    if (!fd) return 2;  // could not reach the socket at all
    DdePacket answer;
    // The steps stop at the first failure, so 0 needs a packet sent, an answer within 5 seconds
    // and that answer being an Ack. Everything else, a closed socket included, gives 3.
    bool held = DdePacket{DdePacket::Connect, "TIMER"}.send(fd.get()) &&
                DdePacket::receive(fd.get(), Deadline(5s), answer) == DdePacket::Received::Packet &&
                answer.kind == DdePacket::Ack;
    return held ? 0 : 3;
  });
  // The server lives in this process, so it has to be dispatched while the child is awaited. The
  // short 10 ms poll lets the wait notice the child's end soon.
  int status = test::awaitChild(stranger, [&] {
    pollfd readable{server.fd(), POLLIN, 0};
    if (::poll(&readable, 1, 10) == 1) server.dispatch();
  });
  EXPECT_EQ(status, 3) << "reached the socket but was refused";
  EXPECT_EQ(connects, 0);
}

TEST_F(DdeTest, ClientDoesNotTalkToAServerOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to serve as another user";
  test::letOtherUsersIn(root_.path(), "dde", true);
  // The stranger writes one byte here once its service is registered. Without this signal the
  // client might try too early and get null merely because nobody was serving.
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ScopedFd readEnd(ready[0]);
  ScopedFd writeEnd(ready[1]);
  pid_t stranger = test::forkAsNobody([&] {
    DdeServer server({.connect = [](const std::string&, const std::string&) { return true; }});
    if (!server.registerService("JBROWSER")) return 2;
    if (::write(writeEnd.get(), "r", 1) != 1) return 2;
    for (;;) {
      pollfd readable{server.fd(), POLLIN, 0};
      ::poll(&readable, 1, -1);
      server.dispatch();
    }
  });
  // With the parent's copy closed, a stranger that exits early closes the pipe, and the poll
  // returns at once instead of after 10 seconds.
  writeEnd.reset();
  char byte = 0;
  pollfd readable{readEnd.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 10000), 1);
  ASSERT_EQ(::read(readEnd.get(), &byte, 1), 1) << "the stranger serves";

  // The stranger's handler accepts every conversation, so the null must come from the client's own
  // check of who serves.
  EXPECT_EQ(DdeClient::connect("JBROWSER", "System"), nullptr);
  ::kill(stranger, SIGKILL);
  ::waitpid(stranger, nullptr, 0);
}

}  // namespace
}  // namespace jv
