/*
 * Checks, on a single thread, a block-based buffer that one writer fills and several readers
 * drain, each from its own position. The fixture creates the writer, which hands out the first
 * reader; further readers are copied from an existing one. Tests write, end or abort the data and
 * then read it back, and a probe shows which blocks are held, reused or freed. As a read waits
 * while data may still come, a test must end or abort the data before it reads to the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataBufferProbe.h"
#include "DataBufferStatus.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

using namespace DataBufferStatus;

namespace {

class DataBufferTest : public testing::Test {
 protected:
  // Members are initialised in the order of their declaration: firstRaw_ is null, creating the
  // writer stores the first reader there, and only then does first_ take ownership of it. Moving
  // the declarations around would break this.
  DataBufferTest()
      : writer_(std::make_unique<_DataBufferWrite>(&firstRaw_, 8100)), first_(firstRaw_) {}

  int write(const std::string& text) {
    return writer_->write(text.data(), static_cast<int>(text.size()));
  }
  // Reads to the end of the data in pieces of `piece` bytes; `last` gets the closing result.
  static std::string readAll(_DataBufferRead& reader, int piece = 1000, int* last = nullptr) {
    std::string text;
    std::vector<char> buf(piece);
    int got = 0;
    int result;
    // The loop ends with EOD or ABORT only. While the writer is still open it would go on waiting
    // for data.
    while ((result = reader.readData(buf.data(), piece, got, 0)) == OK)
      text.append(buf.data(), got);
    if (last) *last = result;
    return text;
  }
  static std::string pattern(size_t n) {
    std::string text(n, ' ');
    // The letters repeat every 26 bytes, and 4096 % 26 is 14, so a block delivered in place of its
    // neighbour does not compare equal.
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
    return text;
  }

  _DataBufferRead* firstRaw_ = nullptr;
  std::unique_ptr<_DataBufferWrite> writer_;
  std::unique_ptr<_DataBufferRead> first_;
};

TEST_F(DataBufferTest, ReadersGetTheBytesThenTheEnd) {
  EXPECT_EQ(write("hello "), OK);
  EXPECT_EQ(write(""), OK);
  EXPECT_EQ(write("world"), OK);
  char buf[32];
  int got = 0;
  // The last argument 1 makes this a peek: the position stays, and the next read starts with "hel"
  // again.
  EXPECT_EQ(first_->readData(buf, 3, got, 1), OK);
  EXPECT_EQ(std::string(buf, got), "hel");
  EXPECT_EQ(first_->available(), 1);
  EXPECT_EQ(first_->readData(buf, sizeof buf, got, 0), OK);
  EXPECT_EQ(std::string(buf, got), "hello world");
  EXPECT_EQ(first_->available(), 0);
  EXPECT_EQ(first_->isClosed(), 0);

  writer_->allDataWritten();
  EXPECT_EQ(writer_->isClosed(), 1);
  EXPECT_EQ(first_->isClosed(), 1);
  EXPECT_EQ(write("more"), EOD);
  // A value no read would give shows that the count is set to 0 even when no bytes are delivered.
  got = 99;
  EXPECT_EQ(first_->readData(buf, sizeof buf, got, 0), EOD);
  EXPECT_EQ(got, 0);
  // A closed reader answers at once, with no bytes.
  got = 99;
  EXPECT_EQ(first_->readData(buf, sizeof buf, got, 0), EOD);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(first_->available(), 0);
}

TEST_F(DataBufferTest, AnAbortReachesWritersAndReaders) {
  write("abc");
  _DataBufferRead second(*first_);
  second.setAbort();
  EXPECT_EQ(writer_->isAbort(), 1);
  EXPECT_EQ(first_->isAbort(), 1);
  EXPECT_EQ(write("x"), ABORT);
  int last = OK;
  // Bytes written before the abort are still delivered, then the abort.
  EXPECT_EQ(readAll(*first_, 10, &last), "abc");
  EXPECT_EQ(last, ABORT);
  char buf[4];
  int got = 0;
  // Having reported the abort once, the reader is closed and answers EOD from then on. The second
  // reader still gets its bytes first, and ending the data afterwards does not hide the abort from
  // it.
  EXPECT_EQ(first_->readData(buf, 4, got, 0), EOD);
  EXPECT_EQ(second.readData(buf, 4, got, 0), OK);
  writer_->allDataWritten();
  EXPECT_EQ(second.readData(buf, 4, got, 0), ABORT);
}

TEST_F(DataBufferTest, TheWriteThatCrossesTheByteLimitIsTheLastOne) {
  writer_->setByteLimit(10);
  EXPECT_EQ(write("12345678"), OK);
  // Only 8 of the 10 bytes are used before this write, so it is taken whole and brings the total
  // to 16. The next write is refused and aborts the buffer.
  EXPECT_EQ(write("abcdefgh"), OK);
  EXPECT_EQ(write("z"), ABORT);
  EXPECT_EQ(writer_->isAbort(), 1);
  int last = OK;
  EXPECT_EQ(readAll(*first_, 5, &last), "12345678abcdefgh");
  EXPECT_EQ(last, ABORT);
}

TEST_F(DataBufferTest, AFullBlockIsFollowedByAnAllocatedOne) {
  DataBufferProbe probe(*first_);
  std::string block = pattern(4096);
  EXPECT_EQ(write(block), OK);
  DataBufferProbe::Shape shape = probe.shape();
  // Exactly 4096 bytes fill block 0, so the writer already stands at the start of block 1, and
  // that block exists.
  EXPECT_EQ(shape.writeBlock, 1);
  EXPECT_EQ(shape.writeOffset, 0);
  EXPECT_EQ(shape.blocks, 2);
  std::vector<char> buf(4096);
  int got = 0;
  EXPECT_EQ(first_->readData(buf.data(), 4096, got, 0), OK);
  EXPECT_EQ(std::string(buf.data(), got), block);
  EXPECT_EQ(DataBufferProbe::positionOf(*first_).block, 1);
  EXPECT_EQ(DataBufferProbe::positionOf(*first_).offset, 0);
  // The reader is counted in the block it will read next, so finishing block 0 moves its count and
  // lets go of that block.
  EXPECT_EQ(probe.readersIn(1), 1);
  EXPECT_EQ(probe.readersIn(0), 0);

  // A write ending on a block boundary two blocks on also leaves the next block ready.
  EXPECT_EQ(write(pattern(8192)), OK);
  shape = probe.shape();
  EXPECT_EQ(shape.writeBlock, 3);
  EXPECT_EQ(shape.writeOffset, 0);
  // The held blocks run without a gap from firstReusable, so this sum is the index of the last
  // one: 12288 bytes fill blocks 0 to 2 and leave block 3 ready.
  EXPECT_EQ(shape.firstReusable + shape.blocks - 1, 3);
  writer_->allDataWritten();
  EXPECT_EQ(readAll(*first_, 3000), pattern(8192));
}

TEST_F(DataBufferTest, FinishedBlocksAreReusedWhileDataFlows) {
  DataBufferProbe probe(*first_);
  std::string chunk = pattern(1500);
  std::vector<char> buf(chunk.size());
  int got = 0;
  for (int i = 0; i < 400; ++i) {
    ASSERT_EQ(write(chunk), OK);
    ASSERT_EQ(first_->readData(buf.data(), static_cast<int>(buf.size()), got, 0), OK);
    ASSERT_EQ(std::string(buf.data(), got), chunk);
  }
  // 600 kB went through; only the blocks around the reader exist.
  DataBufferProbe::Shape shape = probe.shape();
  // 400 writes of 1500 bytes make 600000 bytes, which puts the writer in block 146.
  EXPECT_GT(shape.writeBlock, 140);
  EXPECT_LE(shape.blocks, 3);

  // Once all is written, finished blocks are freed instead.
  writer_->allDataWritten();
  EXPECT_EQ(readAll(*first_), "");
  EXPECT_EQ(probe.shape().blocks, 1);
}

TEST_F(DataBufferTest, ASlowReaderKeepsItsBlocksAndReleasesThemAsItGoes) {
  DataBufferProbe probe(*first_);
  _DataBufferRead fast(*first_);
  std::string data = pattern(5 * 4096 + 100);
  write(data);
  writer_->allDataWritten();
  EXPECT_EQ(readAll(fast), data);
  // The fast reader is through, but first_ has read nothing and still holds block 0, and with it
  // all later blocks.
  EXPECT_EQ(probe.shape().firstLive, 0);
  char buf[4096];
  int got = 0;
  EXPECT_EQ(first_->readData(buf, 4096, got, 0), OK);
  EXPECT_EQ(first_->readData(buf, 4096, got, 0), OK);
  DataBufferProbe::Shape shape = probe.shape();
  // Two reads of one block each put first_ at the start of block 2. As all data is written, blocks
  // 0 and 1 are freed and not kept for reuse, so both indexes agree.
  EXPECT_EQ(shape.firstLive, 2);
  EXPECT_EQ(shape.firstReusable, 2);
  EXPECT_EQ(readAll(*first_), data.substr(8192));
}

TEST_F(DataBufferTest, AFurtherReaderStartsWhereItsSourceStands) {
  std::string data = pattern(300);
  write(data);
  char buf[100];
  int got = 0;
  first_->readData(buf, 100, got, 0);
  _DataBufferRead second(*first_);
  writer_->allDataWritten();
  EXPECT_EQ(readAll(second), data.substr(100));
  EXPECT_EQ(readAll(*first_), data.substr(100));
  // A reader made from a closed reader starts closed.
  _DataBufferRead third(*first_);
  got = 7;
  EXPECT_EQ(third.readData(buf, 100, got, 0), EOD);
  EXPECT_EQ(got, 0);
}

TEST_F(DataBufferTest, ReadersThatLeaveLetTheWriterGoOnWithoutHoldingData) {
  DataBufferProbe probe(*first_);
  writer_->setMaxLeadLength(4096);
  first_->doneReading();
  char buf[4];
  int got = 0;
  EXPECT_EQ(first_->readData(buf, 4, got, 0), EOD);
  // With no open reader nobody can fall behind: the writer neither waits nor keeps blocks.
  std::string chunk = pattern(3000);
  // 300000 bytes go far beyond the lead of 4096. Nobody else runs here, so a writer that waited
  // for a reader would hang the test.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(write(chunk), OK);
  EXPECT_LE(probe.shape().blocks, 3);
}

TEST_F(DataBufferTest, TheWriterLeavingFirstLeavesTheDataToTheReaders) {
  write("tail");
  _DataBufferRead second(*first_);
  // Destroying the writer ends the data, and the buffer lives on until its last reader is gone.
  writer_.reset();
  EXPECT_EQ(readAll(*first_), "tail");
  first_.reset();
  EXPECT_EQ(readAll(second), "tail");
}

TEST_F(DataBufferTest, TheReadersLeavingFirstLeaveTheBufferToTheWriter) {
  first_.reset();
  EXPECT_EQ(write("nobody reads this"), OK);
  writer_.reset();
}

TEST_F(DataBufferTest, WriteLineAndWriteRemainingCopyStreams) {
  EXPECT_EQ(writer_->writeLine("GET / HTTP/1.0", 14), OK);
  write(pattern(3000));
  writer_->allDataWritten();

  _DataBufferRead* copyRaw = nullptr;
  _DataBufferWrite copier(&copyRaw, 2048);
  std::unique_ptr<_DataBufferRead> copy(copyRaw);
  // Copies until the source reports its end and then closes the copier. The source had to be ended
  // first, or this call would wait for more data.
  copier.writeRemaining(*first_);
  EXPECT_EQ(copier.isClosed(), 1);
  EXPECT_EQ(readAll(*copy, 700), "GET / HTTP/1.0\r\n" + pattern(3000));
}

TEST_F(DataBufferTest, TheHeadIsSharedAndReadyOnceMarked) {
  EXPECT_EQ(writer_->docInfo(), first_->docInfo(0));
  EXPECT_EQ(first_->isReady(), 0);
  // Must come before docInfo(1), which waits until the head is marked ready, while docInfo(0)
  // returns at once.
  EXPECT_EQ(writer_->setReady(), 1);
  EXPECT_NE(first_->isReady(), 0);
  writer_->docInfo()->setHeader("HTTP/1.0 200 OK\r\n\r\n");
  EXPECT_EQ(first_->docInfo(1)->responseCode(), 200);
}

// One readLine call: its result and the text it gave.
struct LineRead {
  int result;
  std::string text;
};

struct LineCase {
  const char* name;
  std::vector<std::string> writes;
  // Room in the buffer including the terminator, so a line piece has at most size - 1 characters.
  int size;
  std::vector<LineRead> reads;
};

// DataBufferTest already derives from testing::Test, so only the parameter interface is added
// here; TestWithParam would bring in a second Test base.
class ReadLineTest : public DataBufferTest, public testing::WithParamInterface<LineCase> {};

TEST_P(ReadLineTest, SplitsTheStreamIntoLines) {
  const LineCase& c = GetParam();
  for (const std::string& text : c.writes) write(text);
  writer_->allDataWritten();
  // At least one byte keeps data() usable for size 0, and the '#' filling shows up if readLine
  // leaves out the terminator.
  std::vector<char> buf(std::max(c.size, 1), '#');
  for (const LineRead& expected : c.reads) {
    int got = -1;
    int result = first_->readLine(buf.data(), c.size, got);
    EXPECT_EQ(result, expected.result) << expected.text;
    if (result == OK || result == MAX_BUFFER_SIZE) {
      EXPECT_EQ(std::string(buf.data(), got), expected.text);
      EXPECT_EQ(buf[got], '\0');
    } else {
      EXPECT_EQ(got, 0);
    }
  }
}

// A line that does not fit comes in pieces marked MAX_BUFFER_SIZE, and its end is read by the call
// after. With size 4, "abc\r\n" gives "abc" and then an empty line with OK. "\n", "\r\n" and a
// lone "\r" each end one line, also when "\r" and "\n" come from separate writes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    testing::Values(
        LineCase{
            "TooLongThenEmpty", {"abc\r\n"}, 4, {{MAX_BUFFER_SIZE, "abc"}, {OK, ""}, {EOD, ""}}},
        LineCase{"EveryLineEnd",
                 {"a\nb\r\nc\r", "d\n\ne"},
                 10,
                 {{OK, "a"}, {OK, "b"}, {OK, "c"}, {OK, "d"}, {OK, ""}, {OK, "e"}, {EOD, ""}}},
        LineCase{"LastLineWithoutEnd", {"one\r\ntwo"}, 80, {{OK, "one"}, {OK, "two"}, {EOD, ""}}},
        LineCase{"LastLineLongerThanOnePeek",
                 {"abcdefg"},
                 3,
                 {{MAX_BUFFER_SIZE, "ab"},
                  {MAX_BUFFER_SIZE, "cd"},
                  {MAX_BUFFER_SIZE, "ef"},
                  {OK, "g"},
                  {EOD, ""}}},
        LineCase{"CrAtThePeeksEnd", {"ab\r", "\nX"}, 4, {{OK, "ab"}, {OK, "X"}, {EOD, ""}}},
        LineCase{"CrAtTheVeryEnd", {"ab\r"}, 4, {{OK, "ab"}, {EOD, ""}}},
        LineCase{"NoData", {}, 10, {{EOD, ""}}},
        LineCase{"NoRoom", {"abc\n"}, 0, {{INVALID_READ, ""}, {INVALID_READ, ""}}},
        LineCase{"RoomForTheTerminatorOnly", {"abc\n"}, 1, {{MAX_BUFFER_SIZE, ""}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(DataBufferTest, ReadLineReportsAnAbort) {
  write("partial");
  writer_->setAbort();
  char buf[32];
  int got = -1;
  // Unlike readData, readLine does not hand out the unfinished line before the abort. The buffer
  // starts uninitialised, so the empty string must come from this call.
  EXPECT_EQ(first_->readLine(buf, sizeof buf, got), ABORT);
  EXPECT_EQ(got, 0);
  EXPECT_STREQ(buf, "");
}

}  // namespace
