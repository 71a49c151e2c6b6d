// HeadCollector: the bytes of a browser's request head as they arrive, until the head is
// complete or must be refused. A head is refused with "400" for a NUL byte, a CR or LF that is
// not part of a CR LF, a request line that RequestHead does not read (HTTP/0.9's among them,
// which has no head to wait for) or a head it refuses; with "414" when the request line alone
// passes the size limit, and with "431" when the head does.
#pragma once

#include <cstddef>
#include <string>

class HeadCollector {
 public:
  enum class Status { MORE, COMPLETE, REFUSED };

  static constexpr size_t kMaxHeadBytes = 64 * 1024;

  // Takes the next bytes; after COMPLETE or REFUSED nothing more is taken.
  Status add(const char* data, size_t length);

  // Once complete: the head in RequestHead's form, end marker included, and the bytes that
  // followed it.
  std::string& head() { return received_; }
  std::string& rest() { return rest_; }
  // Once refused: the whole answer the browser gets before the connection closes.
  const char* refusal() const { return refusal_; }
  // Whether any byte has arrived.
  bool started() const { return !received_.empty(); }

 private:
  Status refuse(const char* answer);
  // Whether the bytes from `from` to `end` hold a NUL, or a line end other than CR LF; a CR
  // that ends the bytes received may still be followed by its LF.
  bool badByteIn(size_t from, size_t end) const;

  std::string received_;
  std::string rest_;
  const char* refusal_ = nullptr;
  bool lineChecked_ = false;
};
