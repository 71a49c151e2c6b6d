// _DataSocketWrite: the writer that sends straight to the browser's socket, without a buffer:
// the response head of its own document first, then the data. Writes return OK, EOD after
// allDataWritten, or ABORT once aborted, past the byte limit or after a failed send.
#pragma once

#include <cstdint>

#include "AMutex.h"
#include "ClientSocketSender.h"
#include "UpqExport.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

class Inet_stream_socket;

class UPQ_EXPORT _DataSocketWrite : public _DataBufferWrite {
 public:
  // The socket is not owned; allDataWritten closes it.
  explicit _DataSocketWrite(Inet_stream_socket* client);
  // Calls allDataWritten.
  ~_DataSocketWrite() override;

  // Its own document, which the engine fills before the first write.
  _DocumentInfo* docInfo() override;
  int write(const char* data, int len) override;
  // Sends the head if it was never sent, closes the socket; later writes return EOD.
  void allDataWritten() override;
  void setAbort() override;
  int isAbort() override;
  // Kept only: nothing here waits.
  void setTimeout(int seconds) override;
  // Once this many bytes were sent, the next write aborts.
  void setByteLimit(int bytes) override;
  // Nothing runs ahead of a socket: ignored.
  void setMaxLeadLength(int bytes) override;
  int setReady() override;
  int isClosed() override;

 private:
  _DocumentInfo docInfo_;
  ClientSocketSender sender_;
  AMutex lock_;
  int aborted_ = 0;
  int finished_ = 0;
  int ready_ = 0;
  int64_t bytesSent_ = 0;
  int byteLimit_ = -1;
  int timeout_ = 0;
};
