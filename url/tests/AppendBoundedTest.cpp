/*
 * Checks the two primitives under the URL parser: the bounded append, which stores what fits but
 * advances the position by the whole text, and the %-decoder. Outputs are prefilled with '*' where
 * a stray write must show. The append cases go from ample room through exact fit to no room at
 * all, since callers use the final position to learn the size they need.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppendBounded.h"
#include "PercentDecode.h"

namespace webfilter {
namespace {

TEST(AppendBoundedTest, StoresWhatFitsAndCountsTheWhole) {
  struct Case {
    const char* start;  // what the output holds before
    const char* text;
    int limit;
    const char* result;  // the output's text after
  };
  const Case cases[] = {
      {"", "abc", 10, "abc"},   {"xy", "abc", 10, "xyabc"}, {"xy", "abc", 5, "xyabc"},
      {"xy", "abc", 4, "xyab"}, {"xy", "abc", 2, "xy"},     {"", "", 3, ""},
      {"", "abc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "+" + c.text + " limit " + std::to_string(c.limit));
    std::string output(16, '*');
    int position = 0;
    // The starting text goes in through the same function, so position and output agree before the
    // append under test.
    AppendBounded(output.data(), c.start, position, c.limit);
    EXPECT_TRUE(AppendBounded(output.data(), c.text, position, c.limit));
    EXPECT_EQ(position, static_cast<int>(strlen(c.start) + strlen(c.text)));
    EXPECT_STREQ(output.c_str(), c.result);
    // Nothing beyond the terminating zero, which is at most at the limit.
    EXPECT_EQ(output.find_first_not_of('*', strlen(c.result) + 1), std::string::npos);
  }
}

// With limit 3, "ab" fits, "cd" stores only its 'c', and "ef" stores nothing, yet the position
// goes 2, 4, 6.
TEST(AppendBoundedTest, KeepsCountingPastTheLimit) {
  char output[4] = {'*', '*', '*', '*'};
  int position = 0;
  for (const char* text : {"ab", "cd", "ef"}) AppendBounded(output, text, position, 3);
  EXPECT_EQ(position, 6);
  EXPECT_STREQ(output, "abc");
}

TEST(AppendBoundedTest, NullTextIsRefusedAndChangesNothing) {
  char output[4] = "ab";
  int position = 2;
  EXPECT_FALSE(AppendBounded(output, static_cast<const char*>(nullptr), position, 3));
  EXPECT_EQ(position, 2);
  EXPECT_STREQ(output, "ab");
}

// A limit of 0 still leaves room for the terminating zero; a negative one does not, so even the
// first byte stays as it was.
TEST(AppendBoundedTest, NegativeLimitWritesNothing) {
  char output[2] = {'*', '*'};
  int position = 0;
  EXPECT_TRUE(AppendBounded(output, "abc", position, -1));
  EXPECT_EQ(position, 3);
  EXPECT_EQ(output[0], '*');
}

// Decoding is one pass: "%2541" becomes "%41", not "A". A '%' without two hex digits is copied
// alone and reading goes on right after it, so "%4%41" still decodes its second escape.
TEST(PercentDecodeTest, DecodesPairsOfHexDigitsOnly) {
  struct Case {
    const char* text;
    std::string decoded;
  };
  const Case cases[] = {
      {"%41%2", "A%2"},
      {"%6a%6A", "jj"},
      {"%", "%"},
      {"%4", "%4"},
      {"%4g", "%4g"},
      {"%%41", "%A"},
      {"%4%41", "%4A"},
      {"%2541", "%41"},
      {"a%20b", "a b"},
      {"%ff%80", "\xff\x80"},
      {"x%00y", std::string("x\0y", 3)},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char output[16];
    const int length = PercentDecode(output, c.text);
    // Built from the length, because a decoded zero byte would end a plain C string comparison
    // early.
    EXPECT_EQ(std::string(output, length), c.decoded);
    EXPECT_EQ(output[length], '\0');
  }
}

}  // namespace
}  // namespace webfilter
