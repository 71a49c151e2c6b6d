/*
 * Passes the calls on to one shared buffer, which the constructor creates together with its first
 * reader and which the last party to leave deletes. Copying from a reader and line writing go
 * through the virtual write, so in a derived writer the data also takes that writer's path.
 */
#include "_DataBufferWrite.h"

#include <memory>

#include "DataBufferStatus.h"
#include "RelayBuffer.h"
#include "_DataBuffer.h"
#include "_DataBufferRead.h"

// buffer_ stays null here, so a derived class using this constructor must override each virtual
// method that reaches the buffer.
_DataBufferWrite::_DataBufferWrite() = default;

_DataBufferWrite::_DataBufferWrite(_DataBufferRead** first, int) : buffer_(new _DataBuffer(this)) {
  *first = new _DataBufferRead(buffer_);
}

_DataBufferWrite::~_DataBufferWrite() {
  if (!buffer_) return;
  // The end must be marked before leaving: once leaveWriter has returned false, another party may
  // delete the buffer.
  buffer_->setAllWritten();
  if (buffer_->leaveWriter()) delete buffer_;
}

_DocumentInfo* _DataBufferWrite::docInfo() {
  return &buffer_->docInfo_;
}

int _DataBufferWrite::write(const char* data, int len) {
  return buffer_->addData(data, len);
}

void _DataBufferWrite::allDataWritten() {
  buffer_->setAllWritten();
}

void _DataBufferWrite::setAbort() {
  buffer_->setAbort();
}

int _DataBufferWrite::isAbort() {
  return buffer_->isAbort();
}

void _DataBufferWrite::setTimeout(int seconds) {
  buffer_->setTimeout(seconds);
}

void _DataBufferWrite::setByteLimit(int bytes) {
  buffer_->setByteLimit(bytes);
}

void _DataBufferWrite::setMaxLeadLength(int bytes) {
  buffer_->setMaxLeadLength(bytes);
}

int _DataBufferWrite::setReady() {
  buffer_->setReady();
  return 1;
}

int _DataBufferWrite::isClosed() {
  return buffer_->isAllWritten();
}

int _DataBufferWrite::writeLine(const char* data, int len) {
  write(data, len);
  return write("\r\n", 2);
}

void _DataBufferWrite::writeRemaining(_DataBufferRead& r) {
  // A read returns what is there, up to the piece: large pieces cost no waiting and keep the
  // writes (often socket sends) few.
  RelayBuffer piece;
  int got = 0;
  int status;
  while ((status = r.readData(piece.get(), RelayBuffer::kSize, got, 0)) == DataBufferStatus::OK) {
    write(piece.get(), got);
  }
  // What was cut short stays cut short.
  if (status == DataBufferStatus::ABORT) setAbort();
  // Comes after setAbort, so a derived writer's end already sees the abort.
  allDataWritten();
}
