// The IPC channel between processes: the test runs the server, client processes of their own
// (jbrshelp_ipc_peer) talk to it through the library's exports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IpcServer.h"
#include "IpcTestSupport.h"
#include "jbrshelp.h"

namespace jv {
namespace {

using namespace std::chrono_literals;

// Checks before it looks at the clock, so a condition that already holds returns at once;
// otherwise it is tried again every 10 ms for about 10 s.
bool eventually(const std::function<bool()>& condition) {
  for (auto end = std::chrono::steady_clock::now() + 10s; !condition();) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// What the server's callback saw.
struct Seen {
  int code;
  int length;
  // A copy, since the callback writes its reply over the same memory.
  std::string data;
};

class IpcChannelTest : public test::IpcTest {
 protected:
  // Serves the desk's channel; the callback records each request and answers through
  // `answer_`.
  std::unique_ptr<IpcServer> listen(const std::string& name = "Joyvale", int blockSize = 1024) {
    IpcServer::Failure failure;
    return IpcServer::listen(
        name, blockSize,
        [this](int code, void* data, int length) {
          {
            // Released before the answer runs, so a slow or hung answer does not block seen().
            std::lock_guard<std::mutex> hold(mutex_);
            seen_.push_back(Seen{code, length, std::string(static_cast<char*>(data), length)});
          }
          // Without an answer set the callback returns 0, which the client sees as "no reply".
          return answer_ ? answer_(code, static_cast<char*>(data)) : 0;
        },
        failure);
  }

  std::unique_ptr<test::Helper> peer(const std::vector<std::string>& arguments = {}) {
    auto helper = std::make_unique<test::Helper>(JV_TEST_BIN_DIR "/jbrshelp_ipc_peer", arguments);
    EXPECT_TRUE(helper->started());
    return helper;
  }

  // Each command gives one line back, so write and read stay in step; a test that uses writeLine
  // alone must read that line later.
  static std::string ask(test::Helper& helper, const std::string& command) {
    helper.writeLine(command);
    return helper.readLine();
  }

  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> hold(mutex_);
    return seen_;
  }

  // Set before the first request; called on the server thread.
  std::function<int(int code, char* data)> answer_;
  // Guards `seen_` alone, which the server thread fills while the test reads it; `answer_` has no
  // lock and relies on being set early.
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

TEST_F(IpcChannelTest, ClientsGetIdsInTurnAndADisconnectRemovesOnlyItsOwn) {
  auto server = listen();
  ASSERT_TRUE(server);
  auto first = peer();
  auto second = peer();
  ASSERT_EQ(ask(*first, "start Joyvale"), "0");
  ASSERT_EQ(ask(*second, "start Joyvale"), "0");
  // Ids start at 1 and follow the order of the start commands.
  EXPECT_EQ(server->clients(), (std::vector<int>{1, 2}));
  // The whole block as given to listen(), not the smaller part that is left for data.
  EXPECT_EQ(ask(*second, "max"), "1024");

  ASSERT_EQ(ask(*second, "shutdown"), "done");
  EXPECT_EQ(server->clients(), std::vector<int>{1});
  EXPECT_TRUE(seen().empty()) << "the library's own requests reached the callback";

  first->kill();  // a client that ends without disconnecting is gone too
  // Nothing tells the test when the server has noticed the death, so it has to poll here, unlike
  // after the orderly shutdown above.
  EXPECT_TRUE(eventually([&] { return server->clients().empty(); }));
}

TEST_F(IpcChannelTest, RequestsReachTheCallbackAndRepliesFillTheCallersBuffer) {
  answer_ = [](int code, char* data) {
    if (code == 1) {
      std::memcpy(data, "\x2a\x00\x00\x00", 4);  // 42 seconds left
      return 4;
    }
    if (code == 5) return 2;  // echoes the first two bytes
    return 0;
  };
  auto server = listen();
  auto browser = peer();
  ASSERT_EQ(ask(*browser, "start Joyvale"), "0");

  // The callback returns 4 each time and the caller's length cuts the reply: 4 gives 2a000000, 2
  // gives 2a00, and 0 still gives result 1 with an empty reply, printed as "-".
  EXPECT_EQ(ask(*browser, "request 1 - 4 inf"), "1 4 2a000000");
  EXPECT_EQ(ask(*browser, "request 1 - 0 inf"), "1 0 -") << "a reply overran the buffer";
  EXPECT_EQ(ask(*browser, "request 1 - 2 inf"), "1 2 2a00");
  EXPECT_EQ(ask(*browser, "request 2 - 0 inf"), "0 0 -");
  // The callback leaves the data untouched and returns 2, so the request's own bytes come back:
  // request and reply share one area.
  EXPECT_EQ(ask(*browser, "request 5 0102 2 1000"), "1 2 0102");

  std::vector<Seen> requests = seen();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].code, 1);
  EXPECT_EQ(requests[0].length, 4);
  // The length is the caller's, although the callback wrote four bytes for this request as well.
  EXPECT_EQ(requests[1].length, 0);
  EXPECT_EQ(requests[3].code, 2);
  EXPECT_EQ(requests[4].data, "\x01\x02");
}

TEST_F(IpcChannelTest, AShutdownClosesTheChannelForItsClients) {
  auto server = listen();
  auto browser = peer();
  ASSERT_EQ(ask(*browser, "start Joyvale"), "0");
  server.reset();
  // Result 3 stands for a closed channel; the length comes back as it was sent, and the peer
  // prints no reply bytes unless the result is 1.
  EXPECT_EQ(ask(*browser, "request 1 - 4 inf"), "3 4 -");
  EXPECT_EQ(ask(*browser, "request 2 - 0 inf"), "3 0 -");
  EXPECT_EQ(ask(*browser, "start Joyvale"), "1") << "no server any more";
}

TEST_F(IpcChannelTest, NamesOfMoreThanSixtyFourCharactersAreRefusedOnBothSides) {
  const std::string longest(64, 'n');
  const std::string tooLong(65, 'n');
  IpcHandle handle = nullptr;
  // The plus sign turns the lambda into the plain function pointer that the export takes.
  EXPECT_EQ(IpcServerListen(
                +[](int, void*, int) { return 0; }, tooLong.c_str(), &handle, 1024),
            IpcListenBadArgument);
  auto server = listen(longest);
  ASSERT_TRUE(server);
  auto browser = peer();
  EXPECT_EQ(ask(*browser, "start " + tooLong), "3");
  // The refused start before it does not spoil the peer: the same process can start again with a
  // name that fits.
  EXPECT_EQ(ask(*browser, "start " + longest), "0");
}

TEST_F(IpcChannelTest, WithoutAServerTheClientGoesOnAlone) {
  auto browser = peer();
  // No listen() in this test, so the startup gives 1, and the later calls must still return
  // instead of waiting: 4 for a request with its length kept, -1 for the block size.
  EXPECT_EQ(ask(*browser, "start Joyvale"), "1");
  EXPECT_EQ(ask(*browser, "request 1 - 4 inf"), "4 4 -");
  EXPECT_EQ(ask(*browser, "max"), "-1");
}

TEST_F(IpcChannelTest, AnAnswerAfterItsTimeOutIsNeverTakenForTheNextOne) {
  answer_ = [](int code, char* data) {
    if (code == 7) std::this_thread::sleep_for(300ms);
    std::memcpy(data, code == 7 ? "late" : "next", 4);
    return 4;
  };
  auto server = listen();
  auto browser = peer();
  ASSERT_EQ(ask(*browser, "start Joyvale"), "0");
  // The callback needs 300 ms and the client waits 20, so this request ends with result 2 while
  // its answer is still being made.
  EXPECT_EQ(ask(*browser, "request 7 - 4 20"), "2 0 -");
  // Sent while the first callback may still be asleep, hence the endless wait; "late" arriving
  // here would mean that replies are not matched to their requests.
  EXPECT_EQ(ask(*browser, "request 8 - 4 inf"), "1 4 6e657874");  // "next"
  // Once more, to show that the channel is in step again after the late answer.
  EXPECT_EQ(ask(*browser, "request 8 - 4 inf"), "1 4 6e657874");
}

TEST_F(IpcChannelTest, RequestsAndRepliesStayWithinTheBlock) {
  // Declared before the server, so it is destroyed after it and the callback's reference stays
  // valid.
  std::atomic<int> claimed = 0;  // set here, read on the server thread
  answer_ = [&claimed](int, char*) { return claimed.load(); };
  auto server = listen();
  auto browser = peer();
  ASSERT_EQ(ask(*browser, "start Joyvale"), "0");

  // The data area holds 1024 - 20 bytes.
  EXPECT_EQ(ask(*browser, "request 3 - 1005 inf"), "4 1005 -");
  // The largest request that fits, 1024 - 20 = 1004. The callback claims 0 here, hence result 0,
  // and seen() holds one entry because the request of 1005 never reached it.
  EXPECT_EQ(ask(*browser, "request 3 - 1004 inf"), "0 1004 -");
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].length, 1004);

  // A callback that claims more than the area, or less than nothing, gave no reply.
  claimed = 1005;
  EXPECT_EQ(ask(*browser, "request 3 - 4 inf"), "0 4 -");
  claimed = -1;
  EXPECT_EQ(ask(*browser, "request 3 - 4 inf"), "0 4 -");
  claimed = 1004;
  // The largest claim that counts as a reply, cut to the caller's four bytes; they are zero
  // because the peer pads its request with zeros and the callback writes nothing.
  EXPECT_EQ(ask(*browser, "request 3 - 4 inf"), "1 4 00000000");
}

TEST_F(IpcChannelTest, AShutdownDoesNotWaitForeverForAHungCallback) {
  std::mutex mutex;
  std::condition_variable changed;
  // All three are guarded by `mutex`; waiting on `changed` releases it, so the test can take it
  // while the callback hangs.
  bool entered = false, released = false, returned = false;
  answer_ = [&](int, char* data) {
    std::unique_lock<std::mutex> hold(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(hold, [&] { return released; });
    std::memcpy(data, "gone", 4);  // into the server's own area, which outlives the server
    returned = true;
    changed.notify_all();
    return 4;
  };
  auto server = listen();
  auto browser = peer();
  ASSERT_EQ(ask(*browser, "start Joyvale"), "0");
  // Not ask(): the reply comes only once the server shuts down, and reading it here would block
  // the test.
  browser->writeLine("request 9 - 4 inf");
  {
    std::unique_lock<std::mutex> hold(mutex);
    // Makes certain that the callback is inside its wait before the shutdown begins.
    ASSERT_TRUE(changed.wait_for(hold, 10s, [&] { return entered; }));
  }

  auto start = std::chrono::steady_clock::now();
  server.reset();
  // The shutdown gives the callback time to finish before it goes on without it; 4.9 s is the
  // least that the test accepts.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 4900ms) << "the shutdown did not wait";
  // The waiting client is told that the channel closed, although its callback has not returned.
  EXPECT_EQ(browser->readLine(), "3 4 -");
  // Serves the name again for a moment, while the old callback still hangs.
  EXPECT_TRUE(listen()) << "the name was not given up";

  std::unique_lock<std::mutex> hold(mutex);
  released = true;
  changed.notify_all();
  // The callback uses this test's locals by reference, so the test must not end before it has
  // written to them.
  EXPECT_TRUE(changed.wait_for(hold, 10s, [&] { return returned; }));
}

TEST_F(IpcChannelTest, ClientsOfAnotherUserAreRefused) {
  // The peer drops its groups and ids at the start, which takes root; it exits at once when that
  // fails.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
  auto server = listen();
  test::letOtherUsersIn(root_.path(), "ipc", false);
  auto stranger = peer({"--as-nobody"});
  // The same result as with no server at all; the stranger gets no id and its attempt never shows
  // up in the callback.
  EXPECT_EQ(ask(*stranger, "start Joyvale"), "1");
  EXPECT_TRUE(server->clients().empty());
  EXPECT_TRUE(seen().empty());
}

// The exports' own checks, in this process.
TEST_F(IpcChannelTest, TheExportsRefuseBadArgumentsAndUnknownHandles) {
  auto callback = +[](int, void*, int) { return 0; };
  IpcHandle handle = nullptr;
  EXPECT_EQ(IpcServerListen(callback, "Joyvale", nullptr, 1024), IpcListenBadArgument);
  EXPECT_EQ(IpcServerListen(callback, nullptr, &handle, 1024), IpcListenBadArgument);
  // One byte less than the 20 that a block needs besides its data.
  EXPECT_EQ(IpcServerListen(callback, "Joyvale", &handle, 19), IpcListenNoBlock);
  EXPECT_EQ(IpcClientStartup("Joyvale", nullptr), IpcStartupBadArgument);
  EXPECT_EQ(handle, nullptr) << "a failed call set the out handle";

  ASSERT_EQ(IpcServerListen(callback, "Joyvale", &handle, 1024), IpcListenOk);
  IpcHandle second = nullptr;
  EXPECT_EQ(IpcServerListen(callback, "Joyvale", &second, 1024), IpcListenNoBlock)
      << "the name is served already";

  IpcHandle client = nullptr;
  ASSERT_EQ(IpcClientStartup("Joyvale", &client), IpcStartupOk);
  EXPECT_EQ(IpcClientGetMaxBlockSize(client), 1024);
  uint32_t length = 4;
  // A null buffer or a null length gives the same result as a bad handle.
  EXPECT_EQ(IpcClientRequest(client, 1, nullptr, &length, IPC_INFINITE), IpcBadHandle);
  EXPECT_EQ(IpcClientRequest(client, 1, &length, nullptr, IPC_INFINITE), IpcBadHandle);
  EXPECT_EQ(IpcClientRequest(handle, 1, &length, &length, IPC_INFINITE), IpcBadHandle)
      << "a server handle taken for a client";
  IpcClientShutdown(client);
  // The handle is still recognised as closed after its shutdown, so a late call gets -1.
  EXPECT_EQ(IpcClientGetMaxBlockSize(client), -1) << "a closed handle";
  IpcClientShutdown(client);  // twice: nothing happens

  IpcServerShutdown(handle);
  IpcServerShutdown(handle);
}

}  // namespace
}  // namespace jv
