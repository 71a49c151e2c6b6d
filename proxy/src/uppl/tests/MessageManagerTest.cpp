/*
 * Follows log records from their making to the files they end in. A MIQRecord formats its text
 * through the message manager, setType() gives it a type, an area and destinations, and
 * MessageManagerAdd() queues it for writing. Everything depends on the manager's life: records
 * made or added outside it have no effect, and MessageManagerEnd() must come before a log is read,
 * because it writes out what is still queued. The option masks are globals shared by all tests, so
 * the fixture restores them after each one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"
#include "TempWorkFolder.h"

namespace {

// The masks in force before a test changes them. LoadTimeValues spells out their bits and relies
// on the fixture having put them back.
constexpr long kLoadLogOptions = 0x1000F1;
constexpr long kLoadTraceOptions = 0x2;

class MessageManagerTest : public testing::Test {
 protected:
  // This body runs before the member `folder` is destroyed, so the manager is ended while its
  // folder still exists. Most tests have ended it already; a further end has nothing to do.
  ~MessageManagerTest() override {
    MessageManagerEnd();
    miqLogOptions = kLoadLogOptions;
    miqTraceOptions = kLoadTraceOptions;
  }

  // getline drops the line ends, so "a\nb\n" gives two entries and an empty text gives none.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
  static std::string log() { return TempWorkFolder::read("upmiq.log"); }

  TempWorkFolder folder;
};

TEST(MIQGlobals, LoadTimeValues) {
  EXPECT_EQ(miqLogOptions, kLoadLogOptions);
  EXPECT_EQ(miqLogOptions, MIQRecord::TO_FILE | MIQRecord::TYPE_SEVERE | MIQRecord::TYPE_ERROR |
                               MIQRecord::TYPE_WARNING | MIQRecord::TYPE_GENERAL |
                               MIQRecord::FLAVOR_LOG);
  EXPECT_EQ(miqTraceOptions, MIQRecord::FLAVOR_TRACE);
  EXPECT_EQ(miqEnabled, 1);
  ASSERT_NE(miqAllPluginsLoaded, nullptr);
  ASSERT_NE(miqTerminating, nullptr);
  EXPECT_EQ(miqAllPluginsLoaded->queryPosts(), 0);
  EXPECT_EQ(miqTerminating->queryPosts(), 0);
}

TEST(MIQRecord, SetTypeKeepsOnlyFlavourAndDestinationsOfTheMask) {
  struct Case {
    long options, type, area, expected;
  } cases[] = {
      {kLoadLogOptions, MIQRecord::TYPE_ERROR, MIQRecord::AREA_PROXY,
       MIQRecord::FLAVOR_LOG | MIQRecord::TYPE_ERROR | MIQRecord::AREA_PROXY | MIQRecord::TO_FILE},
      {0xFFFFFF, MIQRecord::TYPE_WARNING, 0, 0xF0000F | MIQRecord::TYPE_WARNING},
      {kLoadTraceOptions, MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG,
       MIQRecord::FLAVOR_TRACE | MIQRecord::TYPE_DEVELOP | MIQRecord::AREA_MEG},
  };
  for (const Case& c : cases) {
    MIQRecord record;
    EXPECT_EQ(record.setType(c.options, c.type, c.area).getType(), c.expected) << c.options;
  }
}

// No manager runs here, so the constructor leaves text and time empty.
TEST(MIQRecord, StaysEmptyWithoutAManager) {
  MIQRecord record("text %s", "x");
  EXPECT_EQ(record.getType(), 0);
  EXPECT_TRUE(record.getMessage().isEmpty());
  EXPECT_TRUE(record.getTimeStamp().isEmpty());
}

TEST_F(MessageManagerTest, FormatsOnlyPercentSAndPercentPercent) {
  MessageManagerStart();
  // A format that cannot be filled completely is not filled in part: this prefix and the raw
  // format replace the whole text. Spare arguments are no failure, as "no arguments" shows.
  const std::string fallback = "Variable substitution failed.  Raw record is: ";
  struct Case {
    const char* format;
    const char* arg1;
    const char* arg2;
    std::string expected;
  } cases[] = {
      {"%s and %s", "a", "b", "a and b"},
      {"100%% of %s", "x", nullptr, "100% of x"},
      {"no arguments", "unused", nullptr, "no arguments"},
      {"%d items", "3", nullptr, fallback + "%d items"},
      {"%s %s", "one", nullptr, fallback + "%s %s"},
      {"%5s", "x", nullptr, fallback + "%5s"},
      {"ends in %", nullptr, nullptr, fallback + "ends in %"},
      {"%s%s", nullptr, "ignored", fallback + "%s%s"},  // a null text ends the list
      {"%s", "%s %d", nullptr, "%s %d"},                // substituted texts are not formatted
  };
  for (const Case& c : cases) {
    // Both arguments are passed in each case, and a null ends the list. So "%s %s" with "one" and
    // null has one text for two places and falls back.
    MIQRecord record(c.format, c.arg1, c.arg2);
    EXPECT_EQ(std::string(record.getMessage().getStr()), c.expected) << c.format;
    EXPECT_FALSE(record.getTimeStamp().isEmpty());
  }
}

TEST_F(MessageManagerTest, CutsMessagesAt1023Bytes) {
  MessageManagerStart();
  std::string big(3000, 'x');
  EXPECT_EQ(MIQRecord("%s", big.c_str()).getMessage().length(), 1023u);
  // The "%d" makes the formatting fail, so this cuts the fallback text, prefix included.
  EXPECT_EQ(MIQRecord((big + "%d").c_str()).getMessage().length(), 1023u);
  // Two brackets and 1021 letters make exactly 1023, the longest message that fits uncut.
  EXPECT_EQ(MIQRecord("[%s]", std::string(1021, 'y').c_str()).getMessage().length(), 1023u);
}

TEST_F(MessageManagerTest, WritesOneLineToTheLogFile) {
  MessageManagerStart();
  MIQRecord record("Cannot open %s", "file.txt");
  record.setType(miqLogOptions, MIQRecord::TYPE_ERROR, MIQRecord::AREA_PROXY);
  MessageManagerAdd(record);
  MessageManagerEnd();
  // The line is the time stamp, the type padded to 7 columns, the area padded to 9 and the text,
  // with one blank between the parts.
  EXPECT_EQ(log(), std::string(record.getTimeStamp().getStr()) +
                       " Error   Proxy     Cannot open file.txt\n");
  EXPECT_FALSE(std::filesystem::exists("upmiq.trc")) << "the trace mask has no TO_FILE";
}

TEST_F(MessageManagerTest, LabelsFollowTheFirstBitOfEachKind) {
  MessageManagerStart();
  struct Case {
    long type;
    const char* labels;
  } cases[] = {
      {MIQRecord::TYPE_GENERAL | MIQRecord::TYPE_ERROR | MIQRecord::AREA_MEG |
           MIQRecord::AREA_SERVER,
       " General MegLayer "},
      {MIQRecord::TYPE_WARNING | MIQRecord::AREA_THREADMGR, " Warning ThreadMgr"},
      {MIQRecord::TYPE_SEVERE | MIQRecord::AREA_TASKMGR, " Severe  TaskMgr  "},
      {MIQRecord::TYPE_DEVELOP | MIQRecord::AREA_SERVER, " Develop Server   "},
      {MIQRecord::TYPE_TIMINGS, " Timings          "},
      {0, "                  "},
  };
  for (const Case& c : cases) {
    MessageManagerAdd(MIQRecord("m").setType(miqLogOptions, c.type, 0));
  }
  MessageManagerEnd();
  std::vector<std::string> written = lines(log());
  ASSERT_EQ(written.size(), std::size(cases));
  for (size_t i = 0; i < written.size(); ++i) {
    std::string tail = std::string(cases[i].labels) + " m";
    EXPECT_TRUE(written[i].ends_with(tail)) << written[i];
  }
}

TEST_F(MessageManagerTest, OneRecordGoesToEveryDestinationItNames) {
  // The trace mask normally lacks TO_FILE, and then no trace file appears. The bit is set before
  // the start so that the manager finds it there.
  miqTraceOptions = MIQRecord::FLAVOR_TRACE | MIQRecord::TO_FILE;
  MessageManagerStart();
  testing::internal::CaptureStderr();
  MessageManagerAdd(MIQRecord("both").setType(
      MIQRecord::FLAVOR_LOG | MIQRecord::FLAVOR_TRACE | MIQRecord::TO_FILE | MIQRecord::TO_STDERR,
      MIQRecord::TYPE_GENERAL, 0));
  // The end comes while stderr is still captured, so a record written only now is caught as well.
  MessageManagerEnd();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(log().ends_with(" both\n")) << log();
  EXPECT_EQ(TempWorkFolder::read("upmiq.trc"), log());
  EXPECT_EQ(err, log());
}

TEST_F(MessageManagerTest, ControlBytesAreEscapedSoARecordStaysOneLine) {
  MessageManagerStart();
  MessageManagerAdd(
      MIQRecord("a%sb", "\n\r\t\x01\x7f\\").setType(miqLogOptions, MIQRecord::TYPE_GENERAL, 0));
  MessageManagerEnd();
  std::vector<std::string> written = lines(log());
  ASSERT_EQ(written.size(), 1u);
  // The final \b is no escape: it is the argument's own backslash, written as it is, followed by
  // the b of the format.
  EXPECT_TRUE(written[0].ends_with(" a\\n\\r\\t\\x01\\x7f\\b")) << written[0];
}

TEST_F(MessageManagerTest, EndWritesEverythingQueuedInOrder) {
  MessageManagerStart();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        std::string text = std::to_string(t) + ":" + std::to_string(i);
        MessageManagerAdd(
            MIQRecord("%s", text.c_str()).setType(miqLogOptions, MIQRecord::TYPE_GENERAL, 0));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  MessageManagerEnd();
  std::vector<std::string> written = lines(log());
  ASSERT_EQ(written.size(), 200u);
  // The next number expected from each thread. The four threads may mix in any way, but the
  // records of one thread must keep their order.
  int next[4] = {};
  for (const std::string& line : written) {
    // The last colon belongs to the message, whatever the time stamp before it holds. The digit in
    // front of it is the thread's number, which works because there are fewer than ten threads.
    size_t colon = line.rfind(':');
    int t = line[colon - 1] - '0';
    EXPECT_EQ(std::stoi(line.substr(colon + 1)), next[t]++) << "each thread's records in order";
  }
}

TEST_F(MessageManagerTest, StartTwiceKeepsTheOneManagerAndItsFile) {
  MessageManagerStart();
  MessageManagerAdd(MIQRecord("first").setType(miqLogOptions, MIQRecord::TYPE_GENERAL, 0));
  MessageManagerStart();
  MessageManagerAdd(MIQRecord("second").setType(miqLogOptions, MIQRecord::TYPE_GENERAL, 0));
  MessageManagerEnd();
  std::vector<std::string> written = lines(log());
  // Two lines show that the second start neither emptied the file nor lost the record queued
  // before it.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(written[0].ends_with(" first"));
  EXPECT_TRUE(written[1].ends_with(" second"));
}

TEST_F(MessageManagerTest, RecordsOutsideTheManagersLifeAreDropped) {
  MessageManagerAdd(MIQRecord("early").setType(miqLogOptions, MIQRecord::TYPE_GENERAL, 0));
  MessageManagerEnd();  // nothing to end
  MessageManagerStart();
  MIQRecord kept("kept");
  kept.setType(miqLogOptions, MIQRecord::TYPE_GENERAL, 0);
  MessageManagerAdd(kept);
  MessageManagerEnd();
  MessageManagerAdd(kept);
  LiteString unchanged("old");
  // With the manager ended, asking for the time and formatting a record must both leave the target
  // text as it was.
  MessageManagerGetCurrentTime(unchanged);
  const char* args[] = {"x"};
  MessageManagerFormatRecord(unchanged, "%s", args, 1);
  EXPECT_EQ(unchanged == "old", 1);
  std::vector<std::string> written = lines(log());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(written[0].ends_with(" kept"));
}

TEST_F(MessageManagerTest, StreamsOutABlankAndTheMessage) {
  MessageManagerStart();
  std::ostringstream out;
  // The blank in front comes from the stream operator. The manager has to run, or the message
  // would be empty.
  out << MIQRecord("hello %s", "you");
  EXPECT_EQ(out.str(), " hello you");
}

}  // namespace
