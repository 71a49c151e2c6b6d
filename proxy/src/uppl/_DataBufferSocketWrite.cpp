/*
 * An accepted write goes to the socket first and then into the buffer, under one lock, so both get
 * the pieces in the same order. The buffer's own document supplies the head for the sender.
 */
#include "_DataBufferSocketWrite.h"

#include <algorithm>

#include "AAutoMutex.h"
#include "DataBufferStatus.h"
#include "_DataBuffer.h"

_DataBufferSocketWrite::_DataBufferSocketWrite(Inet_stream_socket* client, _DataBufferRead** first,
                                               int sizeHint)
    : _DataBufferWrite(first, sizeHint), sender_(client) {}

_DataBufferSocketWrite::~_DataBufferSocketWrite() {
  allDataWritten();
}

int _DataBufferSocketWrite::write(const char* data, int len) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  // Data the buffer would refuse is not sent either.
  if (int refused = buffer_->writeRefusal()) return refused;
  sender_.send(buffer_->docInfo_, data, static_cast<size_t>(std::max(len, 0)));
  return buffer_->addData(data, len);
}

void _DataBufferSocketWrite::allDataWritten() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  // An end reached by ABORT is passed on as a flag; EOD counts as a normal end.
  sender_.finish(buffer_->docInfo_, buffer_->writeRefusal() == DataBufferStatus::ABORT);
}
