/*
 * Implements a NUL-terminated text whose character positions count from 1, with 0 for "not found".
 * A string owns a buffer exactly when capacity_ is not 0; otherwise text_ points to the shared
 * kEmptyText. The length is not stored but measured with strlen. Assignments and appends grow the
 * buffer through reserve, while editing methods such as insert and overlay build their result in a
 * std::string and hand it to replaceWith. The static forms of the editing methods copy their
 * source and edit the copy.
 */
#include "LiteString.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "UpqException.h"

namespace {

// The text of every string without a buffer; never written, never freed.
const char kEmptyText[1] = "";

constexpr const char* kWordDelimiters = " \t\n";

// The capacity is a 32-bit count; larger texts cannot be represented.
void checkSize(uint64_t size) {
  if (size > UINT32_MAX) throw UpqMemoryException("LiteString: text larger than 4 GB.");
}

bool isWordDelimiter(char c) {
  // strchr also finds the terminator of the set, so without the first test a NUL would count as a
  // delimiter.
  return c != '\0' && std::strchr(kWordDelimiters, c) != nullptr;
}

// `text` cut or padded with pad to len characters; len < 0 keeps its own length.
std::string field(const char* text, int len, char pad) {
  std::string result(text ? text : "");
  if (len >= 0) result.resize(static_cast<size_t>(len), pad);
  return result;
}

}  // namespace

LiteString::LiteString() : capacity_(0), text_(const_cast<char*>(kEmptyText)) {}

// The copy gets length() + 1 bytes, not the source's capacity, and a source without a buffer gives
// a copy without one.
LiteString::LiteString(const LiteString& other) : LiteString() {
  if (other.capacity_ != 0) assign(other.text_, other.length());
}

LiteString::LiteString(const char* text) : LiteString() {
  // Null counts as empty text, which here still gets a one-byte buffer of its own.
  const char* source = text ? text : "";
  assign(source, std::strlen(source));
}

LiteString::LiteString(const char* text, unsigned capacity) : LiteString() {
  if (capacity != 0) {
    text_ = new char[capacity]();
    capacity_ = capacity;
  }
  if (text) assign(text, std::strlen(text));
}

LiteString::~LiteString() {
  if (capacity_ != 0) delete[] text_;
}

// Null empties the text but keeps the buffer. Without a buffer nothing is written, because text_
// is then the shared constant.
LiteString& LiteString::operator=(const char* text) {
  if (text) {
    assign(text, std::strlen(text));
  } else if (capacity_ != 0) {
    text_[0] = '\0';
  }
  return *this;
}

LiteString& LiteString::operator=(const LiteString& other) {
  // Assigning a string to itself is harmless: its text lies in the own buffer, and assign moves it
  // onto itself.
  return other.capacity_ == 0 ? *this = nullptr : *this = other.text_;
}

unsigned LiteString::length() const {
  return static_cast<unsigned>(std::strlen(text_));
}

// The size includes the terminator. The first buffer is exactly as large as asked; later ones
// leave room to grow, so 100 gives 200 and 3000 gives 4500, capped at UINT32_MAX. checkSize has to
// run first, or the cap could fall below the size needed.
void LiteString::reserve(uint64_t size) {
  if (size <= capacity_) return;
  checkSize(size);
  if (capacity_ == 0) {
    text_ = new char[size]();
    capacity_ = static_cast<unsigned>(size);
    return;
  }
  uint64_t grown = std::min<uint64_t>(size < 2000 ? 2 * size : 3 * size / 2, UINT32_MAX);
  char* buffer = new char[grown]();
  std::memcpy(buffer, text_, capacity_);
  delete[] text_;
  text_ = buffer;
  capacity_ = static_cast<unsigned>(grown);
}

bool LiteString::inBuffer(const char* text) const {
  // std::less orders pointers into unrelated arrays consistently, which the built-in < does not
  // promise.
  std::less<const char*> before;
  return capacity_ != 0 && !before(text, text_) && before(text, text_ + capacity_);
}

// The terminator is written here, so text needs only n readable characters. It may point into the
// own buffer, where source and target can overlap; hence memmove.
void LiteString::assign(const char* text, size_t n) {
  if (inBuffer(text)) {
    std::memmove(text_, text, n);  // a part of the own text: the buffer is large enough
  } else {
    reserve(uint64_t{n} + 1);
    std::memcpy(text_, text, n);
  }
  text_[n] = '\0';
}

void LiteString::append(const char* text, size_t n) {
  if (inBuffer(text)) {
    std::string copy(text, n);  // growing would free the text being appended
    // The nested call takes the other branch, since the copy lies outside the buffer. Appending
    // "ab" to itself this way gives "abab".
    append(copy.data(), n);
    return;
  }
  size_t len = length();
  reserve(uint64_t{len} + n + 1);
  std::memcpy(text_ + len, text, n);
  text_[len + n] = '\0';
}

void LiteString::replaceWith(const char* text, size_t n) {
  // Skipping an equal text also keeps a string without a buffer from getting one for an empty
  // result.
  if (std::string_view(text, n) != text_) assign(text, n);
}

LiteString& LiteString::lineFrom(std::istream& in, char delimiter) {
  // The buffer does not grow here: a line of capacity_ or more characters is cut to capacity_ - 1
  // and sets the stream's failbit. Without a buffer nothing is read.
  if (capacity_ != 0) in.getline(text_, capacity_, delimiter);
  return *this;
}

char LiteString::operator[](unsigned p) const {
  return p == 0 || p > length() ? '\0' : text_[p - 1];
}

char LiteString::operator[](int p) const {
  return p < 1 ? '\0' : (*this)[static_cast<unsigned>(p)];
}

// Writing beyond length() + 1 leaves the old terminator in front: after a write to position 5 of
// "ab", length() stays 2 as long as position 3 is not written.
char& LiteString::operator[](unsigned p) {
  // One byte more than asked keeps a terminator behind p (and never hands out the shared
  // empty text).
  reserve(uint64_t{std::max(p, 1u)} + 1);
  return text_[p == 0 ? 0 : p - 1];
}

char& LiteString::operator[](int p) {
  return (*this)[static_cast<unsigned>(std::max(p, 1))];
}

int LiteString::operator==(const char* text) const {
  return std::strcmp(text_, text ? text : "") == 0;
}

int LiteString::operator==(const LiteString& other) const {
  return *this == other.text_;
}
int LiteString::operator!=(const char* text) const {
  return !(*this == text);
}
int LiteString::operator!=(const LiteString& other) const {
  return !(*this == other.text_);
}

unsigned LiteString::indexOf(char c, unsigned start) const {
  // A search for NUL is refused because strchr would find the terminator and report length() + 1.
  if (start == 0 || start > length() || c == '\0') return 0;
  const char* found = std::strchr(text_ + start - 1, c);
  return found ? static_cast<unsigned>(found - text_) + 1 : 0;
}

unsigned LiteString::indexOf(const char* text, unsigned start) const {
  // An empty search text is found at start itself, as strstr matches it at once.
  if (start == 0 || start > length() || !text) return 0;
  const char* found = std::strstr(text_ + start - 1, text);
  return found ? static_cast<unsigned>(found - text_) + 1 : 0;
}

// Finds the first character whose membership in set equals member: in "  ab" with the set " ",
// indexOfNone gives 3. Without a match the result is length() + 1, and a start outside the text
// comes back unchanged. A null set has no members.
unsigned LiteString::scan(const char* set, unsigned start, bool member) const {
  unsigned len = length();
  if (start == 0 || start > len) return start;
  for (unsigned p = start; p <= len; ++p) {
    bool inSet = set && std::strchr(set, text_[p - 1]) != nullptr;
    if (inSet == member) return p;
  }
  return len + 1;
}

unsigned LiteString::indexOfAny(const char* set, unsigned start) const {
  return scan(set, start, true);
}

unsigned LiteString::indexOfNone(const char* set, unsigned start) const {
  return scan(set, start, false);
}

// Gives the n-th word from start as 0-based offsets with end exclusive: word 2 of "ab cd" is 3 to
// 5. An n of 0 counts as 1, and a start inside a word makes its rest the first word. After false,
// begin and end may be unset or hold an earlier word.
bool LiteString::findWord(unsigned n, unsigned start, size_t& begin, size_t& end) const {
  size_t len = length();
  if (start == 0 || start > len) return false;
  size_t at = start - 1;
  for (unsigned count = std::max(n, 1u);; --count) {
    while (at < len && isWordDelimiter(text_[at])) ++at;
    if (at == len) return false;
    begin = at;
    while (at < len && !isWordDelimiter(text_[at])) ++at;
    end = at;
    if (count == 1) return true;
  }
}

unsigned LiteString::words() const {
  unsigned count = 0;
  // Each round searches from the start again, so the cost grows with the number of words times the
  // length.
  size_t begin, end;
  while (findWord(count + 1, 1, begin, end)) ++count;
  return count;
}

unsigned LiteString::wordIndex(unsigned n, unsigned start) const {
  size_t begin, end;
  return findWord(n, start, begin, end) ? static_cast<unsigned>(begin) + 1 : 0;
}

unsigned LiteString::wordLength(unsigned n, unsigned start) const {
  size_t begin, end;
  return findWord(n, start, begin, end) ? static_cast<unsigned>(end - begin) : 0;
}

LiteString LiteString::word(const LiteString& source, unsigned n, unsigned start) {
  return subWord(source, n, 1, start);
}

LiteString LiteString::subWord(const LiteString& source, unsigned n, int count, unsigned start) {
  size_t begin, end;
  if (count == 0 || !source.findWord(n, start, begin, end)) return LiteString();
  // A failed findWord can change end, so the default stop is kept apart. For "a b c" from word 2,
  // a count of 2 gives "b c"; a negative or too large count runs to the end of the text, trailing
  // delimiters included.
  size_t last, stop = source.length();
  if (count > 0 && source.findWord(std::max(n, 1u) + count - 1, start, last, end)) stop = end;
  return LiteString(std::string(source.text_ + begin, stop - begin).c_str());
}

// Positions outside the text, 0 included, yield pad: "abc" with p 0, len 5 and pad '*' becomes
// "*abc*". A negative len takes the rest of the text.
LiteString& LiteString::subString(unsigned p, int len, char pad) {
  uint64_t size = length();
  uint64_t count = len >= 0 ? static_cast<uint64_t>(len) : (p > size ? 0 : size - p + 1);
  std::string result;
  for (uint64_t at = p; at < p + count; ++at) {
    result += at >= 1 && at <= size ? text_[at - 1] : pad;
  }
  replaceWith(result.data(), result.size());
  return *this;
}

LiteString& LiteString::leftJustify(unsigned n, char pad) {
  // An n that is negative as an int changes nothing here, whereas rightJustify treats it as 0 and
  // empties the text.
  if (static_cast<int>(n) < 0) return *this;
  std::string result(text_, std::min<size_t>(n, length()));
  result.resize(n, pad);
  replaceWith(result.data(), result.size());
  return *this;
}

LiteString& LiteString::rightJustify(unsigned n, char pad) {
  if (static_cast<int>(n) < 0) n = 0;
  size_t len = length(), kept = std::min<size_t>(n, len);
  // Padding and cutting both happen on the left: with '.' as pad, "abc" becomes "..abc" for 5 and
  // "bc" for 2.
  std::string result(n - kept, pad);
  result.append(text_ + len - kept, kept);
  replaceWith(result.data(), result.size());
  return *this;
}

// Here n is the number of characters kept in front, not a position: "X" inserted into "ab" with n
// 4 and pad '.' gives "ab..X".
LiteString& LiteString::insert(const char* text, unsigned n, int len, char pad) {
  std::string result(text_), inserted = field(text, len, pad);
  // The sum is checked in 64 bits before resize, so a result that cannot be represented throws
  // before the padding is allocated.
  checkSize(uint64_t{std::max<size_t>(n, result.size())} + inserted.size() + 1);
  if (n > result.size()) result.resize(n, pad);
  result.insert(n, inserted);
  replaceWith(result.data(), result.size());
  return *this;
}

LiteString& LiteString::overlay(const char* text, unsigned p, int len, char pad) {
  if (p == 0 || len == 0) return *this;
  std::string result(text_), over = field(text, len, pad);
  checkSize(uint64_t{std::max<size_t>(p, result.size())} + over.size());
  if (p - 1 > result.size()) result.resize(p - 1, pad);
  // The replaced range is limited to what exists, and the rest extends the text: "XY" over "abc"
  // at 3 gives "abXY", and at 6 with pad '.' "abc..XY".
  result.replace(p - 1, std::min(over.size(), result.size() - (p - 1)), over);
  replaceWith(result.data(), result.size());
  return *this;
}

LiteString& LiteString::delstr(unsigned p, int len) {
  std::string result(text_);
  if (p == 0 || p > result.size()) return *this;
  result.erase(p - 1, len < 0 ? std::string::npos : static_cast<size_t>(len));
  replaceWith(result.data(), result.size());
  return *this;
}

LiteString& LiteString::lowerCase() {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF. The shared empty text ends the loop before any write.
  for (char* c = text_; *c; ++c)
    *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return *this;
}

LiteString& LiteString::upperCase() {
  for (char* c = text_; *c; ++c)
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return *this;
}

LiteString& LiteString::trim(TRIM how) {
  if (how != TRIM_LEADING && how != TRIM_TRAILING && how != TRIM_BOTH) return *this;
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::string_view text(text_);
  if (how != TRIM_TRAILING) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  }
  if (how != TRIM_LEADING) {
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  }
  // The view still points into the own text, which assign can move to the front of the buffer.
  replaceWith(text.data(), text.size());
  return *this;
}

LiteString& LiteString::translate(const char* to, const char* from, char pad) {
  if (!from || !*from) return *this;
  unsigned char map[256];
  for (int i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
  size_t toLength = to ? std::strlen(to) : 0;
  // Characters of from without a partner in to become pad: from "ab" to "x" with pad '-', "aabc"
  // turns into "xx-c". When from repeats a character, its last entry wins.
  for (size_t i = 0; from[i]; ++i) {
    map[static_cast<unsigned char>(from[i])] =
        static_cast<unsigned char>(i < toLength ? to[i] : pad);
  }
  std::string result(text_);
  for (char& c : result) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  replaceWith(result.data(), result.size());
  return *this;
}

LiteString LiteString::copy(const char* text, unsigned n) {
  size_t len = text ? std::strlen(text) : 0;
  LiteString result;
  if (len == 0 || n == 0) return result;
  uint64_t size = uint64_t{len} * n;
  checkSize(size + 1);
  // Reserving the full size once lets the loop write straight into the buffer: "ab" three times
  // needs 7 bytes, and each copy starts at i * 2.
  result.reserve(size + 1);
  for (unsigned i = 0; i < n; ++i) std::memcpy(result.text_ + i * len, text, len);
  result.text_[size] = '\0';
  return result;
}

LiteString& LiteString::operator+=(char c) {
  if (c != '\0') append(&c, 1);
  return *this;
}

LiteString& LiteString::operator+=(const char* text) {
  if (text) append(text, std::strlen(text));
  return *this;
}

LiteString& LiteString::operator+=(const LiteString& other) {
  return *this += other.text_;
}

LiteString LiteString::operator+(const char* text) const {
  LiteString result(*this);
  return result += text;
}

LiteString LiteString::operator+(const LiteString& other) const {
  return *this + other.text_;
}

// Reads a number from position p as strtol does, stopping at the first character that does not
// fit: "a12b" from 2 gives 12, and with len 1 gives 1. The separate string is needed because
// strtol knows no length limit.
long LiteString::value(unsigned p, int len) const {
  size_t size = length();
  if (p == 0 || p > size || len == 0) return 0;
  std::string digits(
      std::string_view(text_ + p - 1).substr(0, len < 0 ? std::string::npos : size_t(len)));
  return std::strtol(digits.c_str(), nullptr, 10);
}

// The sign of p picks the place: positive overlays at that position, negative appends, and 0
// replaces the whole text. An unsupported radix leaves the string unchanged.
LiteString& LiteString::setValue(long v, int p, int width, char pad, unsigned radix) {
  if (radix < 2 || radix > 36) return *this;
  std::string digits;
  if (radix == 10) {
    digits = std::to_string(v);
  } else {
    // Other radixes spell the bit pattern, as the run-time library's _ltoa does.
    for (unsigned long u = static_cast<unsigned long>(v); digits.empty() || u != 0; u /= radix) {
      digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[u % radix]);
    }
  }
  // A width too small keeps the leading digits, so 12345 in width 3 gives "123"; a larger one pads
  // on the left, so 42 in width 5 with '0' gives "00042".
  size_t size = width < 0 ? digits.size() : static_cast<size_t>(width);
  if (size == 0) return *this;
  std::string text = size < digits.size() ? digits.substr(0, size)
                                          : std::string(size - digits.size(), pad) + digits;
  if (p == 0) *this = nullptr;
  unsigned at = p > 0 ? static_cast<unsigned>(p) : p < 0 ? length() + 1 : 1;
  return overlay(text.c_str(), at, -1, ' ');
}

// Adds the bytes as 16-bit numbers, low byte first, with 0 completing an odd last byte, then
// complements the sum: "abc" gives 0x6261 + 0x0063 = 0x62C4 and so 0x9D3B.
int LiteString::cksum() const {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text_);
  size_t len = length();
  uint32_t sum = 0;
  for (size_t i = 0; i < len; i += 2) {
    sum += bytes[i] | (i + 1 < len ? bytes[i + 1] << 8 : 0);
  }
  sum = (sum >> 16) + (sum & 0xFFFF);
  // The first fold can itself carry into bit 16; the second brings that carry back in.
  sum = (sum >> 16) + (sum & 0xFFFF);
  return static_cast<int>(~sum & 0xFFFF);
}

// The member form returns a reference to the local result, and returning by value copies it before
// the local is destroyed. The static forms below work the same way.
LiteString LiteString::subString(const LiteString& source, unsigned p, int len, char pad) {
  LiteString result(source);
  return result.subString(p, len, pad);
}
LiteString LiteString::leftJustify(const LiteString& source, unsigned n, char pad) {
  LiteString result(source);
  return result.leftJustify(n, pad);
}
LiteString LiteString::rightJustify(const LiteString& source, unsigned n, char pad) {
  LiteString result(source);
  return result.rightJustify(n, pad);
}
LiteString LiteString::insert(const LiteString& target, const char* text, unsigned n, int len,
                              char pad) {
  LiteString result(target);
  return result.insert(text, n, len, pad);
}
LiteString LiteString::overlay(const LiteString& target, const char* text, unsigned p, int len,
                               char pad) {
  LiteString result(target);
  return result.overlay(text, p, len, pad);
}
LiteString LiteString::delstr(const LiteString& source, unsigned p, int len) {
  LiteString result(source);
  return result.delstr(p, len);
}
LiteString LiteString::lowerCase(const LiteString& source) {
  LiteString result(source);
  return result.lowerCase();
}
LiteString LiteString::upperCase(const LiteString& source) {
  LiteString result(source);
  return result.upperCase();
}
LiteString LiteString::trim(const LiteString& source, TRIM how) {
  LiteString result(source);
  return result.trim(how);
}
LiteString LiteString::translate(const LiteString& source, const char* to, const char* from,
                                 char pad) {
  LiteString result(source);
  return result.translate(to, from, pad);
}

std::ostream& operator<<(std::ostream& out, const LiteString& s) {
  return out << s.getStr();
}
