/*
 * Gathers a request head piece by piece and decides after each piece whether to wait, refuse or
 * finish. Each piece is first checked for bad bytes, then the request line is parsed once it is
 * whole, and at last the full head is normalized. A refusal is final: later calls return it at
 * once.
 */
#include "HeadCollector.h"

#include <algorithm>
#include <string_view>

#include "RequestHead.h"

namespace {

constexpr const char* kBadRequest =
    "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr const char* kURITooLong =
    "HTTP/1.0 414 URI Too Long\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr const char* kHeadTooLarge =
    "HTTP/1.0 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: "
    "close\r\n\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

}  // namespace

HeadCollector::Status HeadCollector::add(const char* data, size_t length) {
  if (refusal_) return Status::REFUSED;
  const size_t before = received_.size();
  // The marker has four bytes, so at most three can have come earlier: with 10 bytes held, the
  // search starts at index 7.
  received_.append(data, length);
  // A line end may straddle the pieces: look again from shortly before the new bytes.
  const size_t end = received_.find(kHeadEnd, before > 3 ? before - 3 : 0);
  const size_t headEnd = end == std::string::npos ? std::string::npos : end + kHeadEnd.size();
  // The bytes after the head are the body's, which may hold anything.
  if (badByteIn(before > 0 ? before - 1 : 0, std::min(headEnd, received_.size())))
    return refuse(kBadRequest);
  // The line is judged as soon as it ends, without waiting for the rest of the head, and the flag
  // keeps later pieces from parsing it again.
  if (!lineChecked_) {
    size_t lineEnd = received_.find("\r\n");
    if (lineEnd == std::string::npos) {
      return received_.size() > kMaxHeadBytes ? refuse(kURITooLong) : Status::MORE;
    }
    lineChecked_ = true;
    if (lineEnd > kMaxHeadBytes) return refuse(kURITooLong);
    if (!RequestHead::parseLine(std::string_view(received_).substr(0, lineEnd)))
      return refuse(kBadRequest);
  }
  if (headEnd == std::string::npos)
    return received_.size() > kMaxHeadBytes ? refuse(kHeadTooLarge) : Status::MORE;
  // The body bytes must be copied out before the resize cuts them off.
  rest_ = received_.substr(headEnd);
  received_.resize(headEnd);
  // One piece can bring both the excess and the end marker, so a finished head needs the size
  // check too.
  if (received_.size() > kMaxHeadBytes) return refuse(kHeadTooLarge);
  std::optional<std::string> head = RequestHead::normalize(received_);
  if (!head) return refuse(kBadRequest);
  received_ = std::move(*head);
  return Status::COMPLETE;
}

bool HeadCollector::badByteIn(size_t from, size_t end) const {
  for (size_t i = from; i < end; ++i) {
    const char c = received_[i];
    if (c == '\0') return true;
    if (c == '\n' && (i == 0 || received_[i - 1] != '\r')) return true;
    // A CR at the very end is left open, and the next call starts one byte back to settle it.
    // After 15 bytes ending in CR, a piece starting with "X" is checked from index 14 and refused.
    if (c == '\r' && i + 1 < received_.size() && received_[i + 1] != '\n') return true;
  }
  return false;
}

HeadCollector::Status HeadCollector::refuse(const char* answer) {
  refusal_ = answer;
  received_.clear();
  return Status::REFUSED;
}
