/*
 * Works out from an answer's head where its body ends, then collects the body bytes as they
 * arrive. The constructor chooses the framing once, and take() follows it with each piece until
 * the status leaves MORE. When the connection closes, wholeAtClose() tells a complete body from
 * one cut short.
 */
#include "AnswerBody.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AsciiLower.h"
#include "ProtocolException.h"
#include "_ParseMime.h"

namespace {

// The comma-separated items of every line of the header, trimmed and lower-cased, in order.
std::vector<std::string> listItems(_ParseMime& head, const char* name) {
  // A header that is present but empty gives one empty item, while an absent header gives none.
  std::vector<std::string> items;
  List<LiteString>* values = head.getAllByKey(name, 1);
  if (!values) return items;
  // The values come newest first.
  for (auto line = values->rbegin(); line != values->rend(); ++line) {
    std::string_view rest = line->getStr();
    while (true) {
      size_t comma = rest.find(',');
      std::string_view item = rest.substr(0, comma);
      size_t first = item.find_first_not_of(" \t");
      item = first == std::string_view::npos
                 ? std::string_view()
                 : item.substr(first, item.find_last_not_of(" \t") + 1 - first);
      items.emplace_back(asciiLower(item));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return items;
}

[[noreturn]] void refuse(const char* reason) {
  ProtocolException error(ProtocolException::FAILURE, reason);
  error.setStatus("502 Bad Gateway");
  throw error;
}

// Reads "HTTP/1.1 204 No Content" as 204. Without a blank or digits after it the result is 0,
// which the constructor treats like any code below 200: no body.
int statusCode(std::string_view head) {
  size_t blank = head.find(' ');
  return blank == std::string_view::npos
             ? 0
             : std::atoi(std::string(head.substr(blank + 1, 3)).c_str());
}

}  // namespace

AnswerBody::AnswerBody(std::string_view head, bool headRequest) {
  // An answer without a status line is all body, up to the end of the connection.
  if (head.empty()) return;
  int code = statusCode(head);
  if (headRequest || code < 200 || code == 204 || code == 304) {
    framing_ = Framing::NONE;
    status_ = Status::WHOLE;
    return;
  }
  _ParseMime parsed(std::string(head).c_str());
  std::vector<std::string> codings = listItems(parsed, "Transfer-Encoding");
  // Tested before Content-Length, so a chunked answer's length is never read. "identity, chunked"
  // passes; "gzip, chunked", "chunked, chunked" and "identity" alone are refused.
  if (parsed.getAllByKey("Transfer-Encoding", 1)) {
    std::erase(codings, "identity");
    if (codings != std::vector<std::string>{"chunked"}) {
      refuse("The server's answer has a transfer coding the proxy does not take");
    }
    framing_ = Framing::CHUNKED;
    return;
  }
  std::vector<std::string> lengths = listItems(parsed, "Content-Length");
  if (lengths.empty()) return;
  const std::string& length = lengths.front();
  // Eighteen digits at most always fit in 64 bits, so the conversion below cannot overflow.
  bool number = !length.empty() && length.size() <= 18 &&
                length.find_first_not_of("0123456789") == std::string::npos;
  // Repeated lengths must match as text: "5, 5" is taken, "5, 05" is refused.
  if (!number || std::count(lengths.begin(), lengths.end(), length) != std::ssize(lengths)) {
    refuse("The server's answer has a Content-Length that is not one number");
  }
  framing_ = Framing::LENGTH;
  left_ = std::strtoull(length.c_str(), nullptr, 10);
  if (left_ == 0) status_ = Status::WHOLE;
}

// take() delivers chunked bodies decoded, so neither header would describe the bytes passed on.
void AnswerBody::reframe(_ParseMime& head) const {
  if (framing_ != Framing::CHUNKED) return;
  head.putByKey("Transfer-Encoding", nullptr);
  head.putByKey("Content-Length", nullptr);
}

AnswerBody::Status AnswerBody::take(std::string_view bytes, std::string& body) {
  if (status_ != Status::MORE) return status_;
  switch (framing_) {
    case Framing::CHUNKED:
      switch (chunks_.take(bytes, body)) {
        case ChunkedDecoder::Status::END:
          status_ = Status::WHOLE;
          break;
        case ChunkedDecoder::Status::BROKEN:
          status_ = Status::BROKEN;
          break;
        case ChunkedDecoder::Status::MORE:
          break;
      }
      break;
    case Framing::LENGTH: {
      // With 10 bytes left and 15 given, 10 are appended and the other 5 dropped.
      size_t piece = static_cast<size_t>(std::min<uint64_t>(left_, bytes.size()));
      body.append(bytes.substr(0, piece));
      left_ -= piece;
      if (left_ == 0) status_ = Status::WHOLE;
      break;
    }
    case Framing::CLOSE:
      body.append(bytes);
      break;
    case Framing::NONE:
      break;
  }
  return status_;
}

// Only a body framed by the close may end while still at MORE; a chunked or counted one is then
// incomplete.
bool AnswerBody::wholeAtClose() const {
  return status_ == Status::WHOLE || (status_ == Status::MORE && framing_ == Framing::CLOSE);
}
