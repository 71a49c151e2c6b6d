// _DataBuffer: the bytes of one request or response stream, written by one writer and read
// by any number of readers, each at its own position and possibly on its own thread. Only
// the reader and writer classes use it; the last of them to leave deletes it.
//
// The data lies in blocks of 4096 bytes. Each block counts the open readers whose position
// lies in it. Blocks before the first live block are finished: no reader needs them any
// more, and while data still flows they are kept for reuse instead of being freed, so a long
// stream does not allocate per write. Blocks from the first live block to the write block
// are in use; the write block is always allocated, also right after a block filled up.
//
// Lock order: the reader-list lock before the data lock. Every wait is on the one condition
// of the data lock, and every change that can end a wait wakes all waiters.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "ACondVar.h"
#include "AMutex.h"
#include "_BufferPointer.h"
#include "_DocumentInfo.h"

class _DataBufferRead;
class _DataBufferWrite;

class _DataBuffer {
 private:
  friend class _DataBufferRead;
  friend class _DataBufferWrite;
  friend class _DataBufferSocketWrite;
  friend class DataBufferProbe;

  static constexpr int kBlockSize = 4096;
  struct Block {
    int readers = 0;
    char data[kBlockSize];
  };

  explicit _DataBuffer(_DataBufferWrite* writer);
  ~_DataBuffer();
  _DataBuffer(const _DataBuffer&) = delete;
  _DataBuffer& operator=(const _DataBuffer&) = delete;

  // Writer side.
  int addData(const char* data, int len);
  // What a write would get now without storing anything: OK, EOD or ABORT (crossing the byte
  // limit aborts the buffer).
  int writeRefusal();
  void setAllWritten();
  void setAbort();
  void setReady();
  void setTimeout(int seconds);
  void setByteLimit(int bytes);
  void setMaxLeadLength(int bytes);

  // Reader side. The positions belong to the readers; only their own threads move them.
  // OK (got bytes, none after a time-out), EOD or ABORT; after EOD and ABORT the reader's
  // count is dropped.
  int read(_BufferPointer& position, char* buf, int len, int& got, int peek);
  // Moves the position on by n bytes, as a read does.
  void consume(_BufferPointer& position, int n);
  // Drops the count of a reader at that position.
  void doneReading(const _BufferPointer& position);
  int hasUnread(const _BufferPointer& position);
  void waitUntilReady();
  int isReady();
  int isAbort();
  int isAllWritten();

  // Membership. A reader counted at a position is open. leave…() is true when the caller was
  // the last party and must delete the buffer.
  void join(_DataBufferRead* reader, const _BufferPointer& position, bool counted);
  bool leaveReader(_DataBufferRead* reader);
  bool leaveWriter();

  // The rest runs under the data lock.
  int refusal();
  // How far the writer is ahead of the first live block, in bytes.
  int64_t lead() const;
  // Waits while the writer is further ahead of the slowest reader than its maximum lead: OK,
  // or ABORT when the buffer was aborted meanwhile.
  int awaitLead();
  // Copies the bytes in at the write position; false when memory is exhausted.
  bool store(const char* data, int len);
  Block* block(int index) { return blocks_[index - firstReusable_]; }
  _BufferPointer writePosition() const { return {writeBlock_, writeOffset_}; }
  void markAborted();
  void wakeAll() { changed_.broadcast(); }
  // Allocates (or reuses) blocks up to the given index; false when memory is exhausted.
  bool makeRoomUpTo(int lastBlock);
  // Copies up to len unread bytes from the position into buf, without moving it.
  int copyOut(const _BufferPointer& position, char* buf, int len);
  void advance(_BufferPointer& position, int n);
  void dropCount(const _BufferPointer& position);
  // Releases the finished blocks from s towards e, up to the first one a reader is in.
  void releaseFinished(int s, int e);

  std::deque<Block*> blocks_;
  _DocumentInfo docInfo_;
  int maxUnreadBytes_ = -1;
  int aborted_ = 0;
  int allWritten_ = 0;
  int ready_ = 0;
  int firstReusable_ = 0;
  int firstLive_ = 0;
  int writeBlock_ = 0;
  int writeOffset_ = 0;
  int maxBytes_ = -1;
  int timeout_ = 300;
  int openReaders_ = 0;
  _DataBufferWrite* writer_;
  std::vector<_DataBufferRead*> readers_;
  AMutex readersLock_;
  AMutex dataLock_;
  ACondVar changed_{dataLock_};
};
