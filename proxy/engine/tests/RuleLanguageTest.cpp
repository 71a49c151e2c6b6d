/*
 * Checks the condition language of the rules from its text to its verdict. A condition goes
 * through IFCondition::parseIf, which returns 0 or 1, and is then judged by its weight, its
 * printed tree and its evaluation against the facts of a request and response. Tables of values
 * drive the accepted and the refused conditions; the refused ones also go straight to
 * ConditionParser::parse, which throws or returns null. The nesting tests use texts far beyond
 * ConditionParser::kMaxDepth on a framework thread, and then texts exactly at that limit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AThread.h"
#include "ConditionParser.h"
#include "IFCondition.h"
#include "MessageManager.h"
#include "ParseRuleException.h"
#include "TempWorkFolder.h"
#include "_DocumentInfo.h"

namespace {

// A request for the setup page of the reserved host with a response head known.
void fillFacts(_DocumentInfo& facts) {
  // Several cases depend on these lines. Of the two Accept-Language headers the first one counts,
  // so "FR" matches and "de" does not, and the query after /setup is there to show that the path
  // condition leaves it out.
  facts.setRequest(
      "GET http://_miq/setup?x=1 HTTP/1.0\r\n"
      "Host: _miq\r\n"
      "Cookie: a=b\r\n"
      "Cookie: c=d\r\n"
      "Accept-Language: fr\r\n"
      "Accept-Language: de\r\n"
      "X-Note: Referer: inside a value\r\n"
      "\r\n");
  facts.setUserid("kid");
  facts.setHeader("HTTP/1.0 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\n\r\n");
}

std::string listing(const IFCondition& condition) {
  std::ostringstream out;
  condition.print(0, out);
  return out.str();
}

struct RuleCase {
  const char* condition;
  // An exact value weighs 3, one with a wildcard 2, and "*", "null", a missing value, a contains
  // test or the empty condition 1. AND adds, OR takes the larger side and NOT changes nothing:
  // "content-type *htm* & ! host other" is 2 + 3 = 5, and "host x | host y & path z" is the larger
  // of 3 and 6.
  int weight;
  int matches;
};

// Found by GoogleTest through the argument's namespace, so failures show the condition and not the
// raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << "'" << c.condition << "'";
}

class RuleLanguage : public testing::TestWithParam<RuleCase> {
 protected:
  RuleLanguage() { fillFacts(facts); }
  _DocumentInfo facts;
};

// A parse failure ends the case at once, as weight and verdict would then say nothing about the
// language. The text must come back exactly as given, blanks included.
TEST_P(RuleLanguage, ParsesWeighsAndMatches) {
  const RuleCase& c = GetParam();
  IFCondition condition;
  ASSERT_EQ(condition.parseIf(c.condition), 0) << c.condition;
  EXPECT_EQ(condition.weight(), c.weight) << c.condition;
  EXPECT_EQ(condition.evaluate(facts) != 0, c.matches != 0) << c.condition;
  EXPECT_STREQ(condition.text(), c.condition);
}

// Values compare without regard to case, so "_MIQ" matches. "null" fits a value that is present,
// here the user kid, while "host" without a value matches nothing. A header that is absent does
// not match even "*".
INSTANTIATE_TEST_SUITE_P(
    Conditions, RuleLanguage,
    testing::Values(
        RuleCase{"host _miq & path /setup", 6, 1}, RuleCase{"host _miq & path /other", 6, 0},
        RuleCase{"content-type *htm* &!  host _miq", 5, 0},
        RuleCase{"content-type *htm* & ! host other", 5, 1}, RuleCase{"", 1, 1},
        RuleCase{"host=*.example", 2, 0}, RuleCase{"host = _MIQ", 3, 1}, RuleCase{"HOST _m*", 2, 1},
        RuleCase{"host", 1, 0}, RuleCase{"host *", 1, 1}, RuleCase{"userid kid", 3, 1},
        RuleCase{"userid null", 1, 1}, RuleCase{"protocol http", 3, 1},
        RuleCase{"method GET", 3, 1}, RuleCase{"method post", 3, 0},
        RuleCase{"responsecode 404", 3, 1}, RuleCase{"ResponseCode 4*", 2, 1},
        RuleCase{"responsecode 200", 3, 0}, RuleCase{"requestContains Cookie", 1, 1},
        RuleCase{"requestcontains cookie", 1, 1},
        // A name inside another header's value is no header.
        RuleCase{"requestContains Referer", 1, 0}, RuleCase{"responseContains Cookie", 1, 0},
        RuleCase{"responseContains content-type", 1, 1},
        RuleCase{"requestEquals Accept-Language FR", 3, 1},
        RuleCase{"requestEquals Accept-Language de", 3, 0},
        RuleCase{"responseEquals Content-Type text/html*", 2, 1},
        RuleCase{"responseEquals Content-Type = text/plain", 3, 0},
        RuleCase{"requestEquals Absent *", 1, 0}, RuleCase{"host x | host _miq", 3, 1},
        RuleCase{"host _miq | host *", 3, 1}, RuleCase{"host * | host _miq", 3, 1},
        RuleCase{"host x | host y & path z", 6, 0},
        RuleCase{"(host x | host _miq) & path /setup", 6, 1},
        RuleCase{"!host x & path /setup", 6, 1}, RuleCase{"!(host _miq & path /setup)", 6, 0},
        RuleCase{"!!host _miq", 3, 1}, RuleCase{"((host _miq))", 3, 1},
        RuleCase{"host _miq&path /setup|path /x", 6, 1}));

// The trees are compared through their listing, because different groupings can share a weight and
// a verdict. An operator is printed between its operands, which stand two columns deeper, so the
// left-grouped tree shows its OR at column 4 and its AND at column 2.
TEST(RuleLanguageGrammar, OperatorsGroupToTheRight) {
  IFCondition plain, grouped, left;
  ASSERT_EQ(plain.parseIf("host x | host y & path z"), 0);
  ASSERT_EQ(grouped.parseIf("host x | (host y & path z)"), 0);
  ASSERT_EQ(left.parseIf("(host x | host y) & path z"), 0);
  EXPECT_EQ(listing(plain),
            "**Root Node**\n"
            "    Host x\n"
            "  | (OR)\n"
            "      Host y\n"
            "    & (AND)\n"
            "      Path z\n");
  EXPECT_EQ(listing(grouped), listing(plain));
  EXPECT_EQ(listing(left),
            "**Root Node**\n"
            "      Host x\n"
            "    | (OR)\n"
            "      Host y\n"
            "  & (AND)\n"
            "    Path z\n");
}

// The operands sit at growing depths, so the lines are searched for and not compared as a whole;
// the leading blank keeps a name from matching inside a longer one.
TEST(RuleLanguageGrammar, ListingNamesEveryNodeKind) {
  IFCondition condition;
  ASSERT_EQ(condition.parseIf("!userid u & protocol p & method m & content-type c & "
                              "responsecode 1 & requestContains A & responseContains B & "
                              "requestEquals C c & responseEquals D = d"),
            0);
  std::string text = listing(condition);
  for (const char* line :
       {"! (NOT)\n", "  Userid u\n", " Protocol p\n", " Method m\n", " ContentType c\n",
        " ResponseCode 1\n", " RequestContains A\n", " ResponseContains B\n",
        " RequestEquals C c\n", " ResponseEquals D d\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  IFCondition empty;
  ASSERT_EQ(empty.parseIf(""), 0);
  EXPECT_EQ(listing(empty), "**Root Node**\n  Empty Condition\n");
}

TEST(RuleLanguageGrammar, EqualsSignBeforeAValueIsOptional) {
  IFCondition bare, spaced, tight;
  ASSERT_EQ(bare.parseIf("host *.example"), 0);
  ASSERT_EQ(spaced.parseIf("host = *.example"), 0);
  ASSERT_EQ(tight.parseIf("host=*.example"), 0);
  EXPECT_EQ(listing(spaced), listing(bare));
  EXPECT_EQ(listing(tight), listing(bare));
}

struct ErrorCase {
  const char* condition;
  // The parse error's text; null when the condition only lacks an operand.
  const char* error;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << "'" << c.condition << "'";
}

class RuleLanguageErrors : public testing::TestWithParam<ErrorCase> {};

// A malformed text makes the parser throw and a missing operand makes it return null; parseIf
// turns both into 1. The condition then has weight 0 and does not match, so a refused rule cannot
// apply to a request.
TEST_P(RuleLanguageErrors, MalformedConditionsAreRefused) {
  const ErrorCase& c = GetParam();
  if (c.error) {
    try {
      ConditionParser::parse(c.condition);
      ADD_FAILURE() << "no parse error for '" << c.condition << "'";
    } catch (const ParseRuleException& e) {
      EXPECT_STREQ(e.text(), c.error);
    }
  } else {
    EXPECT_EQ(ConditionParser::parse(c.condition), nullptr) << c.condition;
  }
  IFCondition condition;
  EXPECT_EQ(condition.parseIf(c.condition), 1) << c.condition;
  EXPECT_EQ(condition.weight(), 0);
  _DocumentInfo facts;
  fillFacts(facts);
  EXPECT_EQ(condition.evaluate(facts), 0);
}

// A tab is part of a word, so "host\tx" is one unknown name. The message for a missing parenthesis
// quotes the text after the one left open: in "((host x)" that is the outer one, with "(host x)"
// behind it. In "!() & hots" the empty operand does not stop the parser, which still reports the
// unknown name.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RuleLanguageErrors,
    testing::Values(ErrorCase{"host x )", "Unexpected Operator: )"},
                    ErrorCase{"host x host y", "Unexpected Operator: host"},
                    ErrorCase{"host x & & y", "Error in rule, encountered unexpected &"},
                    ErrorCase{"| host x", "Error in rule, encountered unexpected |"},
                    ErrorCase{"= host", "Error in rule, encountered unexpected ="},
                    ErrorCase{") host", "Error in rule, encountered unexpected )"},
                    ErrorCase{"!& host x", "Error in rule, encountered unexpected &"},
                    ErrorCase{"hots x", "Unknown if condition hots"},
                    // A value ends at a delimiter.
                    ErrorCase{"requestEquals Cookie a=b", "Unexpected Operator: ="},
                    ErrorCase{"host\tx", "Unknown if condition host\tx"},
                    ErrorCase{"(host x", "Unmatching closing paren in ( host x"},
                    ErrorCase{"((host x)", "Unmatching closing paren in ( (host x)"},
                    ErrorCase{"!() & hots", "Unknown if condition hots"},
                    ErrorCase{"host x &", nullptr}, ErrorCase{"!", nullptr},
                    ErrorCase{"  ", nullptr}, ErrorCase{"()", nullptr}, ErrorCase{"( )", nullptr},
                    ErrorCase{"host x | ()", nullptr}, ErrorCase{"!!", nullptr},
                    ErrorCase{"(host x) & (!)", nullptr}));

// A condition never parsed differs from one parsed from "", which has a node, weighs 1 and
// matches. The suite shares its name with the fixture but TEST does not use it, so the facts are
// filled here; the parameterised cases run under the prefix "Conditions/".
TEST(RuleLanguage, ConditionWithoutTextNeverMatches) {
  IFCondition condition;
  _DocumentInfo facts;
  fillFacts(facts);
  EXPECT_EQ(condition.evaluate(facts), 0);
  EXPECT_EQ(condition.weight(), 0);
  EXPECT_EQ(listing(condition), "**Root Node**\n");
}

// Even "content-type null", which fits any type, must not match before the response head is known;
// the same condition objects match once it is set.
TEST(RuleLanguage, ResponseFactsWaitForTheResponseHead) {
  IFCondition code, type;
  ASSERT_EQ(code.parseIf("responsecode 404"), 0);
  ASSERT_EQ(type.parseIf("content-type null"), 0);
  _DocumentInfo facts;
  facts.setRequest("GET http://a/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(code.evaluate(facts), 0);
  EXPECT_EQ(type.evaluate(facts), 0);
  facts.setHeader("HTTP/1.0 404 Not Found\r\nContent-type: text/plain\r\n\r\n");
  EXPECT_NE(code.evaluate(facts), 0);
  EXPECT_NE(type.evaluate(facts), 0);
}

// The folder comes first so that the log is written there, and the message manager is ended before
// the log is read.
TEST(RuleLanguage, ParseErrorIsLogged) {
  TempWorkFolder folder;
  MessageManagerStart();
  IFCondition condition;
  EXPECT_EQ(condition.parseIf("hots x"), 1);
  EXPECT_EQ(condition.parseIf("host x &"), 1);
  MessageManagerEnd();
  std::string log = TempWorkFolder::read("upmiq.log");
  EXPECT_NE(log.find("IFCondition::parseIf() parsing exception: Unknown if condition hots"),
            std::string::npos)
      << log;
  // A missing operand is refused without a message.
  EXPECT_EQ(log.find("host x"), std::string::npos) << log;
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct NestingCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string text;
};

void PrintTo(const NestingCase& c, std::ostream* out) {
  *out << c.name;
}

// Deep nesting is refused before it can exhaust the stack of the framework's threads.
class RuleNesting : public testing::TestWithParam<NestingCase> {};

// Run lives on this test's stack, so the wait must come before its result is read and before it
// goes out of scope. The result starts at -1 to tell a thread that never parsed from one that
// returned 0 or 1.
TEST_P(RuleNesting, IsRefusedOnAFrameworkThread) {
  struct Run {
    std::string text;
    int result = -1;
    static long entry(void* run) {
      auto* self = static_cast<Run*>(run);
      IFCondition condition;
      self->result = condition.parseIf(self->text.c_str());
      return 0;
    }
  } run{GetParam().text};
  AThread thread(&Run::entry, &run, 1);
  thread.wait();
  EXPECT_EQ(run.result, 1);
}

// A chain of operators nests too, because each one takes the rest of the text as its right side.
// The mixed text has 50000 pairs of a negation and a parenthesis.
INSTANTIATE_TEST_SUITE_P(
    Texts, RuleNesting,
    testing::Values(NestingCase{"negations", repeated("!", 200000) + "host x"},
                    NestingCase{"parentheses",
                                repeated("(", 100000) + "host x" + repeated(")", 100000)},
                    NestingCase{"operators", repeated("host x & ", 100000) + "host y"},
                    NestingCase{"mixed", repeated("! (", 50000) + "host x" + repeated(")", 50000)}),
    [](const testing::TestParamInfo<NestingCase>& info) { return info.param.name; });

// Negations, operators and parentheses each parse with exactly kMaxDepth levels, and one more
// negation is refused. The chain has one operand more than operators, and its weight stays 3
// because OR takes the larger side and does not add.
TEST(RuleNestingLimit, NestingUpToTheLimitParses) {
  const int depth = ConditionParser::kMaxDepth;
  IFCondition negations, chain, parens;
  EXPECT_EQ(negations.parseIf((repeated("!", depth) + "host x").c_str()), 0);
  EXPECT_EQ(chain.parseIf((repeated("host x | ", depth) + "host y").c_str()), 0);
  EXPECT_EQ(parens.parseIf((repeated("(", depth) + "host x" + repeated(")", depth)).c_str()), 0);
  EXPECT_EQ(chain.weight(), 3);
  try {
    ConditionParser::parse(repeated("!", depth + 1) + "host x");
    ADD_FAILURE() << "too deep a condition parsed";
  } catch (const ParseRuleException& e) {
    // Searching backwards from position 0 tests for a prefix, so the place named after it is left
    // open.
    EXPECT_EQ(std::string(e.text()).rfind("Rule nested too deeply at ", 0), 0u) << e.text();
  }
}

}  // namespace
