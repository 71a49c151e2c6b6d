/*
 * Sorts a pattern into one of seven forms once, when it is set, so that each comparison only has
 * to test the text against the stored body. _CompareUtil owns the parsed pattern and passes
 * compare and weight on to it. Setting a new pattern replaces that object without a lock, so it
 * must not run beside a comparison.
 */
#include "_CompareUtil.h"

#include <cstring>
#include <string>
#include <string_view>

#include "AsciiLower.h"

// The pattern object: the pattern's text without its stars (the body), the same lower-cased,
// and which form the stars gave it.
class ComparePattern {
 public:
  enum Form { ANY, NOT_EMPTY, EMPTY, CONTAINS, ENDS_WITH, STARTS_WITH, EQUALS };

  explicit ComparePattern(std::string_view text) {
    std::string_view body = text;
    // The order of the tests matters: "*" has to be caught before the star forms, and the empty
    // text before front() and back() are called. "null" counts only in lower case; "NULL" is an
    // exact text.
    if (text == "*") {
      form_ = ANY;
    } else if (text == "null") {
      form_ = NOT_EMPTY;
    } else if (text.empty()) {
      form_ = EMPTY;
    } else if (text.size() >= 2 && text.front() == '*' && text.back() == '*') {
      form_ = CONTAINS;
      body = text.substr(1, text.size() - 2);
    } else if (text.front() == '*') {
      form_ = ENDS_WITH;
      body = text.substr(1);
    } else if (text.back() == '*') {
      form_ = STARTS_WITH;
      body = text.substr(0, text.size() - 1);
    } else {
      form_ = EQUALS;
    }
    body_ = body;
    lowered_ = asciiLower(body);
  }

  int weight() const {
    switch (form_) {
      case ANY:
      case NOT_EMPTY:
      case EMPTY:
        return 1;
      case EQUALS:
        return 3;
      default:
        return 2;
    }
  }

  int matches(std::string_view text, int caseSensitive) const {
    // Declared outside the branch because text goes on pointing into it.
    std::string lowered;
    if (!caseSensitive) {
      lowered = asciiLower(text);
      text = lowered;
    }
    std::string_view body = caseSensitive ? body_ : lowered_;
    switch (form_) {
      case ANY:
        return 1;
      case NOT_EMPTY:
        return !text.empty();
      case EMPTY:
        return text.empty();
      // So "*ab*" matches "xab" and "abx" but not "ab", while "*ab" and "ab*" do match "ab".
      case CONTAINS:
        // The stars stand for at least one character between them.
        return text.size() > body.size() && text.find(body) != std::string_view::npos;
      case ENDS_WITH:
        return text.ends_with(body);
      case STARTS_WITH:
        return text.starts_with(body);
      case EQUALS:
        return text == body;
    }
    return 0;
  }

 private:
  Form form_;
  std::string body_;
  std::string lowered_;
};

_CompareUtil::_CompareUtil(const LiteString& pattern) {
  setPattern(pattern);
}

// Defined here because the unique_ptr needs the complete ComparePattern to delete it.
_CompareUtil::~_CompareUtil() = default;

void _CompareUtil::setPattern(const LiteString& pattern) {
  pattern_ = std::make_unique<const ComparePattern>(std::string_view(pattern));
}

int _CompareUtil::compare(const char* text, int caseSensitive) const {
  return pattern_->matches(text ? text : "", caseSensitive);
}

int _CompareUtil::weight() const {
  return pattern_->weight();
}

int _CompareUtil::integerCompare(int left, const LiteString& op, int right) {
  std::string_view o(op);
  if (o == "=" || o == "==") return left == right;
  if (o == "<") return left < right;
  if (o == "<=") return left <= right;
  if (o == ">") return left > right;
  if (o == ">=") return left >= right;
  if (o == "!=") return left != right;
  return 0;
}
