// The desk's DDE services as another program sees them: a second process asks "TIMER" and
// sends open and timer commands while the desk answers from its event loop.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <functional>

#include "CKid.h"
#include "DdeClient.h"
#include "DeskDdeServer.h"
#include "MessageReport.h"
#include "TestRoot.h"

namespace jv::test {
namespace {

class DeskDdeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageReporter([](const std::string&) {});
    kid_.m_limitWebTime = 1;
    kid_.m_dailyWebTime = 2700;
    kid_.m_date = CKid::TodayText();
    host_.selectedKid = [this] { return selected_; };
    host_.adultSectionOpen = [this] { return adultsOpen_; };
    host_.addSites = [this](const std::vector<std::string>& addresses) {
      added_.insert(added_.end(), addresses.begin(), addresses.end());
    };
  }
  void TearDown() override { SetMessageReporter(previous_); }

  // Runs `client` in a second process while the desk's event loop serves; its exit code.
  int runClient(const std::function<bool()>& client) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(client() ? 0 : 1);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TestRoot root_;
  MessageReporter previous_;
  CKid kid_{nullptr};
  CKid* selected_ = &kid_;
  bool adultsOpen_ = true;
  std::vector<std::string> added_;
  DeskDdeHost host_;
};

TEST_F(DeskDdeServerTest, SecondProcessAsksAndCommands) {
  DeskDdeServer server({"jvis", "Joyvale"}, host_);
  kid_.m_webTimeUsed = 3000;
  EXPECT_EQ(runClient([] {
              auto dde = DdeClient::connect("jvis", "any topic");
              return dde && dde->request("TIMER") == std::optional<std::string>("0") &&
                     !dde->request("OTHER");
            }),
            0);
  // Both commands in one text, the open command first; the address keeps its case.
  EXPECT_EQ(runClient([] {
              auto dde = DdeClient::connect("Joyvale", "System");
              return dde &&
                     dde->execute("[TIMER(\"600\")][Open(\"http://www.Example.com/Jeux/\")]") &&
                     dde->request("timer") == std::optional<std::string>("600");
            }),
            0);
  EXPECT_EQ(added_, std::vector<std::string>{"http://www.Example.com/Jeux/"});
  EXPECT_EQ(kid_.m_webTimeUsed, 2100);
}

TEST_F(DeskDdeServerTest, RequestAnswersOnlyForALimitedChild) {
  kid_.m_webTimeUsed = 700;
  EXPECT_EQ(DeskDdeServer::AnswerRequest(host_, "TIMER"), std::optional<std::string>("2000"));
  kid_.m_webTimeUsed = 3000;  // never below 0
  EXPECT_EQ(DeskDdeServer::AnswerRequest(host_, "TIMER"), std::optional<std::string>("0"));
  EXPECT_FALSE(DeskDdeServer::AnswerRequest(host_, "WEBTIME"));
  kid_.m_limitWebTime = 0;
  EXPECT_FALSE(DeskDdeServer::AnswerRequest(host_, "TIMER"));
  kid_.m_limitWebTime = 1;
  selected_ = nullptr;
  EXPECT_FALSE(DeskDdeServer::AnswerRequest(host_, "TIMER"));
}

TEST_F(DeskDdeServerTest, TimerCommandTable) {
  const struct {
    const char* command;
    int usedBefore;
    int usedAfter;
  } cases[] = {
      {"[timer(\"600\")]", 0, 2100},  {"[TIMER(\"600\")]", 2500, 2100},
      {"[timer(\"5000\")]", 1000, 0},  // more than the allowance: nothing used
      {"[timer(\"abc\")]", 0, 2700},   // not a number reads as 0
      {"[timer(\"600\"", 100, 100},    // not closed: ignored
      {"[timer(600)]", 100, 100},      // no quotes: ignored
      {"[timer(\"-5\")]", 100, 2705},  // remaining 0
  };
  for (const auto& c : cases) {
    kid_.m_webTimeUsed = c.usedBefore;
    DeskDdeServer::ExecuteDdeCommand(host_, c.command);
    EXPECT_EQ(kid_.m_webTimeUsed, c.usedAfter) << c.command;
  }
}

TEST_F(DeskDdeServerTest, CommandsChangeNothingOutsideTheAdultsSection) {
  adultsOpen_ = false;
  kid_.m_webTimeUsed = 100;
  DeskDdeServer::ExecuteDdeCommand(host_, "[open(\"http://a.example/\")][timer(\"2700\")]");
  EXPECT_TRUE(added_.empty());
  EXPECT_EQ(kid_.m_webTimeUsed, 100);
  // Acknowledged all the same.
  DeskDdeServer server({"jvis"}, host_);
  EXPECT_EQ(runClient([] {
              auto dde = DdeClient::connect("jvis", "x");
              return dde && dde->execute("[timer(\"2700\")]");
            }),
            0);
  EXPECT_EQ(kid_.m_webTimeUsed, 100);
}

}  // namespace
}  // namespace jv::test
