/*
 * Checks the same kind of buffer with its writer and readers on separate threads: data reaching
 * all readers, the writer held back by its lead, aborts waking waiting threads, and read
 * time-outs. Most tests start one thread, wait until it blocks, and then do from the main thread
 * what should release it. Results in plain variables are read only after the join, while values
 * polled during the run are atomic. The time-out test runs on a clock that is moved by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AThreadId.h"
#include "DataBufferProbe.h"
#include "DataBufferStatus.h"
#include "ManualClock.h"
#include "ThreadTestSupport.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

using namespace DataBufferStatus;

namespace {

std::string pattern(size_t n) {
  std::string text(n, ' ');
  // 131 and 251 have no common factor, so the bytes repeat only every 251 positions. 4096 is no
  // multiple of that, so mixed-up blocks are noticed.
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(i * 131 % 251);
  return text;
}

class DataBufferThreadTest : public testing::Test {
 protected:
  DataBufferThreadTest()
      : writer_(std::make_unique<_DataBufferWrite>(&firstRaw_, 8100)), first_(firstRaw_) {}

  // Starts `work` on a thread and returns once it has started; its system id is in `id`.
  std::thread started(std::atomic<uint32_t>& id, std::function<void()> work) {
    // The work is copied into the thread because the parameter is gone once this function returns;
    // the id is held by reference and must outlive the thread.
    std::thread thread([&id, work] {
      id = AThreadId::current().systemId();
      work();
    });
    // Zero means "not started", so a caller that uses the same id again must set it back to 0
    // first.
    waitUntil([&] { return id != 0; });
    return thread;
  }

  _DataBufferRead* firstRaw_ = nullptr;
  std::unique_ptr<_DataBufferWrite> writer_;
  std::unique_ptr<_DataBufferRead> first_;
};

TEST_F(DataBufferThreadTest, OneWriterFeedsSeveralReadersOnTheirOwnThreads) {
  const std::string data = pattern(1000 * 1000 + 17);
  // The writer may run at most a few blocks ahead of the slowest reader.
  writer_->setMaxLeadLength(3 * 4096);
  std::vector<std::unique_ptr<_DataBufferRead>> readers;
  readers.push_back(std::move(first_));
  // All copies are made before any data is read, so every reader starts at the first byte.
  for (int i = 0; i < 3; ++i) readers.push_back(std::make_unique<_DataBufferRead>(*readers[0]));
  // One byte, part of a block, exactly one block, and more than two blocks at a time.
  const int pieces[] = {1, 700, 4096, 10000};
  std::vector<std::string> received(readers.size());
  std::vector<std::string> fannedOut(readers.size());
  std::vector<int> ends(readers.size(), -1);

  std::vector<std::thread> threads;
  for (size_t r = 0; r < readers.size(); ++r) {
    threads.emplace_back([&, r] {
      std::vector<char> buf(pieces[r]);
      std::unique_ptr<_DataBufferRead> branch;
      std::thread branchReader;
      int got = 0;
      int result;
      while ((result = readers[r]->readData(buf.data(), pieces[r], got, 0)) == OK) {
        received[r].append(buf.data(), got);
        // Half-way, a further reader branches off here and reads on a thread of its own.
        if (!branch && received[r].size() >= data.size() / 2) {
          // Made on the thread that reads the source, between two reads, so its position cannot
          // move during the copy.
          branch = std::make_unique<_DataBufferRead>(*readers[r]);
          branchReader = std::thread([&, r] {
            std::vector<char> rest(5000);
            int n = 0;
            while (branch->readData(rest.data(), 5000, n, 0) == OK)
              fannedOut[r].append(rest.data(), n);
          });
        }
      }
      ends[r] = result;
      // The branch thread uses the local variable branch by reference, so it has to end before
      // this function does.
      branchReader.join();
    });
  }
  std::thread writer([&] {
    size_t offset = 0;
    // The write sizes run 1, 8, 57, 400, 2801, 9635 and so on, never 0 and at most 9973, so writes
    // end at varied places within the blocks.
    for (int n = 1; offset < data.size(); n = n * 7 % 9973 + 1) {
      int len = static_cast<int>(std::min<size_t>(n, data.size() - offset));
      if (writer_->write(data.data() + offset, len) != OK) {
        ADD_FAILURE() << "write refused at " << offset;
        break;
      }
      offset += len;
    }
    // Also reached after a refused write, so the readers come to an end and the joins do not hang.
    writer_->allDataWritten();
  });
  writer.join();
  for (auto& thread : threads) thread.join();
  for (size_t r = 0; r < readers.size(); ++r) {
    EXPECT_EQ(ends[r], EOD);
    EXPECT_TRUE(received[r] == data) << "reader " << r << " got " << received[r].size();
    // The branch started where its source stood and saw the same rest.
    size_t start = data.size() - fannedOut[r].size();
    // The branch reads to the end, so the length of its text tells where it began, which must be
    // at or after the half-way mark.
    EXPECT_GE(start, data.size() / 2);
    EXPECT_TRUE(fannedOut[r] == data.substr(start)) << "branch of reader " << r;
  }
}

TEST_F(DataBufferThreadTest, TheWriterWaitsForTheSlowestReaderWithinItsLead) {
  writer_->setMaxLeadLength(4096);
  const std::string data = pattern(10 * 4096);
  std::atomic<uint32_t> writerId{0};
  std::atomic<int> written{0};
  std::thread writer = started(writerId, [&] {
    for (size_t offset = 0; offset < data.size(); offset += 1024) {
      if (writer_->write(data.data() + offset, 1024) != OK) {
        ADD_FAILURE() << "write refused at " << offset;
        break;
      }
      // Counts only writes that have returned, so the one that is stalled is not included.
      ++written;
    }
    writer_->allDataWritten();
  });
  // Nothing has been read yet, so once the writer is blocked it stays so and the count no longer
  // changes.
  waitUntilBlocked(writerId);
  int stalledAt = written;
  // Nine writes of 1024 bytes put the writer more than 4096 bytes ahead of the reader.
  EXPECT_EQ(stalledAt, 9);
  std::string received;
  char buf[1000];
  int got = 0;
  while (first_->readData(buf, sizeof buf, got, 0) == OK) received.append(buf, got);
  writer.join();
  EXPECT_EQ(received, data);
}

TEST_F(DataBufferThreadTest, AWriteLargerThanTheLeadWaitsInPiecesWithoutHoldingItAll) {
  writer_->setMaxLeadLength(4 * 4096);
  DataBufferProbe probe(*first_);
  const std::string data = pattern(1000 * 1000);
  std::atomic<bool> returned{false};
  int result = -1;
  std::thread writer([&] {
    result = writer_->write(data.data(), static_cast<int>(data.size()));
    returned = true;
    writer_->allDataWritten();
  });
  // The one write stalls part-way, once it has stored its lead: the buffer holds that and a
  // block or two, no more.
  waitUntil([&] { return returned || probe.shape().writeBlock >= 4; });
  // Gives a writer that ignored its lead time to run on. The whole data would take about 245
  // blocks, far above the 7 allowed below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  EXPECT_LE(probe.shape().blocks, 7);
  std::string received;
  char buf[3000];
  int got = 0;
  while (first_->readData(buf, sizeof buf, got, 0) == OK) {
    received.append(buf, got);
    EXPECT_LE(probe.shape().blocks, 7) << "after " << received.size() << " bytes";
  }
  writer.join();
  EXPECT_EQ(result, OK);
  EXPECT_TRUE(received == data) << received.size();
}

TEST_F(DataBufferThreadTest, AnAbortWakesAWriterWaitingForItsLead) {
  writer_->setMaxLeadLength(100);
  std::atomic<uint32_t> writerId{0};
  int last = -1;
  std::thread writer = started(writerId, [&] {
    const std::string chunk = pattern(2000);
    int result;
    // Ends only when a write is refused. The lead of 100 is less than one chunk and nobody reads,
    // so the writer soon waits.
    while ((result = writer_->write(chunk.data(), 2000)) == OK) {
    }
    last = result;
  });
  waitUntilBlocked(writerId);
  first_->setAbort();
  writer.join();
  EXPECT_EQ(last, ABORT);
}

TEST_F(DataBufferThreadTest, AReadWaitsForTheHeadThenForData) {
  std::atomic<uint32_t> readerId{0};
  std::string received;
  int result = -1;
  std::thread reader = started(readerId, [&] {
    char buf[16];
    int got = 0;
    result = first_->readData(buf, sizeof buf, got, 0);
    received.assign(buf, got);
  });
  waitUntilBlocked(readerId);
  // No setReady() comes before this, so the first write must also let the reader past its wait for
  // the head.
  writer_->write("late", 4);
  reader.join();
  EXPECT_EQ(result, OK);
  EXPECT_EQ(received, "late");

  // An abort reaches a reader waiting for data.
  result = -1;
  // Without this, started() would return before the new thread has stored its id, and the wait
  // below could look at the finished one.
  readerId = 0;
  reader = started(readerId, [&] {
    char buf[16];
    int got = 0;
    result = first_->readData(buf, sizeof buf, got, 0);
  });
  waitUntilBlocked(readerId);
  writer_->setAbort();
  reader.join();
  EXPECT_EQ(result, ABORT);
}

TEST_F(DataBufferThreadTest, TheHeadIsWaitedForWithoutTimeOut) {
  std::atomic<uint32_t> readerId{0};
  int code = 0;
  std::thread reader = started(readerId, [&] { code = first_->docInfo(1)->responseCode(); });
  waitUntilBlocked(readerId);
  // The header is set before the head is marked ready, as the reader may look at it as soon as it
  // wakes.
  writer_->docInfo()->setHeader("HTTP/1.0 404 Not Found\r\n\r\n");
  writer_->setReady();
  reader.join();
  EXPECT_EQ(code, 404);
}

TEST_F(DataBufferThreadTest, AReadTimesOutWithNoBytesAndStaysOpen) {
  // Time stands still unless advance() is called, so the deadlines below are exact.
  ManualClock clock(1000000);
  std::atomic<uint32_t> readerId{0};
  int result = -1;
  int got = -1;
  auto read = [&] {
    char buf[16];
    result = first_->readData(buf, sizeof buf, got, 0);
  };
  std::thread reader = started(readerId, read);
  waitUntilBlocked(readerId);
  // The head is waited for however long that takes; the time-out counts from then on.
  clock.advance(1000);
  writer_->setReady();
  ASSERT_TRUE(clock.awaitSleeper(1000000 + 1000 + 300));
  // The read may wait 300 units after the head is ready, until 1001300. At 299 it must still sleep
  // for that same deadline, and one more unit ends it with OK and no bytes.
  clock.advance(299);
  ASSERT_TRUE(clock.awaitSleeper(1000000 + 1000 + 300));
  clock.advance(1);
  reader.join();
  EXPECT_EQ(result, OK);
  EXPECT_EQ(got, 0);

  // Still open: the next read waits for data again, with the buffer's own time-out.
  writer_->setTimeout(5);
  readerId = 0;
  reader = started(readerId, read);
  // The clock stands at 1001300, so a time-out of 5 gives 1001305. The clock is not moved again,
  // so it is the write that ends this wait.
  ASSERT_TRUE(clock.awaitSleeper(1000000 + 1300 + 5));
  writer_->write("data", 4);
  reader.join();
  EXPECT_EQ(result, OK);
  EXPECT_EQ(got, 4);
}

}  // namespace
