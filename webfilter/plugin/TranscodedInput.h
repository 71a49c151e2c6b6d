// TranscodedInput: a page's bytes in another charset, read from a source as UTF-8 through
// iconv. A byte sequence that does not convert becomes U+FFFD, as a browser shows it.
#pragma once

#include <iconv.h>

#include <string>

#include "InputBuf.h"

class TranscodedInput : public InputBuf {
 public:
  static constexpr int kSize = 16 * 1024;

  // `charset` as iconv names it.
  TranscodedInput(InputBuf& source, const std::string& charset);
  ~TranscodedInput() override;
  TranscodedInput(const TranscodedInput&) = delete;
  TranscodedInput& operator=(const TranscodedInput&) = delete;

  // Whether iconv converts from the charset at all.
  static bool converts(const std::string& charset);

  // A transcoded input is not opened by name: false.
  bool open(const char* name) override;
  void close() override;

 protected:
  int fill(char* buffer) override;

 private:
  // Appends the source's next loaded bytes to pending_; false at the end of the source.
  bool pull();

  InputBuf& source_;
  iconv_t converter_;
  std::string pending_;  // source bytes not converted yet
  bool sourceEnded_ = false;
};
