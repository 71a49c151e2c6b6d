// _DataBufferWrite: the writer of a data buffer, and the interface shared by the writers that
// send to the browser's socket. Writes return OK, EOD (all data was written already; nothing
// is stored) or ABORT (the buffer was aborted or its byte limit exceeded).
#pragma once

#include "UpqExport.h"

class _DataBuffer;
class _DataBufferRead;
class _DocumentInfo;

class UPQ_EXPORT _DataBufferWrite {
 public:
  // A new buffer written by this object; *first receives its first reader, at the start. The
  // size hint has no effect.
  _DataBufferWrite(_DataBufferRead** first, int sizeHint);
  // Marks all data written and leaves the buffer; the last party to leave deletes it.
  virtual ~_DataBufferWrite();
  _DataBufferWrite(const _DataBufferWrite&) = delete;
  _DataBufferWrite& operator=(const _DataBufferWrite&) = delete;

  // The head of the stream, without waiting.
  virtual _DocumentInfo* docInfo();
  // Appends the bytes. With a maximum lead, waits while the slowest reader is further behind;
  // bytes beyond the room left wait in turn, so the buffer never holds much more than the lead.
  virtual int write(const char* data, int len);
  virtual void allDataWritten();
  virtual void setAbort();
  virtual int isAbort();
  // Seconds a read waits for data (300 at first).
  virtual void setTimeout(int seconds);
  // Once more than this many bytes were written, the next write aborts (not above 0: none).
  virtual void setByteLimit(int bytes);
  // How far the writer may run ahead of the slowest reader, in bytes (not above 0: no limit).
  virtual void setMaxLeadLength(int bytes);
  // Marks the head ready; 1.
  virtual int setReady();
  // 1 once all data was written.
  virtual int isClosed();

  // write(data, len), then CR LF: the second result.
  int writeLine(const char* data, int len);
  // Copies what r has not read yet, then marks all data written; aborts first when r's
  // buffer was aborted.
  void writeRemaining(_DataBufferRead& r);

 protected:
  // A writer without a buffer.
  _DataBufferWrite();

  _DataBuffer* buffer_ = nullptr;
};
