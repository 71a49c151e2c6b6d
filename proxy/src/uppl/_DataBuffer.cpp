/*
 * Passes one writer's bytes through a row of numbered blocks to readers that each keep their own
 * position. A write goes through refusal, may wait in awaitLead, and is then copied by store,
 * which is followed by a wake-up. A read waits for data, copies it with copyOut and moves its
 * count to the new block in advance. Once the first live block has no count left, releaseFinished
 * moves the live range on, which lets a waiting writer continue. The data lock guards this state;
 * the member list has its own lock.
 */
#include "_DataBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "AAutoMutex.h"
#include "DataBufferStatus.h"
#include "FrameworkClock.h"

using namespace DataBufferStatus;

_DataBuffer::_DataBuffer(_DataBufferWrite* writer) : writer_(writer) {
  // Block 0 must exist from the start: a reader counts itself in it before anything is written.
  blocks_.push_back(new Block);
}

_DataBuffer::~_DataBuffer() {
  for (Block* b : blocks_) delete b;
}

int _DataBuffer::refusal() {
  if (aborted_) return ABORT;
  if (allWritten_) return EOD;
  // The write that crosses the limit still succeeds; the one after it is refused.
  if (maxBytes_ > 0 && writePosition().byteCount() > maxBytes_) {
    // With a limit of 100 and writes of 60 bytes, the second write is stored up to 120 and the
    // third ends here.
    markAborted();
    return ABORT;
  }
  return OK;
}

int _DataBuffer::writeRefusal() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  return refusal();
}

int _DataBuffer::addData(const char* data, int len) {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  if (int refused = refusal()) return refused;
  // A length of 0 or less still makes one round, which marks the buffer ready without storing a
  // byte.
  len = std::max(len, 0);
  int done = 0;
  do {
    // With no open reader left nobody can read the data any more: let it go.
    if (openReaders_ == 0) releaseFinished(firstLive_, writeBlock_);
    int piece = len - done;
    if (maxUnreadBytes_ > 0) {
      if (int refused = awaitLead()) return refused;
      // A write larger than the room left goes in pieces, each waiting for its turn, so a
      // buffer holds at most its lead and a block or two, however large the writes.
      int64_t room = int64_t{maxUnreadBytes_} - lead() + kBlockSize;
      // After awaitLead the room is at least one block, so the loop gets on: a maximum of 8192 and
      // a lead of 8192 leave 4096 bytes.
      piece = static_cast<int>(std::min<int64_t>(piece, room));
    }
    if (!store(data + done, piece)) return MEMORY;
    done += piece;
    ready_ = 1;
    wakeAll();
  } while (done < len);
  return OK;
}

int64_t _DataBuffer::lead() const {
  // The first live block is left out, since the slowest reader may be anywhere in it. With first
  // live block 0 and the write position at block 3, offset 100, the lead is 2 * 4096 + 100 = 8292.
  return int64_t{writeBlock_ - firstLive_ - 1} * kBlockSize + writeOffset_;
}

int _DataBuffer::awaitLead() {
  while (writeBlock_ != firstLive_ && lead() > maxUnreadBytes_) {
    if (aborted_) return ABORT;
    changed_.wait();
  }
  return aborted_ ? ABORT : OK;
}

bool _DataBuffer::store(const char* data, int len) {
  int64_t end = int64_t{writeOffset_} + len;
  // Room is made before any byte is copied, so a failure leaves the write position unchanged. A
  // write of 96 bytes at offset 4000 ends at 4096 and so asks for the next block too, which keeps
  // the write block allocated.
  if (!makeRoomUpTo(writeBlock_ + static_cast<int>(end / kBlockSize))) return false;
  for (int done = 0; done < len;) {
    int piece = std::min(len - done, kBlockSize - writeOffset_);
    std::memcpy(block(writeBlock_)->data + writeOffset_, data + done, piece);
    done += piece;
    writeOffset_ += piece;
    if (writeOffset_ == kBlockSize) {
      ++writeBlock_;
      writeOffset_ = 0;
    }
  }
  return true;
}

bool _DataBuffer::makeRoomUpTo(int lastBlock) {
  while (firstReusable_ + static_cast<int>(blocks_.size()) - 1 < lastBlock) {
    Block* b;
    // A finished block moves from the front to the back under a new number: with blocks 2 to 4
    // held and 3 the first live one, block 2 becomes block 5.
    if (firstReusable_ < firstLive_) {
      b = blocks_.front();
      blocks_.pop_front();
      ++firstReusable_;
      b->readers = 0;
    } else {
      b = new (std::nothrow) Block;
      if (!b) return false;
    }
    blocks_.push_back(b);
  }
  return true;
}

void _DataBuffer::markAborted() {
  aborted_ = 1;
  // Readers still waiting for the head must get past that wait to learn of the abort.
  ready_ = 1;
  wakeAll();
}

void _DataBuffer::setAbort() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  markAborted();
}

void _DataBuffer::setAllWritten() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  allWritten_ = 1;
  ready_ = 1;
  wakeAll();
}

void _DataBuffer::setReady() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  ready_ = 1;
  wakeAll();
}

void _DataBuffer::setTimeout(int seconds) {
  dataLock_.lock();
  timeout_ = seconds;
  dataLock_.unlock();
}

void _DataBuffer::setByteLimit(int bytes) {
  dataLock_.lock();
  maxBytes_ = bytes;
  dataLock_.unlock();
}

void _DataBuffer::setMaxLeadLength(int bytes) {
  dataLock_.lock();
  maxUnreadBytes_ = bytes;
  // A larger lead may let a waiting writer go on.
  wakeAll();
  dataLock_.unlock();
}

int _DataBuffer::read(_BufferPointer& position, char* buf, int len, int& got, int peek) {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  while (!ready_) changed_.wait();
  FrameworkClock& clock = FrameworkClock::current();
  // The time-out starts only now; the wait for the head above has no limit.
  long deadline = clock.now() + timeout_;
  while (position == writePosition()) {
    // Stored bytes are handed out first, even after an abort; the end is reported once the
    // position has caught up.
    int end = aborted_ ? ABORT : allWritten_ ? EOD : OK;
    if (end != OK) {
      dropCount(position);
      return end;
    }
    // A time-out is no error: no bytes, and the reader stays open.
    if (clock.now() >= deadline) return OK;
    clock.waitUntil(changed_, deadline);
  }
  got = copyOut(position, buf, len);
  if (!peek) advance(position, got);
  return OK;
}

int _DataBuffer::copyOut(const _BufferPointer& position, char* buf, int len) {
  int64_t unread = writePosition().byteCount() - position.byteCount();
  int n = static_cast<int>(std::min<int64_t>(std::max(len, 0), unread));
  int b = position.block;
  int offset = position.offset;
  for (int done = 0; done < n;) {
    int piece = std::min(n - done, kBlockSize - offset);
    std::memcpy(buf + done, block(b)->data + offset, piece);
    done += piece;
    offset = 0;
    ++b;
  }
  return n;
}

void _DataBuffer::advance(_BufferPointer& position, int n) {
  int start = position.block;
  // From block 0, offset 4000, a step of 200 bytes gives 4200, which is block 1, offset 104.
  int64_t bytes = position.byteCount() + n;
  position.block = static_cast<int>(bytes / kBlockSize);
  position.offset = static_cast<int>(bytes % kBlockSize);
  if (position.block == start) return;
  // The count must leave the old block before the release below, or that block would still look
  // occupied.
  --block(start)->readers;
  ++block(position.block)->readers;
  if (start == firstLive_) releaseFinished(start, position.block);
}

void _DataBuffer::consume(_BufferPointer& position, int n) {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  advance(position, n);
}

void _DataBuffer::dropCount(const _BufferPointer& position) {
  Block* b = block(position.block);
  b->readers = std::max(b->readers - 1, 0);
  openReaders_ = std::max(openReaders_ - 1, 0);
  // A reader in a later block was not holding the release back, so its leaving frees nothing.
  if (position.block <= firstLive_) releaseFinished(firstLive_, writeBlock_);
}

void _DataBuffer::doneReading(const _BufferPointer& position) {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  dropCount(position);
}

void _DataBuffer::releaseFinished(int s, int e) {
  int c = s;
  while (c < e && block(c)->readers == 0) ++c;
  if (allWritten_) {
    // Nothing more will be written: free the finished blocks instead of keeping them.
    while (firstReusable_ < c) {
      delete blocks_.front();
      blocks_.pop_front();
      ++firstReusable_;
    }
    firstLive_ = c;
  } else if (c > firstLive_) {
    firstLive_ = c;
    // A writer waiting for its lead may go on.
    wakeAll();
  }
}

int _DataBuffer::hasUnread(const _BufferPointer& position) {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  return !(position == writePosition());
}

void _DataBuffer::waitUntilReady() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  while (!ready_) changed_.wait();
}

int _DataBuffer::isReady() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  return ready_;
}

int _DataBuffer::isAbort() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  return aborted_;
}

int _DataBuffer::isAllWritten() {
  dataLock_.lock();
  AAutoMutex unlock(&dataLock_);
  return allWritten_;
}

void _DataBuffer::join(_DataBufferRead* reader, const _BufferPointer& position, bool counted) {
  readersLock_.lock();
  readers_.push_back(reader);
  readersLock_.unlock();
  if (!counted) return;
  dataLock_.lock();
  // The block must still be held, as is block 0 of a new buffer or the block of an open reader
  // being copied.
  ++block(position.block)->readers;
  ++openReaders_;
  dataLock_.unlock();
}

bool _DataBuffer::leaveReader(_DataBufferRead* reader) {
  readersLock_.lock();
  readers_.erase(std::find(readers_.begin(), readers_.end(), reader));
  // Decided under the lock, so when parties leave at the same time only one finds itself last.
  bool last = !writer_ && readers_.empty();
  readersLock_.unlock();
  return last;
}

bool _DataBuffer::leaveWriter() {
  readersLock_.lock();
  writer_ = nullptr;
  bool last = readers_.empty();
  readersLock_.unlock();
  return last;
}
