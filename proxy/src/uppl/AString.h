// AString: the portability layer's small string, used for exception texts, socket addresses,
// thread identities and module error messages. Positions are 0-based; a search that finds
// nothing returns AString::notFound (0xFFFFFFFF).
#pragma once

#include <iosfwd>
#include <string>

#include "UpqExport.h"

class UPQ_EXPORT AString {
 public:
  static constexpr unsigned notFound = 0xFFFFFFFFu;

  AString() = default;
  explicit AString(const std::string& text) : text_(text) {}
  AString(int n);
  AString(long n);
  AString(unsigned n);
  AString(unsigned long n);
  AString(const char* text) : text_(text ? text : "") {}
  AString(char c) : text_(1, c) {}

  operator char const*() const { return text_.c_str(); }
  operator char*() { return text_.data(); }

  unsigned length() const { return static_cast<unsigned>(text_.size()); }
  unsigned size() const { return length(); }

  // Unchecked, like the text pointer itself.
  char& operator[](int i) { return text_[i]; }
  char& operator[](unsigned i) { return text_[i]; }
  char operator[](int i) const { return text_[i]; }
  char operator[](unsigned i) const { return text_[i]; }

  AString operator+(const char* text) const;
  AString operator+(const AString& other) const;
  AString& operator+=(const char* text);
  AString& operator+=(const AString& other);

  int operator==(const AString& other) const { return compare(other) == 0; }
  int operator==(const char* text) const { return compare(text) == 0; }
  int operator!=(const AString& other) const { return compare(other) != 0; }
  int operator!=(const char* text) const { return compare(text) != 0; }
  int operator<(const AString& other) const { return compare(other) < 0; }
  int operator<(const char* text) const { return compare(text) < 0; }
  int operator>(const AString& other) const { return compare(other) > 0; }
  int operator>(const char* text) const { return compare(text) > 0; }
  int operator<=(const AString& other) const { return compare(other) <= 0; }
  int operator<=(const char* text) const { return compare(text) <= 0; }
  int operator>=(const AString& other) const { return compare(other) >= 0; }
  int operator>=(const char* text) const { return compare(text) >= 0; }

  AString& lowerCase();
  AString& upperCase();
  AString& strip();

  unsigned indexOf(const AString& text, unsigned start = 0) const;
  unsigned indexOfAnyOf(const AString& set, unsigned start = 0) const;
  AString subString(unsigned start) const;
  // `length` characters from start, padded on the right with pad when the text is shorter.
  AString subString(unsigned start, unsigned length, char pad = ' ') const;
  // Keeps only the first `count` characters.
  AString& remove(unsigned count);
  long asInt() const;

  // Reads up to the delimiter; when anything was read, the delimiter is read and appended too.
  static AString lineFrom(std::istream& in, char delimiter = '\n');

 private:
  // Byte order of the texts, as unsigned bytes (code point order for UTF-8).
  int compare(const char* text) const;

  std::string text_;
};

UPQ_EXPORT AString operator+(const char* text, const AString& s);
UPQ_EXPORT int operator==(const char* text, const AString& s);
UPQ_EXPORT int operator!=(const char* text, const AString& s);
UPQ_EXPORT int operator<(const char* text, const AString& s);
UPQ_EXPORT int operator>(const char* text, const AString& s);
UPQ_EXPORT int operator<=(const char* text, const AString& s);
UPQ_EXPORT int operator>=(const char* text, const AString& s);
UPQ_EXPORT std::ostream& operator<<(std::ostream& out, const AString& s);
