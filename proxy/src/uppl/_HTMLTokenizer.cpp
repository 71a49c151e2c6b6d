/*
 * Collects the stream in text_ chunk by chunk and looks for tags in it, reading further while the
 * text so far holds no complete tag. Positions count from 1, and 0 means not found; they index
 * text_, so they hold until sendData replaces it. The status of the last read tells whether more
 * can come.
 */
#include "_HTMLTokenizer.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "DataBufferStatus.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

_HTMLTokenizer::_HTMLTokenizer(_DataBufferRead* reader, int chunkSize)
    : reader_(reader),
      chunkSize_(chunkSize > 0 ? chunkSize : 1),
      chunk_(new char[chunkSize_ + 1]) {}

_HTMLTokenizer::~_HTMLTokenizer() {
  delete[] chunk_;
}

int _HTMLTokenizer::readMore() {
  int got = 0;
  status_ = reader_ ? reader_->readData(chunk_, chunkSize_, got, 0) : DataBufferStatus::EOD;
  for (int i = 0; i < got; ++i) {
    // A zero byte would end the chunk early when it is appended as a C string.
    if (chunk_[i] == '\0') chunk_[i] = '\n';
  }
  chunk_[got] = '\0';
  text_ += chunk_;
  return status_;
}

int _HTMLTokenizer::moreData() const {
  return status_ == DataBufferStatus::OK ? 1 : 0;
}

int _HTMLTokenizer::nextTag(int from, int& open, int& close) {
  if (from < 1) from = 1;
  for (;;) {
    unsigned length = text_.length();
    unsigned lt = text_.indexOf('<', static_cast<unsigned>(from));
    // A tag needs three characters after its "<" to tell a comment from any other tag.
    if (lt != 0 && (length - lt >= 3 || !moreData())) {
      // lt counts from 1, so as an offset it already points after the bracket.
      bool comment = std::strncmp(text_.getStr() + lt, "!-", 2) == 0;
      unsigned gt = 0;
      if (comment) {
        unsigned dashes = text_.indexOf("-->", lt + 2);
        // An end mark found at 20 closes the comment at 22, its last character.
        if (dashes != 0) gt = dashes + 2;
      } else {
        gt = text_.indexOf('>', lt + 1);
      }
      if (gt != 0) {
        open = static_cast<int>(lt);
        close = static_cast<int>(gt);
        return 0;
      }
    }
    // The end of the stream ends the search: no more text can complete the tag.
    if (!moreData()) {
      open = 0;
      close = 0;
      return 1;
    }
    // The search then starts over at from, since the bracket or its end may have arrived with the
    // new text.
    readMore();
  }
}

LiteString _HTMLTokenizer::scanNextTag(int from) {
  int open = 0;
  int close = 0;
  if (nextTag(from, open, close) != 0) return LiteString("<>");
  return LiteString::subString(text_, static_cast<unsigned>(open), close - open + 1);
}

bool _HTMLTokenizer::tagNamed(int open, const char* name) const {
  const char* tag = text_.getStr() + open;  // just after the "<"
  size_t n = std::strlen(name);
  if (strncasecmp(tag, name, n) != 0) return false;
  // Keeps "b" from matching "body".
  char next = tag[n];
  return next == '>' || std::isspace(static_cast<unsigned char>(next));
}

int _HTMLTokenizer::findTag(const char* name, int from, int& open, int& close) {
  while (nextTag(from, open, close) == 0) {
    if (tagNamed(open, name)) return 1;
    from = close + 1;
  }
  return 0;
}

int _HTMLTokenizer::findEndTag(const char* name, int from, int& open, int& close) {
  // The opening tag counts as 1, so from must lie after it. The tags div, /div, /div then give 2,
  // 1, 0, and the last one is returned.
  int depth = 1;
  while (nextTag(from, open, close) == 0) {
    if (text_[static_cast<unsigned>(open + 1)] == '/') {
      if (tagNamed(open + 1, name) && --depth == 0) return 1;
    } else if (tagNamed(open, name)) {
      ++depth;
    }
    from = close + 1;
  }
  return 0;
}

void _HTMLTokenizer::sendData(_DataBufferWrite* out, int all) {
  out->write(text_.getStr(), static_cast<int>(text_.length()));
  if (!all) return;
  while (moreData()) {
    // Emptied so that each chunk goes out once; positions found earlier no longer apply.
    text_ = "";
    readMore();
    out->write(text_.getStr(), static_cast<int>(text_.length()));
  }
}
