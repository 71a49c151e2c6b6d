/*
 * Implements the string on top of std::string while keeping 32-bit positions and null-tolerant
 * text arguments. The binary operators work on a copy through +=, and the comparisons with the
 * text on the left are turned round onto the members. Comparison and output go through the C
 * string, so they stop at an embedded zero byte.
 */
#include "AString.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

AString::AString(int n) : text_(std::to_string(n)) {}
AString::AString(long n) : text_(std::to_string(n)) {}
AString::AString(unsigned n) : text_(std::to_string(n)) {}
AString::AString(unsigned long n) : text_(std::to_string(n)) {}

AString AString::operator+(const char* text) const {
  AString result(*this);
  return result += text;
}

AString AString::operator+(const AString& other) const {
  AString result(*this);
  return result += other;
}

AString& AString::operator+=(const char* text) {
  // A null text appends nothing.
  if (text) text_ += text;
  return *this;
}

AString& AString::operator+=(const AString& other) {
  text_ += other.text_;
  return *this;
}

int AString::compare(const char* text) const {
  return std::strcmp(text_.c_str(), text ? text : "");
}

AString& AString::lowerCase() {
  // The cast matters: tolower() is undefined for negative char values other than EOF.
  for (char& c : text_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

AString& AString::upperCase() {
  for (char& c : text_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

AString& AString::strip() {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  // base() points just past the last non-space. The tail goes first, then the head: "  a b "
  // becomes "  a b", then "a b". A text of spaces only is emptied by the first erase.
  auto last = std::find_if_not(text_.rbegin(), text_.rend(), isSpace).base();
  text_.erase(last, text_.end());
  text_.erase(text_.begin(), std::find_if_not(text_.begin(), text_.end(), isSpace));
  return *this;
}

// std::string's npos is wider than 32 bits; the layer's "not found" stays 0xFFFFFFFF.
static unsigned position(size_t found) {
  return found == std::string::npos ? AString::notFound : static_cast<unsigned>(found);
}

unsigned AString::indexOf(const AString& text, unsigned start) const {
  // A start beyond the end finds nothing and gives notFound.
  return position(text_.find(text.text_, start));
}

unsigned AString::indexOfAnyOf(const AString& set, unsigned start) const {
  return position(text_.find_first_of(set.text_, start));
}

AString AString::subString(unsigned start) const {
  // The test is needed because substr() throws when start is beyond the end.
  return start < text_.size() ? AString(text_.substr(start)) : AString();
}

AString AString::subString(unsigned start, unsigned length, char pad) const {
  std::string result = start < text_.size() ? text_.substr(start, length) : std::string();
  // Pads or leaves the length exact: "abc" from 1 for 4 gives "bc" and two pads; a start past the
  // end gives pads only.
  result.resize(length, pad);
  return AString(result);
}

AString& AString::remove(unsigned count) {
  if (count < text_.size()) text_.resize(count);
  return *this;
}

// atoi's reading, kept in int range instead of overflowing.
long AString::asInt() const {
  // Stops at the first non-digit, so "12x" reads as 12 and a text without a number as 0.
  long n = std::strtol(text_.c_str(), nullptr, 10);
  return std::clamp<long>(n, INT_MIN, INT_MAX);
}

AString AString::lineFrom(std::istream& in, char delimiter) {
  std::string line;
  std::getline(in, line, delimiter);
  // At end of input no delimiter was read, so none is added. An empty line also yields an empty
  // string, so callers tell it from the end by the stream's state.
  if (!line.empty() && !in.eof()) line += delimiter;
  return AString(line);
}

AString operator+(const char* text, const AString& s) {
  return AString(text) + s;
}
int operator==(const char* text, const AString& s) {
  return s == text;
}
int operator!=(const char* text, const AString& s) {
  return s != text;
}
int operator<(const char* text, const AString& s) {
  // The operands change sides, so the relation is mirrored, not negated.
  return s > text;
}
int operator>(const char* text, const AString& s) {
  return s < text;
}
int operator<=(const char* text, const AString& s) {
  return s >= text;
}
int operator>=(const char* text, const AString& s) {
  return s <= text;
}

std::ostream& operator<<(std::ostream& out, const AString& s) {
  return out << static_cast<const char*>(s);
}
