#include "HeadCollector.h"

#include <cstring>

#include "HeadText.h"

namespace {

constexpr const char* kBadRequest =
    "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr const char* kURITooLong =
    "HTTP/1.0 414 URI Too Long\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr const char* kHeadTooLarge =
    "HTTP/1.0 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: "
    "close\r\n\r\n";

}  // namespace

HeadCollector::Status HeadCollector::add(const char* data, size_t length) {
  if (refusal_) return Status::REFUSED;
  if (std::memchr(data, '\0', length)) return refuse(kBadRequest);
  // A line end may straddle the pieces: search again from shortly before the new bytes.
  size_t from = received_.size() > 3 ? received_.size() - 3 : 0;
  received_.append(data, length);
  size_t headEnd = HeadText::headLength(std::string_view(received_).substr(from));
  if (!lineChecked_) {
    size_t lineEnd = received_.find('\n');
    if (lineEnd == std::string::npos && headEnd == 0) {
      return received_.size() > kMaxHeadBytes ? refuse(kURITooLong) : Status::MORE;
    }
    lineChecked_ = true;
    if (lineEnd != std::string::npos && lineEnd > kMaxHeadBytes) return refuse(kURITooLong);
    if (HeadText::firstLineWord(received_, 3).empty()) return refuse(kBadRequest);
  }
  if (headEnd == 0) return received_.size() > kMaxHeadBytes ? refuse(kHeadTooLarge) : Status::MORE;
  rest_ = received_.substr(from + headEnd);
  received_.resize(from + headEnd);
  if (received_.size() > kMaxHeadBytes) return refuse(kHeadTooLarge);
  return Status::COMPLETE;
}

HeadCollector::Status HeadCollector::refuse(const char* answer) {
  refusal_ = answer;
  received_.clear();
  return Status::REFUSED;
}
