// _DataBufferRead: one reader of a data buffer, at its own position. Reads block until the
// buffer's head is ready, then wait for data up to the buffer's time-out; a time-out gives no
// bytes and leaves the reader open. At the end of the data or on an abort the reader closes.
// A reader is used by one thread at a time.
#pragma once

#include "UpqExport.h"
#include "_BufferPointer.h"

class _DataBuffer;
class _DocumentInfo;

class UPQ_EXPORT _DataBufferRead {
 public:
  // A further reader of r's buffer at r's current position (closed when r is closed).
  _DataBufferRead(_DataBufferRead& r);
  // Leaves the buffer; the last party to leave deletes it.
  ~_DataBufferRead();
  _DataBufferRead& operator=(const _DataBufferRead&) = delete;

  // Copies up to len bytes into buf: OK (got bytes; 0 after a time-out), EOD or ABORT (got 0,
  // and the reader is closed). With peek the position stays. A closed reader gets EOD.
  int readData(char* buf, int len, int& got, int peek);
  // Reads one line, without its line end (CR, LF or CR LF), into buf as a NUL-terminated text
  // of at most size - 1 characters: OK with got characters; MAX_BUFFER_SIZE with the first
  // size - 1 characters when the line is longer (the rest stays unread); a last line without a
  // line end is returned as a line. EOD or ABORT with an empty text when no line is left;
  // INVALID_READ when size < 1.
  int readLine(char* buf, int size, int& got);
  // 1 when unread bytes are there now; 0 when none or when the reader is closed.
  int available();
  // The buffer's head; with wait, once it is ready.
  _DocumentInfo* docInfo(int wait);
  // 1 once all data of the buffer was written.
  int isClosed();

  // Operations on the buffer for the plug-in interface and the MEG descriptors.
  void waitUntilReady();
  int isReady();
  void setAbort();
  int isAbort();
  // Closes the reader now: later reads get EOD.
  void doneReading();
  // 1 when the reader closed on the buffer's abort: it read up to where the data was cut.
  int endedOnAbort() const { return closed_ == kEndedOnAbort; }

 private:
  friend class _DataBufferWrite;
  friend class DataBufferProbe;

  // The first reader of a new buffer, at its start.
  explicit _DataBufferRead(_DataBuffer* buffer);
  // After a CR line end: consumes an LF that follows, from the bytes peeked after the CR or,
  // when none are left, by peeking one more.
  void consumeLfAfterCr(const char* peeked, int count);

  enum { kOpen = 0, kClosed = 1, kEndedOnAbort = 2 };

  _BufferPointer position_;
  _DataBuffer* buffer_;
  int closed_;
};
