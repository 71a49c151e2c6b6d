/*
 * Turns submitted form text into decoded items. The loaders for a query, a posted body and the
 * command line pass their text to loadRaw, which replaces the raw text and marks it undecoded. The
 * lookups call decode first, which does its work once per load. Returned pointers lead into the
 * object's own strings, so the next load makes them invalid.
 */
#include "_CGIForm.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "AsciiLower.h"
#include "HtmlEscape.h"

namespace {

// Writes "<label> = <text>\n<br>" on standard output.
void Echo(const char* label, std::string_view text) {
  std::printf("%s = %s\n<br>", label, HtmlEscape(text).c_str());
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodePiece(std::string_view piece) {
  std::string item;
  for (size_t i = 0; i < piece.size(); ++i) {
    char c = piece[i];
    // A decoded byte is not looked at again, so "a+b%2Bc" becomes "a b+c".
    if (c == '+') c = ' ';
    if (c == '%' && i + 2 < piece.size()) {
      int high = HexDigit(piece[i + 1]);
      int low = HexDigit(piece[i + 2]);
      // "%00" stays: an item is a zero-terminated text.
      if (high >= 0 && low >= 0 && high + low > 0) {
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
    }
    item += c;
  }
  return item;
}

}  // namespace

_CGIForm::_CGIForm(const char* text) {
  loadRaw(text);
}

const char* _CGIForm::loadRaw(const char* text) {
  items_.clear();
  decoded_ = true;
  hasRaw_ = text && *text;
  raw_.clear();
  if (!hasRaw_) return nullptr;
  std::string_view view = text;
  if (view.starts_with('?')) view.remove_prefix(1);
  // A CR goes only together with the LF after it; a lone CR at the end stays.
  if (view.ends_with('\n')) {
    view.remove_suffix(1);
    if (view.ends_with('\r')) view.remove_suffix(1);
  }
  raw_ = view;
  decoded_ = false;
  return raw_.c_str();
}

const char* _CGIForm::loadGetForm(const char* query) {
  if (!query) return nullptr;
  Echo("QUERY_STRING", query);
  return loadRaw(query[0] == '?' ? query + 1 : query);
}

const char* _CGIForm::loadPutForm(const char* contentLength) {
  if (!contentLength) return nullptr;
  Echo("CONTENT_LENGTH", contentLength);
  // strtol sets errno only on failure, so an older value must be cleared before the ERANGE test.
  errno = 0;
  long length = std::strtol(contentLength, nullptr, 10);
  if (length < 0) length = 0;
  if (length > kMaxLength || errno == ERANGE) length = kMaxLength;
  std::printf("length = %ld\n<br>", length);
  if (length > 0) {
    std::string body(static_cast<size_t>(length), '\0');
    // Input shorter than announced shrinks the body to what arrived. The load below then ends at
    // the first zero byte.
    body.resize(std::fread(body.data(), 1, body.size(), stdin));
    loadRaw(body.c_str());
  } else {
    loadRaw(nullptr);
  }
  if (hasRaw_) {
    Echo("raw", raw_);
  } else {
    std::printf("raw = (null)\n<br>");
  }
  return getRaw();
}

const char* _CGIForm::loadArgForm(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc && joined.size() < kMaxLength; ++i) {
    if (i > 1) joined += '&';
    for (const char* c = argv[i]; *c; ++c) {
      if (*c == '&') {
        joined += "%26";
      } else {
        joined += *c;
      }
    }
  }
  if (joined.size() > kMaxLength) joined.resize(kMaxLength);
  return loadRaw(joined.c_str());
}

int _CGIForm::getNumInterpreted() {
  decode();
  return static_cast<int>(items_.size());
}

const char* _CGIForm::getInterpreted(int i) {
  decode();
  if (i < 0 || i >= static_cast<int>(items_.size())) return nullptr;
  return items_[i].c_str();
}

const char* _CGIForm::getInterpreted(const char* name) {
  if (!name) return nullptr;
  decode();
  std::string key = asciiLower(name);
  for (const std::string& item : items_) {
    // The size test keeps the index inside the item. For the name "a", the item "a=1" has its '='
    // at index 1 and the result points at "1"; an item without '=' is not found.
    if (item.size() > key.size() && item[key.size()] == '=' &&
        asciiLower(std::string_view(item).substr(0, key.size())) == key) {
      return item.c_str() + key.size() + 1;
    }
  }
  return nullptr;
}

void _CGIForm::decode() {
  if (decoded_) return;
  decoded_ = true;
  items_.clear();
  std::string_view rest = raw_;
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    // Without a further '&' the position is npos and substr takes the whole rest.
    items_.push_back(DecodePiece(rest.substr(0, amp)));
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
}
