/*
 * Recursive-descent parser that consumes a string_view from the front and builds the condition
 * tree on the way. expression reads a term and then an operator, term handles "!" and parentheses,
 * and key turns a keyword and its arguments into a leaf node. They share the shrinking text by
 * reference, so the order of the token calls is the grammar. A missing operand is only noted in
 * missing_ and makes parse return null, whereas other errors throw through fail.
 */
#include "ConditionParser.h"

#include <string>

#include "AndNode.h"
#include "FactNode.h"
#include "HeaderContainsNode.h"
#include "HeaderEqualsNode.h"
#include "NotNode.h"
#include "OrNode.h"
#include "ParseRuleException.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kDelimiters = " !&()=|";

std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// A string_view need not end in a zero byte, so the text goes through a std::string to get a C
// string.
LiteString lite(std::string_view text) {
  return LiteString(std::string(text).c_str());
}

// Both sides are lowered, since keys such as "requestContains" are spelled with capitals. Only
// ASCII letters are folded.
bool isKey(std::string_view token, std::string_view key) {
  if (token.size() != key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    char c = token[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    char k = key[i];
    if (k >= 'A' && k <= 'Z') k = static_cast<char>(k + 32);
    if (c != k) return false;
  }
  return true;
}

// Gives the node types one common signature, so kFactKeys can hold a plain function pointer for
// each key.
template <typename Node>
std::unique_ptr<ConditionNode> factNode(std::string_view pattern) {
  return std::make_unique<Node>(lite(pattern));
}

struct FactKey {
  std::string_view key;
  std::unique_ptr<ConditionNode> (*make)(std::string_view pattern);
};

constexpr FactKey kFactKeys[] = {{"content-type", factNode<ContentTypeNode>},
                                 {"host", factNode<HostNode>},
                                 {"userid", factNode<UseridNode>},
                                 {"path", factNode<PathNode>},
                                 {"protocol", factNode<ProtocolNode>},
                                 {"method", factNode<MethodNode>},
                                 {"responsecode", factNode<ResponseCodeNode>}};

// The text after an opening parenthesis up to its matching closing one; npos when none.
size_t matchingParen(std::string_view text) {
  // Starts at 1 for the parenthesis the caller has already consumed. In "a & (b)) & c" the count
  // goes to 2 at index 4, back to 1 at 6 and to 0 at 7, so 7 is returned.
  int open = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++open;
    } else if (text[i] == ')' && --open == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// A tree with a missing operand contains null children and must not get out, so it is dropped
// here. A blank text gives null directly, without missing_ being set.
std::unique_ptr<ConditionNode> ConditionParser::parse(std::string_view text) {
  ConditionParser parser;
  std::unique_ptr<ConditionNode> tree = parser.expression(text, 0);
  if (parser.missing_) return nullptr;
  return tree;
}

// Wraps the places where a node is required. The null is passed on, so parsing continues over the
// remaining text.
std::unique_ptr<ConditionNode> ConditionParser::operand(std::unique_ptr<ConditionNode> node) {
  if (!node) missing_ = true;
  return node;
}

// An empty result means the text is used up. A delimiter is a token by itself; any other token
// runs up to the next delimiter or the end.
std::string_view ConditionParser::token(std::string_view& text) {
  text = trimmed(text);
  if (text.empty()) return {};
  size_t end = kDelimiters.find(text.front()) != std::string_view::npos
                   ? 1
                   : std::min(text.find_first_of(kDelimiters), text.size());
  std::string_view found = text.substr(0, end);
  text.remove_prefix(end);
  // Trimmed again because a tab is white space but no delimiter: in "host\t=x" the cut yields
  // "host\t", which must become "host".
  return trimmed(found);
}

// Makes the "=" optional: "host = a.test" and "host a.test" both give "a.test".
std::string_view ConditionParser::value(std::string_view& text) {
  std::string_view found = token(text);
  return found == "=" ? token(text) : found;
}

// Returns only when its text is used up, which is why the inside of a parenthesis can be parsed as
// a text of its own. A stray ")" after a term therefore ends up as an unexpected operator.
std::unique_ptr<ConditionNode> ConditionParser::expression(std::string_view& text, int depth) {
  std::unique_ptr<ConditionNode> left = term(text, depth);
  if (!left) return nullptr;
  std::string_view op = token(text);
  if (op.empty()) return left;
  if (op != "&" && op != "|") fail("Unexpected Operator: ", op);
  // Each operator nests the right side one level deeper, so a flat chain also counts: 64 operators
  // pass and the 65th fails. "!" and "(" draw on the same count.
  if (depth >= kMaxDepth) fail("Rule nested too deeply at ", text);
  std::unique_ptr<ConditionNode> right = operand(expression(text, depth + 1));
  if (op == "&") return std::make_unique<AndNode>(std::move(left), std::move(right));
  return std::make_unique<OrNode>(std::move(left), std::move(right));
}

std::unique_ptr<ConditionNode> ConditionParser::term(std::string_view& text, int depth) {
  std::string_view first = token(text);
  if (first.empty()) return nullptr;
  if (first == "&" || first == ")" || first == "=" || first == "|") {
    fail("Error in rule, encountered unexpected ", first);
  }
  if (first != "!" && first != "(") return key(first, text);
  if (depth >= kMaxDepth) fail("Rule nested too deeply at ", text);
  // "!" takes just the next term, so "!A & B" means (NOT A) AND B.
  if (first == "!") return std::make_unique<NotNode>(operand(term(text, depth + 1)));
  size_t close = matchingParen(text);
  if (close == std::string_view::npos) fail("Unmatching closing paren in ( ", trimmed(text));
  std::string_view inside = text.substr(0, close);
  // The outer text moves past the closing parenthesis before the inside is parsed, so the caller
  // continues right behind it.
  text.remove_prefix(close + 1);
  return operand(expression(inside, depth + 1));
}

std::unique_ptr<ConditionNode> ConditionParser::key(std::string_view first,
                                                    std::string_view& text) {
  for (const FactKey& fact : kFactKeys) {
    if (isKey(first, fact.key)) return fact.make(value(text));
  }
  if (isKey(first, "requestContains")) {
    return std::make_unique<RequestContainsNode>(lite(token(text)));
  }
  if (isKey(first, "responseContains")) {
    return std::make_unique<ResponseContainsNode>(lite(token(text)));
  }
  // The header has to be cut off before the pattern, since both calls consume the same text; two
  // separate statements fix that order.
  if (isKey(first, "requestEquals") || isKey(first, "responseEquals")) {
    LiteString header = lite(token(text));
    LiteString pattern = lite(value(text));
    if (isKey(first, "requestEquals")) return std::make_unique<RequestEqualsNode>(header, pattern);
    return std::make_unique<ResponseEqualsNode>(header, pattern);
  }
  fail("Unknown if condition ", first);
}

// Never returns, so callers need no return after it, as at the end of key.
void ConditionParser::fail(const char* message, std::string_view offending) {
  throw ParseRuleException(message, lite(offending));
}
