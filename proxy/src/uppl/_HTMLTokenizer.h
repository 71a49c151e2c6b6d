// _HTMLTokenizer: scans the tags of an HTML stream as it arrives through a data-buffer reader,
// keeping the text received so far, and passes the text on to a writer. Positions are 1-based
// indexes into the received text.
#pragma once

#include "LiteString.h"
#include "UpqExport.h"

class _DataBufferRead;
class _DataBufferWrite;

class UPQ_EXPORT _HTMLTokenizer {
 public:
  _HTMLTokenizer(_DataBufferRead* reader, int chunkSize);
  ~_HTMLTokenizer();
  _HTMLTokenizer(const _HTMLTokenizer&) = delete;
  _HTMLTokenizer& operator=(const _HTMLTokenizer&) = delete;

  // One read of up to the chunk size, appended (NUL bytes become LF): the read's status.
  int readMore();
  // 1 while the last read's status is OK.
  int moreData() const;
  // The next tag at or after `from`: open at its "<", close at its ">"; a tag beginning "<!-"
  // ends at the ">" of the first "-->". Reads more while the tag is not complete: 0, or 1 when
  // the stream ends first (open and close 0).
  int nextTag(int from, int& open, int& close);
  // The next tag's text, "<" to ">"; "<>" when there is none.
  LiteString scanNextTag(int from);
  // Walks the tags from `from` to the first named `name` (followed by white space or ">"):
  // 1 with open and close set, 0 when the stream ends.
  int findTag(const char* name, int from, int& open, int& close);
  // Walks the tags from `from`, counting nesting from 1, to the '/' + name tag that closes it:
  // 1 with open and close set, else 0.
  int findEndTag(const char* name, int from, int& open, int& close);
  // Writes the received text; with `all`, then passes on the rest of the stream as it comes.
  void sendData(_DataBufferWrite* out, int all);

  // The page received so far; editors change it in place.
  LiteString& text() { return text_; }

 private:
  // Whether the tag at `open` (after its "<") is named `name`.
  bool tagNamed(int open, const char* name) const;

  LiteString text_;
  _DataBufferRead* reader_;
  int chunkSize_;
  char* chunk_;
  int status_ = 0;
};
