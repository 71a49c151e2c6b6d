// MimeObject: the values of one header name of a _ParseMime, as written and lower-cased. The
// newest value (the last occurrence in the head) comes first in both lists.
#pragma once

#include <string_view>

#include "List.h"
#include "LiteString.h"

class MimeObject {
 public:
  // `key` is the header name lower-cased, with its colon ("content-type:").
  explicit MimeObject(const char* key) : key_(key) {}

  const LiteString& key() const { return key_; }
  List<LiteString>& values(int lowered) { return lowered ? loweredValues_ : values_; }
  // Puts the value in front of both lists.
  void addValue(std::string_view value);

 private:
  LiteString key_;
  List<LiteString> values_;
  List<LiteString> loweredValues_;
};
