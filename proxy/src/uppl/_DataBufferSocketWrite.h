// _DataBufferSocketWrite: the writer that sends to the browser's socket and also keeps the
// data in its buffer for further readers (back ends, monitors). A write returns the buffer's
// result; once a send to the socket has failed, the data only goes to the buffer. The readers
// see the end of the data when this writer is destroyed.
#pragma once

#include "AMutex.h"
#include "ClientSocketSender.h"
#include "UpqExport.h"
#include "_DataBufferWrite.h"

class Inet_stream_socket;

class UPQ_EXPORT _DataBufferSocketWrite : public _DataBufferWrite {
 public:
  // The socket is not owned; allDataWritten closes it.
  _DataBufferSocketWrite(Inet_stream_socket* client, _DataBufferRead** first, int sizeHint);
  // Calls allDataWritten, then leaves the buffer as every writer does.
  ~_DataBufferSocketWrite() override;

  int write(const char* data, int len) override;
  // Sends the head if it was never sent and closes the socket.
  void allDataWritten() override;

 private:
  ClientSocketSender sender_;
  AMutex lock_;
};
