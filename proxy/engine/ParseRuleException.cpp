/*
 * Joins both parts at construction, so text() only returns the result.
 */
#include "ParseRuleException.h"

ParseRuleException::ParseRuleException(const char* message, const LiteString& offending)
    : text_(message) {
  text_ += offending;
}
