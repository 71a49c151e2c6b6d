// HeadCollector: the bytes of a browser's request head as they arrive, until the head is
// complete or must be refused. A head is refused with "400" for a NUL byte or a request line
// without a protocol version (HTTP/0.9, which has no head to wait for), with "414" when the
// request line alone passes the size limit, and with "431" when the head does.
#pragma once

#include <cstddef>
#include <string>

class HeadCollector {
 public:
  enum class Status { MORE, COMPLETE, REFUSED };

  static constexpr size_t kMaxHeadBytes = 64 * 1024;

  // Takes the next bytes; after COMPLETE or REFUSED nothing more is taken.
  Status add(const char* data, size_t length);

  // Once complete: the head, end marker included, and the bytes that followed it.
  std::string& head() { return received_; }
  std::string& rest() { return rest_; }
  // Once refused: the whole answer the browser gets before the connection closes.
  const char* refusal() const { return refusal_; }
  // Whether any byte has arrived.
  bool started() const { return !received_.empty(); }

 private:
  Status refuse(const char* answer);

  std::string received_;
  std::string rest_;
  const char* refusal_ = nullptr;
  bool lineChecked_ = false;
};
