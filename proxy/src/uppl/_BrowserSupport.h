// _BrowserSupport: looks at a browser's identification and tells whether it is a
// Mozilla-compatible browser of major version 2 or later, which may be given script.
#pragma once

#include "LiteString.h"
#include "UpqExport.h"

class _DocumentInfo;

class UPQ_EXPORT _BrowserSupport {
 public:
  // The identification, with or without a leading "User-Agent: " (any case).
  explicit _BrowserSupport(const char* text);
  // The request's "User-Agent".
  explicit _BrowserSupport(_DocumentInfo* info);

  // 1 when "Mozilla/" is followed by a major version above 1.
  int isModernBrowser() const { return modern_; }

 private:
  void setBrowserInfo(const char* text);

  LiteString info_;
  int modern_ = 0;
};
