/*
 * Checks that a window class served by one process can be found and posted to by others, and that
 * messages arrive whole and in order. Most tests serve the class themselves and post from helper
 * processes, while one lets a helper serve it and kills it to see its place taken over. The
 * fixture's root directory holds the sockets.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include "IpcTestSupport.h"
#include "WindowEndpoint.h"

namespace jv {
namespace {

using test::Helper;
using WindowEndpointTest = test::IpcTest;

constexpr const char* kProxyWindow = "JvProxyMainWndClass";

// Waits up to ten seconds, so that a lost message fails the test instead of hanging it.
std::optional<WindowMessage> nextMessage(WindowEndpoint& window) {
  pollfd readable{window.fd(), POLLIN, 0};
  if (::poll(&readable, 1, 10000) != 1) return std::nullopt;
  return window.receive();
}

TEST_F(WindowEndpointTest, PostedCommandsReachTheServingProcessInOrder) {
  std::unique_ptr<WindowEndpoint> window = WindowEndpoint::serve(kProxyWindow);
  ASSERT_NE(window, nullptr);
  // With nothing posted, receive returns at once rather than waiting.
  EXPECT_FALSE(window->receive().has_value());

  EXPECT_EQ(Helper({"window-post", kProxyWindow, "0x111", "40001", "0"}).finish(), 0);
  // The extremes of both parameters: the first is unsigned and keeps all 64 bits, the second keeps
  // its sign.
  EXPECT_EQ(Helper({"window-post", kProxyWindow, "0x8001", "0xFFFFFFFFFFFFFFFF", "-5"}).finish(),
            0);
  EXPECT_EQ(nextMessage(*window), (WindowMessage{0x111, 40001, 0}));
  EXPECT_EQ(nextMessage(*window), (WindowMessage{0x8001, ~uint64_t{0}, -5}));
  EXPECT_FALSE(window->receive().has_value());
}

TEST_F(WindowEndpointTest, FoundOnlyWhileItsProgramLives) {
  EXPECT_FALSE(WindowEndpoint::exists(kProxyWindow));
  EXPECT_FALSE(WindowEndpoint::post(kProxyWindow, {0x111, 40001, 0}));

  Helper server({"window-serve", kProxyWindow});
  // Waiting for this line makes sure the class is served before it is looked up.
  ASSERT_EQ(server.readLine(), "ready");
  EXPECT_TRUE(WindowEndpoint::exists(kProxyWindow));
  EXPECT_TRUE(WindowEndpoint::post(kProxyWindow, {0x111, 40001, 0}));
  EXPECT_EQ(WindowEndpoint::serve(kProxyWindow), nullptr) << "a live owner keeps its class";

  server.kill();
  // The killed server had no chance to clean up, so existence must depend on a live owner and not
  // on a leftover socket.
  EXPECT_FALSE(WindowEndpoint::exists(kProxyWindow));
  EXPECT_FALSE(WindowEndpoint::post(kProxyWindow, {0x111, 40001, 0}));
  std::unique_ptr<WindowEndpoint> successor = WindowEndpoint::serve(kProxyWindow);
  ASSERT_NE(successor, nullptr) << "the dead owner's socket is replaced";
  EXPECT_TRUE(WindowEndpoint::exists(kProxyWindow));
  successor.reset();
  EXPECT_FALSE(WindowEndpoint::exists(kProxyWindow));
}

// A Unix socket address holds 108 bytes of path on Linux, and the 120 character directory alone
// exceeds that.
TEST_F(WindowEndpointTest, WorksUnderARootLongerThanASocketAddressHolds) {
  std::filesystem::path deepRoot = root_.path() / std::string(120, 'r');
  test::ScopedEnv rootVariable("JOYVALE_ROOT", deepRoot.string());
  std::unique_ptr<WindowEndpoint> window = WindowEndpoint::serve(kProxyWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(std::filesystem::exists(deepRoot / "run/wnd" / kProxyWindow));
  EXPECT_EQ(Helper({"window-post", kProxyWindow, "0x111", "40001", "0"}).finish(), 0);
  EXPECT_EQ(nextMessage(*window), (WindowMessage{0x111, 40001, 0}));
}

TEST_F(WindowEndpointTest, PostsOfAnotherUserAreDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to post as another user";
  std::unique_ptr<WindowEndpoint> window = WindowEndpoint::serve(kProxyWindow);
  ASSERT_NE(window, nullptr);
  test::letOtherUsersIn(root_.path(), "wnd", false);

  pid_t stranger = test::forkAsNobody([] {
    return WindowEndpoint::post(kProxyWindow, {0x111, 40001, 0}) ? 0 : 1;
  });
  ASSERT_EQ(test::awaitChild(stranger), 0) << "the stranger's post went out";
  // Sent before reading, so that one receive has to pass over the stranger's message, posted
  // earlier, and return this one.
  ASSERT_TRUE(WindowEndpoint::post(kProxyWindow, {0x10, 0, 0}));
  EXPECT_EQ(nextMessage(*window), (WindowMessage{0x10, 0, 0}));
  EXPECT_FALSE(window->receive().has_value());
}

}  // namespace
}  // namespace jv
