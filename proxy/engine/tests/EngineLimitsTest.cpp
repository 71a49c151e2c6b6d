// The engine's limits on its browsers' connections, with the settings made small: a request
// head must be complete in time, and past the cap a connection still waiting for its head gives
// way to a new client, which is turned away only while every place is served.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "EngineHarness.h"
#include "IniDatabaseFunctions.h"

namespace {

EngineHarness* harness = nullptr;

class LimitsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    harness = new EngineHarness([] {
      SetValue("TCPIP", "RequestHeadSeconds", "1");
      SetValue("TCPIP", "MaxConnections", "2");
    });
  }
  void TearDown() override {
    delete harness;
    harness = nullptr;
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new LimitsEnvironment);

// A connection with the bytes already sent, or -1.
int connectAndSend(const std::string& text) {
  int fd = harness->connectToEngine();
  if (fd >= 0 && !text.empty()) send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  return fd;
}

std::string readAndClose(int fd) {
  std::string answer = EngineHarness::readToEnd(fd);
  close(fd);
  return answer;
}

TEST(EngineLimitsTest, AHeadNotCompleteInTimeIsAnswered408AndAnIdleConnectionClosed) {
  ASSERT_TRUE(harness->started());
  struct Case {
    const char* sent;
    const char* answer;
  };
  const Case cases[] = {
      {"GET http://nowhere.invalid/generated HTTP/1.0\r\nX-Half:",
       "HTTP/1.0 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    int fd = connectAndSend(c.sent);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readAndClose(fd), c.answer) << c.sent;
  }
}

TEST(EngineLimitsTest, PastTheCapTheConnectionIdleLongestGivesWayToANewClient) {
  ASSERT_TRUE(harness->started());
  int first = connectAndSend("GET http://nowhere.invalid/generated HTTP/1.0\r\n");
  int second = connectAndSend("GET http://nowhere.invalid/generated HTTP/1.0\r\n");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  // Both are held by the engine before the third comes; the second has sent more since.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  send(second, "X-More: 1\r\n", 11, MSG_NOSIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(readAndClose(connectAndSend("GET http://nowhere.invalid/generated HTTP/1.0\r\n\r\n"))
                .find("generated"),
            std::string::npos);
  // The first is closed without an answer; the second is served once its head is complete.
  EXPECT_EQ(readAndClose(first), "");
  send(second, "\r\n", 2, MSG_NOSIGNAL);
  EXPECT_NE(readAndClose(second).find("generated"), std::string::npos);
}

TEST(EngineLimitsTest, ConnectionsPastTheCapGet503WhileEveryPlaceIsServed) {
  ASSERT_TRUE(harness->started());
  int first = connectAndSend("GET http://nowhere.invalid/slow HTTP/1.0\r\n\r\n");
  int second = connectAndSend("GET http://nowhere.invalid/slow HTTP/1.0\r\n\r\n");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  // Both are served before the third comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(readAndClose(connectAndSend("")),
            "HTTP/1.0 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  close(first);
  close(second);
  // Requests whose browsers left give their places back.
  std::string later;
  for (int i = 0; i < 50 && later.find("generated") == std::string::npos; ++i) {
    later = readAndClose(connectAndSend("GET http://nowhere.invalid/generated HTTP/1.0\r\n\r\n"));
    if (later.find("generated") == std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  EXPECT_NE(later.find("generated"), std::string::npos) << later;
}

}  // namespace
