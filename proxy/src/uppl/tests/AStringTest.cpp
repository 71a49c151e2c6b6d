/*
 * Checks the text class through its conversions, searches, edits and comparisons, with most
 * results turned into std::string for comparing. Several cases depend on edits changing the object
 * itself, so the order of the statements matters there. A small test of the String class closes
 * the file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "AString.h"
#include "String.h"

namespace {

// Comparing std::string objects compares contents, where two const char* values would compare
// addresses.
std::string text(const AString& s) {
  return static_cast<const char*>(s);
}

TEST(AString, ConstructsFromNumbersAndTexts) {
  EXPECT_EQ(text(AString(-5)), "-5");
  EXPECT_EQ(text(AString(-5L)), "-5");
  EXPECT_EQ(text(AString(4294967295UL)), "4294967295");
  EXPECT_EQ(text(AString(7u)), "7");
  EXPECT_EQ(text(AString('x')), "x");
  EXPECT_EQ(text(AString(static_cast<const char*>(nullptr))), "");
  EXPECT_EQ(AString("abc").length(), 3u);
  EXPECT_EQ(AString().size(), 0u);
}

TEST(AString, SearchUsesZeroBasedIndexesAndNotFound) {
  AString hello("hello");
  EXPECT_EQ(hello.indexOf("lo", 0), 3u);
  // The match begins at 3, before the start index 4; the literal also pins the value of notFound.
  EXPECT_EQ(hello.indexOf("lo", 4), 0xFFFFFFFFu);
  EXPECT_EQ(hello.indexOf("lo", 99), AString::notFound);
  // The earliest position wins, not the order of the set: 'l' is at 2, 'o' at 4.
  EXPECT_EQ(hello.indexOfAnyOf("ol", 0), 2u);
  EXPECT_EQ(hello.indexOfAnyOf("xyz", 0), AString::notFound);
}

TEST(AString, SubStringAndRemove) {
  AString abc("abc");
  EXPECT_EQ(text(abc.subString(1)), "bc");
  EXPECT_EQ(text(abc.subString(5)), "");
  // Two characters remain from index 1, so two pad characters fill up the length of 4.
  EXPECT_EQ(text(abc.subString(1, 4, '.')), "bc..");
  EXPECT_EQ(text(abc.subString(0, 2)), "ab");
  EXPECT_EQ(text(abc.subString(9, 2, '-')), "--");
  AString s("abcdef");
  EXPECT_EQ(text(s.remove(2)), "ab");
  // s is already "ab" from the call before; an index past the end changes nothing.
  EXPECT_EQ(text(s.remove(9)), "ab");
}

TEST(AString, EditsInPlace) {
  AString s(" \tMiXed 1 \n");
  EXPECT_EQ(text(s.strip()), "MiXed 1");
  EXPECT_EQ(text(s.lowerCase()), "mixed 1");
  EXPECT_EQ(text(s.upperCase()), "MIXED 1");
  EXPECT_EQ(text(AString("   ").strip()), "");
  s[0] = 'W';
  EXPECT_EQ(s[0u], 'W');
  char* writable = s;
  // The pointer leads into the string's own buffer, so the write shows up in s.
  writable[1] = 'O';
  EXPECT_EQ(text(s), "WOXED 1");
}

TEST(AString, ConcatenationAndComparison) {
  AString a("ab");
  EXPECT_EQ(text(a + "c"), "abc");
  EXPECT_EQ(text(a + AString("d")), "abd");
  EXPECT_EQ(text("x" + a), "xab");
  a += "c";
  a += AString("d");
  EXPECT_EQ(text(a), "abcd");
  EXPECT_EQ(a == "abcd", 1);
  EXPECT_EQ("abcd" == a, 1);
  EXPECT_EQ(a != AString("abc"), 1);
  EXPECT_EQ(a < "b", 1);
  EXPECT_EQ("b" > a, 1);
  EXPECT_EQ(a >= AString("abcd"), 1);
  EXPECT_EQ(a <= "abc", 0);
  // The first byte is 0xC3, 195 unsigned, against 122 for 'z'; as a signed char it would be
  // negative and sort lower.
  EXPECT_EQ(AString("\xc3\xa9") > "z", 1) << "bytes compare unsigned";
}

TEST(AString, AsIntReadsLikeAtoi) {
  EXPECT_EQ(AString(" 42abc").asInt(), 42);
  EXPECT_EQ(AString("-7").asInt(), -7);
  EXPECT_EQ(AString("x").asInt(), 0);
  // Out of range for an int; the result is held at the maximum.
  EXPECT_EQ(AString("99999999999").asInt(), INT_MAX);
}

TEST(AString, LineFromKeepsTheDelimiter) {
  std::istringstream in("one\ntwo");
  EXPECT_EQ(text(AString::lineFrom(in, '\n')), "one\n");
  // The last line has no delimiter, so none is added.
  EXPECT_EQ(text(AString::lineFrom(in, '\n')), "two");
  std::ostringstream out;
  out << AString("x") << AString(3);
  EXPECT_EQ(out.str(), "x3");
}

TEST(String, OwnsACopy) {
  char source[] = "abc";
  String s(source);
  source[0] = 'z';
  EXPECT_STREQ(s.text(), "abc");
  EXPECT_STREQ(String(nullptr).text(), "");
}

}  // namespace
