// Feeds any bytes to the framing of an answer body: the first byte chooses where the rest is
// cut into pieces and whether the answer is to a HEAD request, the text up to the first empty
// line is the head and what follows the bytes from the server. Whatever comes, the body read
// does not depend on where the bytes were cut, never holds more than was sent, and reads the
// same when it is framed again as chunks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "AnswerBody.h"
#include "ProtocolException.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

struct Read {
  AnswerBody::Status status;
  std::string body;
  bool wholeAtClose;
};

// The body from the bytes cut every `step` bytes (all at once for 0).
Read read(std::string_view head, bool headRequest, std::string_view bytes, size_t step) {
  AnswerBody framing(head, headRequest);
  Read result{AnswerBody::Status::MORE, {}, false};
  if (step == 0) step = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += step) {
    result.status = framing.take(bytes.substr(at, step), result.body);
  }
  if (bytes.empty()) result.status = framing.take({}, result.body);
  result.wholeAtClose = framing.wholeAtClose();
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t step = data[0] & 0x3F;
  bool headRequest = (data[0] & 0x40) != 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t end = text.find("\r\n\r\n");
  std::string_view head = end == std::string_view::npos ? text : text.substr(0, end + 4);
  std::string_view bytes = end == std::string_view::npos ? "" : text.substr(end + 4);
  Read whole;
  try {
    whole = read(head, headRequest, bytes, 0);
  } catch (const ProtocolException& e) {
    check(std::string_view(e.status()) == "502 Bad Gateway");
    return 0;
  }
  check(whole.body.size() <= bytes.size());
  Read cut = read(head, headRequest, bytes, step);
  check(cut.status == whole.status && cut.body == whole.body &&
        cut.wholeAtClose == whole.wholeAtClose);
  // Whatever was read reads the same once framed again as chunks.
  char sizeLine[32];
  std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", whole.body.size());
  std::string again = whole.body.empty() ? "" : sizeLine + whole.body + "\r\n";
  Read reframed = read("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", false,
                       again + "0\r\n\r\n", step);
  check(reframed.status == AnswerBody::Status::WHOLE && reframed.body == whole.body);
  return 0;
}
