// ParseRuleException: a rule condition that is not one; the text is the message followed by
// the offending token or text.
#pragma once

#include "LiteString.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT ParseRuleException {
 public:
  ParseRuleException(const char* message, const LiteString& offending);

  const LiteString& text() const { return text_; }

 private:
  LiteString text_;
};
