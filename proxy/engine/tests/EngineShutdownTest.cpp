// Ending the engine while requests still run: every request is aborted and deleted, the
// connections are closed, and termination returns.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "EngineHarness.h"
#include "MIQServer.h"

namespace {

size_t listedRequests() {
  mtxClientRequests.lock();
  size_t count = clientRequests.size();
  mtxClientRequests.unlock();
  return count;
}

TEST(EngineShutdownTest, SignalEndsServingAndTerminationEndsRunningRequests) {
  EngineHarness harness;
  ASSERT_TRUE(harness.started());
  // One request held by its generator, and a connection whose head never ends, which the head
  // loop holds without a request.
  int slow = harness.connectToEngine();
  int silent = harness.connectToEngine();
  ASSERT_GE(slow, 0);
  ASSERT_GE(silent, 0);
  std::string request = "GET http://nowhere.invalid/slow HTTP/1.0\r\n\r\n";
  send(slow, request.data(), request.size(), MSG_NOSIGNAL);
  send(silent, "GET http://nowhere", 18, MSG_NOSIGNAL);
  for (int i = 0; i < 600 && listedRequests() < 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(listedRequests(), 1u);

  kill(getpid(), SIGTERM);
  EXPECT_TRUE(harness.servingEnded());
  harness.stop();

  EXPECT_EQ(listedRequests(), 0u);
  // Both browsers see their connection end.
  EngineHarness::readToEnd(slow);
  EXPECT_EQ(EngineHarness::readToEnd(silent), "");
  char byte;
  EXPECT_EQ(recv(slow, &byte, 1, MSG_DONTWAIT), 0);
  EXPECT_EQ(recv(silent, &byte, 1, MSG_DONTWAIT), 0);
  close(slow);
  close(silent);
}

}  // namespace
