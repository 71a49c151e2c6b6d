// String: a bare owned copy of a NUL-terminated text.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT String {
 public:
  // A null text is kept as an empty one.
  explicit String(const char* text);
  String(const String&) = delete;
  String& operator=(const String&) = delete;
  ~String();

  const char* text() const { return text_; }

 private:
  char* text_;
};
