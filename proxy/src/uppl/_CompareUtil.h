// _CompareUtil: one pattern of the framework's small wildcard language, as rule conditions use
// it, and how specific that pattern is. A star at the start or end of the pattern stands for
// any text; "*" matches everything, "null" any non-empty text and the empty pattern only the
// empty text. The weight says how specific the pattern is: 1 for those three, 2 with a star,
// 3 for an exact text.
//
// Comparing never changes the pattern, so several threads may compare at once.
#pragma once

#include <memory>

#include "LiteString.h"
#include "UpqExport.h"

class ComparePattern;

class UPQ_EXPORT _CompareUtil {
 public:
  explicit _CompareUtil(const LiteString& pattern);
  ~_CompareUtil();
  _CompareUtil(const _CompareUtil&) = delete;
  _CompareUtil& operator=(const _CompareUtil&) = delete;

  void setPattern(const LiteString& pattern);

  // 1 when the text matches; with caseSensitive 0 ASCII letters match either case. A null text
  // is the empty text.
  int compare(const char* text, int caseSensitive) const;
  int weight() const;

  // left op right for op "=", "==", "<", "<=", ">", ">=" or "!="; 1 or 0, and 0 for any
  // other op.
  static int integerCompare(int left, const LiteString& op, int right);

 private:
  std::unique_ptr<const ComparePattern> pattern_;
};
