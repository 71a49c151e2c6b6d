/*
 * Sends pieces directly to the socket and keeps the stream's state in flags and a byte count under
 * one lock. A write checks that state, sends, then counts; allDataWritten ends the stream for
 * good.
 */
#include "_DataSocketWrite.h"

#include <algorithm>

#include "AAutoMutex.h"
#include "DataBufferStatus.h"

using namespace DataBufferStatus;

_DataSocketWrite::_DataSocketWrite(Inet_stream_socket* client) : sender_(client) {}

_DataSocketWrite::~_DataSocketWrite() {
  allDataWritten();
}

_DocumentInfo* _DataSocketWrite::docInfo() {
  return &docInfo_;
}

int _DataSocketWrite::write(const char* data, int len) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  // Checked before the abort flag, so a stream that was aborted and then ended gives EOD.
  if (finished_) return EOD;
  if (aborted_) return ABORT;
  // The count is compared before sending, so the limit never splits a piece: with a limit of 100
  // and 90 bytes sent, a piece of 50 still goes out whole, and the write after it aborts.
  if (byteLimit_ > 0 && bytesSent_ >= byteLimit_) {
    aborted_ = 1;
    return ABORT;
  }
  ready_ = 1;
  len = std::max(len, 0);
  if (!sender_.send(docInfo_, data, static_cast<size_t>(len))) {
    aborted_ = 1;
    return ABORT;
  }
  bytesSent_ += len;
  return OK;
}

void _DataSocketWrite::allDataWritten() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  sender_.finish(docInfo_, aborted_ != 0);
  finished_ = 1;
}

void _DataSocketWrite::setAbort() {
  lock_.lock();
  aborted_ = 1;
  lock_.unlock();
}

int _DataSocketWrite::isAbort() {
  lock_.lock();
  int aborted = aborted_;
  lock_.unlock();
  return aborted;
}

void _DataSocketWrite::setTimeout(int seconds) {
  lock_.lock();
  timeout_ = seconds;
  lock_.unlock();
}

void _DataSocketWrite::setByteLimit(int bytes) {
  lock_.lock();
  byteLimit_ = bytes;
  lock_.unlock();
}

void _DataSocketWrite::setMaxLeadLength(int) {}

int _DataSocketWrite::setReady() {
  lock_.lock();
  ready_ = 1;
  lock_.unlock();
  return 1;
}

int _DataSocketWrite::isClosed() {
  lock_.lock();
  int finished = finished_;
  lock_.unlock();
  return finished;
}
