/*
 * Gives one reader's view of a shared buffer: it keeps the position and the closed state, and the
 * buffer does the waiting and copying. readLine is built on peeking: it looks at the bytes through
 * readData, then consumes just those that belong to the line. An open reader is counted in the
 * buffer, and that count must be dropped exactly once, which closed_ keeps track of.
 */
#include "_DataBufferRead.h"

#include <cstring>

#include "DataBufferStatus.h"
#include "_DataBuffer.h"

using namespace DataBufferStatus;

_DataBufferRead::_DataBufferRead(_DataBuffer* buffer) : buffer_(buffer), closed_(kOpen) {
  buffer_->join(this, position_, true);
}

_DataBufferRead::_DataBufferRead(_DataBufferRead& r)
    : position_(r.position_), buffer_(r.buffer_), closed_(r.closed_) {
  // r's own count keeps the block alive until the new reader is counted, so r must not move
  // meanwhile.
  buffer_->join(this, position_, !closed_);
}

_DataBufferRead::~_DataBufferRead() {
  // The count is dropped while this reader is still a member, since leaving may be followed by
  // deletion of the buffer.
  doneReading();
  if (buffer_->leaveReader(this)) delete buffer_;
}

int _DataBufferRead::readData(char* buf, int len, int& got, int peek) {
  got = 0;
  if (closed_) return EOD;
  int result = buffer_->read(position_, buf, len, got, peek);
  // The buffer has dropped the reader's count already.
  if (result != OK) closed_ = result == ABORT ? kEndedOnAbort : kClosed;
  return result;
}

int _DataBufferRead::readLine(char* buf, int size, int& got) {
  got = 0;
  if (size < 1) return INVALID_READ;
  buf[size - 1] = '\0';
  int gathered = 0;
  for (;;) {
    int peeked = 0;
    // A time-out yields 0 bytes and leads to another round, so waiting for a line can outlast it.
    int result = readData(buf + gathered, size - 1 - gathered, peeked, 1);
    if (result != OK) {
      // The end of the data also ends a last line that has no line end.
      if (result == EOD && gathered > 0) {
        buf[gathered] = '\0';
        got = gathered;
        return OK;
      }
      buf[0] = '\0';
      return result;
    }
    char* fresh = buf + gathered;
    char* end = static_cast<char*>(std::memchr(fresh, '\r', peeked));
    char* lf = static_cast<char*>(std::memchr(fresh, '\n', peeked));
    // The earlier of the two ends the line: in "ab\ncd\r" it is the LF.
    if (!end || (lf && lf < end)) end = lf;
    if (end) {
      int lineEnd = static_cast<int>(end - fresh);
      buffer_->consume(position_, lineEnd + 1);
      if (*end == '\r') consumeLfAfterCr(end + 1, peeked - lineEnd - 1);
      *end = '\0';
      got = gathered + lineEnd;
      return OK;
    }
    buffer_->consume(position_, peeked);
    gathered += peeked;
    if (gathered == size - 1) {
      got = gathered;
      return MAX_BUFFER_SIZE;
    }
  }
}

void _DataBufferRead::consumeLfAfterCr(const char* peeked, int count) {
  char next = 0;
  int got = 0;
  if (count > 0) {
    next = peeked[0];
  } else {
    // This may wait for data. At the end of the data it closes the reader and next stays 0, but
    // the line already found is still returned.
    readData(&next, 1, got, 1);
  }
  if (next == '\n') buffer_->consume(position_, 1);
}

int _DataBufferRead::available() {
  return closed_ ? 0 : buffer_->hasUnread(position_);
}

_DocumentInfo* _DataBufferRead::docInfo(int wait) {
  if (wait) buffer_->waitUntilReady();
  return &buffer_->docInfo_;
}

int _DataBufferRead::isClosed() {
  return buffer_->isAllWritten();
}

void _DataBufferRead::waitUntilReady() {
  buffer_->waitUntilReady();
}

int _DataBufferRead::isReady() {
  return buffer_->isReady();
}

void _DataBufferRead::setAbort() {
  buffer_->setAbort();
}

int _DataBufferRead::isAbort() {
  return buffer_->isAbort();
}

void _DataBufferRead::doneReading() {
  if (closed_) return;
  buffer_->doneReading(position_);
  // A second call, such as the destructor's, then returns early and does not drop the count again.
  closed_ = kClosed;
}
