// ConditionParser: turns the text of a rule condition into a tree of condition nodes.
//
//   expression := term [ ("&" | "|") expression ]
//   term       := "!" term | "(" expression ")" | fact-key ["="] value
//               | ("requestContains" | "responseContains") header
//               | ("requestEquals" | "responseEquals") header ["="] value
//
// The grammar is right-recursive and "&" and "|" bind alike: "A & B | C" is A AND (B OR C).
// Keys ignore case. Tokens are separated by blanks and are single characters among "!&()=|";
// so a value holds none of those.
#pragma once

#include <memory>
#include <string_view>

#include "ConditionNode.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT ConditionParser {
 public:
  // Nesting through operators, "!" and parentheses deeper than this is refused, so that
  // parsing, evaluating and deleting a tree stay well inside a thread's stack.
  static constexpr int kMaxDepth = 64;

  // The tree of the text; null when an operand is missing anywhere (nothing after an
  // operator or a "!", empty parentheses, a text of blanks). ParseRuleException for anything
  // else that is no condition.
  static std::unique_ptr<ConditionNode> parse(std::string_view text);

 private:
  ConditionParser() = default;

  std::unique_ptr<ConditionNode> expression(std::string_view& text, int depth);
  std::unique_ptr<ConditionNode> term(std::string_view& text, int depth);
  // A fact or header key and what it takes; never recursive, so that its locals stay out of
  // the frames of the nesting.
  [[gnu::noinline]] static std::unique_ptr<ConditionNode> key(std::string_view first,
                                                              std::string_view& text);
  [[noreturn, gnu::noinline]] static void fail(const char* message, std::string_view offending);
  // The value of a key: the next token, or the one after it when that is "=".
  static std::string_view value(std::string_view& text);
  // Cuts the next token off the text.
  static std::string_view token(std::string_view& text);
  // Keeps track of missing operands; the parse goes on so that a later error is reported.
  std::unique_ptr<ConditionNode> operand(std::unique_ptr<ConditionNode> node);

  bool missing_ = false;
};
