// LiteString: the framework's working string. A mutable, heap-backed, NUL-terminated byte string
// with REXX-style word and position functions: positions are 1-based, 0 means "none", negative
// lengths mean "to the end", and text built outside the source is filled with a pad character.
//
// A string that was never written owns no buffer (capacity 0) and points at one shared, read-only
// empty text. Buffers grow by doubling below 2000 bytes and by half beyond, and never shrink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "UpqExport.h"

class UPQ_EXPORT LiteString {
 public:
  enum TRIM { TRIM_LEADING = 0, TRIM_TRAILING = 1, TRIM_BOTH = 2 };

  LiteString();
  LiteString(const LiteString& other);
  LiteString(const char* text);
  // Allocates exactly `capacity` bytes first (0: none), then assigns the text.
  LiteString(const char* text, unsigned capacity);
  ~LiteString();

  LiteString& operator=(const char* text);
  LiteString& operator=(const LiteString& other);

  operator char*() { return text_; }
  operator char const*() const { return text_; }
  operator signed char*() { return reinterpret_cast<signed char*>(text_); }
  operator unsigned char*() { return reinterpret_cast<unsigned char*>(text_); }
  char* getStr() const { return text_; }

  unsigned bufLength() const { return capacity_; }
  unsigned length() const;
  int isEmpty() const { return text_[0] == '\0'; }
  int operator!() const { return isEmpty(); }

  // Reads one line into the existing buffer: at most bufLength() - 1 characters, up to the
  // delimiter, which is consumed and not stored. A string without a buffer reads nothing.
  LiteString& lineFrom(std::istream& in, char delimiter = '\n');

  // Element access, 1-based. The const forms give NUL for 0 or past the end; the non-const forms
  // first make sure the string owns a buffer of more than p bytes, p below 1 meaning 1, so a
  // terminator stays behind any character written.
  char operator[](unsigned p) const;
  char operator[](int p) const;
  char& operator[](unsigned p);
  char& operator[](int p);

  int operator==(const LiteString& other) const;
  int operator==(const char* text) const;
  int operator!=(const LiteString& other) const;
  int operator!=(const char* text) const;

  unsigned indexOf(char c, unsigned start = 1) const;
  unsigned indexOf(const char* text, unsigned start = 1) const;
  unsigned indexOfAny(const char* set, unsigned start = 1) const;
  unsigned indexOfNone(const char* set, unsigned start = 1) const;

  // Words are runs of characters other than blank, tab and newline.
  unsigned words() const;
  unsigned wordIndex(unsigned n, unsigned start = 1) const;
  unsigned wordLength(unsigned n, unsigned start = 1) const;
  static LiteString word(const LiteString& source, unsigned n, unsigned start = 1);
  static LiteString subWord(const LiteString& source, unsigned n, int count, unsigned start = 1);

  // Editing: each member changes this string; the static form returns an edited copy.
  LiteString& subString(unsigned p, int len = -1, char pad = ' ');
  static LiteString subString(const LiteString& source, unsigned p, int len = -1, char pad = ' ');
  LiteString& leftJustify(unsigned n, char pad = ' ');
  static LiteString leftJustify(const LiteString& source, unsigned n, char pad = ' ');
  LiteString& rightJustify(unsigned n, char pad = ' ');
  static LiteString rightJustify(const LiteString& source, unsigned n, char pad = ' ');
  LiteString& insert(const char* text, unsigned n, int len = -1, char pad = ' ');
  static LiteString insert(const LiteString& target, const char* text, unsigned n, int len = -1,
                           char pad = ' ');
  LiteString& overlay(const char* text, unsigned p, int len = -1, char pad = ' ');
  static LiteString overlay(const LiteString& target, const char* text, unsigned p, int len = -1,
                            char pad = ' ');
  LiteString& delstr(unsigned p, int len = -1);
  static LiteString delstr(const LiteString& source, unsigned p, int len = -1);
  LiteString& lowerCase();
  static LiteString lowerCase(const LiteString& source);
  LiteString& upperCase();
  static LiteString upperCase(const LiteString& source);
  LiteString& trim(TRIM how);
  static LiteString trim(const LiteString& source, TRIM how);
  LiteString& translate(const char* to, const char* from, char pad = ' ');
  static LiteString translate(const LiteString& source, const char* to, const char* from,
                              char pad = ' ');
  static LiteString copy(const char* text, unsigned n);

  LiteString& operator+=(char c);
  LiteString& operator+=(const char* text);
  LiteString& operator+=(const LiteString& other);
  LiteString operator+(const char* text) const;
  LiteString operator+(const LiteString& other) const;

  // atol of the len characters from p; the text itself is left untouched.
  long value(unsigned p = 1, int len = -1) const;
  // Writes v in the given radix, right-aligned in a field of `width` characters padded with pad:
  // at p (p > 0), appended (p < 0), or replacing the text (p = 0).
  LiteString& setValue(long v, int p = 0, int width = -1, char pad = ' ', unsigned radix = 10);
  // RFC 1071 ones' complement checksum over the text as little-endian 16-bit words.
  int cksum() const;

 private:
  // Makes room for `size` bytes, terminator included (see the growth rule above).
  void reserve(uint64_t size);
  bool inBuffer(const char* text) const;
  void assign(const char* text, size_t n);
  void append(const char* text, size_t n);
  // Assigns an edited text, leaving the string alone (and without a buffer) when nothing changed.
  void replaceWith(const char* text, size_t n);
  // The first position from start whose character is (member) or is not (!member) in the set.
  unsigned scan(const char* set, unsigned start, bool member) const;
  // 0-based bounds of the n-th word counted from position start.
  bool findWord(unsigned n, unsigned start, size_t& begin, size_t& end) const;

  unsigned capacity_;
  char* text_;
};

UPQ_EXPORT std::ostream& operator<<(std::ostream& out, const LiteString& s);
