/*
 * Converts on demand: fill has iconv turn pending_ into UTF-8 and calls pull when nothing comes
 * out. Bytes iconv leaves stay in pending_, so a character split between two loads is joined
 * before it converts. The source must outlive this object.
 */
#include "TranscodedInput.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

TranscodedInput::TranscodedInput(InputBuf& source, const std::string& charset)
    : InputBuf(kSize), source_(source), converter_(iconv_open("UTF-8", charset.c_str())) {}

TranscodedInput::~TranscodedInput() {
  if (converter_ != kNoConverter) iconv_close(converter_);
}

bool TranscodedInput::converts(const std::string& charset) {
  iconv_t converter = iconv_open("UTF-8", charset.c_str());
  if (converter == kNoConverter) return false;
  iconv_close(converter);
  return true;
}

bool TranscodedInput::open(const char*) {
  return false;
}

void TranscodedInput::close() {}

bool TranscodedInput::pull() {
  int first = source_.getChar();
  if (first == kEndOfInput) return false;
  pending_ += static_cast<char>(first);
  std::string_view rest = source_.buffered();
  pending_.append(rest);
  source_.skip(rest.size());
  return true;
}

int TranscodedInput::fill(char* buffer) {
  if (converter_ == kNoConverter) return 0;
  char* out = buffer;
  size_t room = static_cast<size_t>(fillLength());
  for (;;) {
    if (!pending_.empty()) {
      char* in = pending_.data();
      size_t left = pending_.size();
      const size_t result = iconv(converter_, &in, &left, &out, &room);
      const int error = result == static_cast<size_t>(-1) ? errno : 0;
      // An invalid sequence, or one the source ends inside, shows as U+FFFD.
      const bool replace = error == EILSEQ || (error == EINVAL && sourceEnded_);
      // With under 3 bytes of room the bad bytes stay pending, and the next fill meets them with
      // an empty buffer.
      if (replace && room >= kReplacement.size()) {
        std::memcpy(out, kReplacement.data(), kReplacement.size());
        out += kReplacement.size();
        room -= kReplacement.size();
        // An invalid sequence loses one byte and the rest is tried again; one cut off by the end
        // is dropped whole for a single U+FFFD.
        left = error == EILSEQ ? left - 1 : 0;
      }
      pending_.erase(0, pending_.size() - left);
    }
    if (out != buffer) return static_cast<int>(out - buffer);
    if (sourceEnded_) return 0;
    // After a failed pull the loop runs once more, to replace an incomplete tail.
    sourceEnded_ = !pull();
  }
}
