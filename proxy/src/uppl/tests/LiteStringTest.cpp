/*
 * Pins down how LiteString manages its buffer, counts positions and edits text. Positions start at
 * 1, and empty strings share one text without owning a buffer, which shapes the results for
 * copies, writes and comparisons. Edits exist as static functions that return a new string and as
 * members that change the string and can be chained. The static forms run from a table of cases;
 * the member tests concentrate on chaining, growth and arguments that point into the string
 * itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "LiteString.h"
#include "UpqException.h"

namespace {

std::string text(const LiteString& s) {
  return s.getStr();
}

TEST(LiteString, EmptyStringsOwnNoBufferUntilWritten) {
  LiteString empty;
  // No buffer is owned yet; getStr still returns a valid empty text, shared with other such
  // strings.
  EXPECT_EQ(empty.bufLength(), 0u);
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_TRUE(empty.isEmpty());
  LiteString copy(empty);
  EXPECT_EQ(copy.bufLength(), 0u);
  EXPECT_EQ(copy.getStr(), empty.getStr()) << "copies of an empty string share its text";
  // Constructing from text, even empty or null, does allocate: one byte for the terminator.
  EXPECT_EQ(LiteString("").bufLength(), 1u);
  EXPECT_EQ(LiteString(nullptr).bufLength(), 1u);
  EXPECT_EQ(LiteString("abc").bufLength(), 4u);
  copy.trim(LiteString::TRIM_BOTH).delstr(1).lowerCase();
  EXPECT_EQ(copy.bufLength(), 0u) << "edits that change nothing allocate nothing";
}

TEST(LiteString, GrowthDoublesSmallBuffersAndAddsHalfToLargeOnes) {
  LiteString s;
  s += "abcd";
  // The first buffer is exact: four characters plus the terminator.
  EXPECT_EQ(s.bufLength(), 5u);
  LiteString ten("", 10);
  ten = "123456789";
  ten += "abcde";
  // 9 + 5 characters and a terminator need 15 bytes, and a small buffer gets twice the need, 30.
  EXPECT_EQ(ten.bufLength(), 30u);
  ten += std::string(1985, 'x').c_str();
  // 14 + 1985 characters and a terminator need 2000 bytes; at this size half is added, giving
  // 3000.
  EXPECT_EQ(ten.bufLength(), 3000u);
  EXPECT_EQ(ten.length(), 1999u);
  ten = "short";
  EXPECT_EQ(ten.bufLength(), 3000u) << "buffers never shrink";
}

TEST(LiteString, AssignmentFromEmptyKeepsOwnBuffer) {
  LiteString s("hello");
  s = LiteString();
  EXPECT_EQ(text(s), "");
  // The six bytes from hello remain, so a later assignment of similar length needs no new buffer.
  EXPECT_EQ(s.bufLength(), 6u);
  s = nullptr;
  EXPECT_EQ(text(s), "");
}

TEST(LiteString, WritableElementAccessNeverTouchesTheSharedEmptyText) {
  LiteString a, b;
  // A writable access first gives the string a buffer of its own. Writing into the shared empty
  // text would change the contents of b and of other empty strings.
  a[0u] = 'x';
  a[2] = '\0';
  EXPECT_EQ(text(a), "x");
  EXPECT_EQ(text(b), "") << "another empty string must not see the write";
  EXPECT_EQ(text(LiteString()), "");
  LiteString c;
  // For writing, a position below 1 stands for the first character. The const operator further
  // down returns a null character for such positions instead.
  c[-3] = 'q';
  EXPECT_EQ(text(c), "q") << "a terminator stays behind the written character";
  LiteString d("abc");
  // Position 4 holds the terminator of abc, so overwriting it needs room for a new terminator
  // behind it.
  d[4u] = 'd';
  EXPECT_EQ(text(d), "abcd");
  const LiteString abc("abc");
  EXPECT_EQ(abc[2u], 'b');
  EXPECT_EQ(abc[0u], '\0');
  EXPECT_EQ(abc[4], '\0');
  EXPECT_EQ(abc[-1], '\0');
}

TEST(LiteString, WritingPastTheEndGrowsTheBufferWithoutChangingTheLength) {
  LiteString s("ab");
  // Position 6 needs at least six bytes. The text still ends at the terminator in position 3, so
  // the z is stored but not counted.
  s[6u] = 'z';
  EXPECT_GE(s.bufLength(), 6u);
  EXPECT_EQ(s.length(), 2u);
  s[3u] = 'c';  // replaces the terminator; the zeroed bytes of the new buffer end the text
  EXPECT_EQ(s.length(), 3u);
}

TEST(LiteString, ComparisonIsByteWise) {
  LiteString a("abc"), b("abc"), c("abd"), empty;
  EXPECT_EQ(a == b, 1);
  EXPECT_EQ(a != c, 1);
  EXPECT_EQ(a == "abc", 1);
  EXPECT_EQ(a == "ab", 0);
  // One side uses the shared empty text and the other owns a buffer, so equality has to depend on
  // content, not on addresses. A null pointer compares like an empty string.
  EXPECT_EQ(empty == LiteString(""), 1);
  EXPECT_EQ(empty == static_cast<const char*>(nullptr), 1);
  LiteString shared(empty);
  EXPECT_EQ(shared == empty, 1);
}

TEST(LiteString, Search) {
  LiteString s("abcabc");
  // Zero means not found, which is unambiguous because positions start at 1. A start of 0 or past
  // the end finds nothing either.
  EXPECT_EQ(s.indexOf('x', 1), 0u);
  EXPECT_EQ(s.indexOf('b', 1), 2u);
  EXPECT_EQ(s.indexOf('b', 3), 5u);
  EXPECT_EQ(s.indexOf('a', 0), 0u);
  EXPECT_EQ(s.indexOf('a', 9), 0u);
  EXPECT_EQ(s.indexOf("ca", 1), 3u);
  EXPECT_EQ(s.indexOf("bc", 3), 5u);
  EXPECT_EQ(s.indexOf("zz", 1), 0u);
  LiteString abc("abc");
  // Here a miss gives the position after the last character, 4 for abc, and not 0. A start beyond
  // that comes back unchanged, as with 7 below, while a start of 0 gives 0.
  EXPECT_EQ(abc.indexOfAny("xyz", 1), 4u);
  EXPECT_EQ(abc.indexOfAny("cb", 1), 2u);
  EXPECT_EQ(abc.indexOfAny("a", 7), 7u);
  EXPECT_EQ(abc.indexOfAny("a", 0), 0u);
  EXPECT_EQ(abc.indexOfNone("ab", 1), 3u);
  EXPECT_EQ(abc.indexOfNone("abc", 1), 4u);
  EXPECT_EQ(abc.indexOfNone("abc", 5), 5u);
}

TEST(LiteString, Words) {
  LiteString s("  one two\tthree\n");
  EXPECT_EQ(s.words(), 3u);
  // Two blanks and the word one fill positions 1 to 5, a blank is at 6, so the second word starts
  // at 7.
  EXPECT_EQ(s.wordIndex(2, 1), 7u);
  EXPECT_EQ(s.wordIndex(0, 1), 3u) << "word 0 counts as word 1";
  // Position 5 is the e of one; the remainder of a word counts as a word of its own.
  EXPECT_EQ(s.wordIndex(1, 5), 5u) << "counting starts at the start position";
  EXPECT_EQ(s.wordLength(3, 1), 5u);
  EXPECT_EQ(s.wordLength(4, 1), 0u);
  EXPECT_EQ(text(LiteString::word(s, 4)), "");
  EXPECT_EQ(text(LiteString::word(s, 2)), "two");
  EXPECT_EQ(LiteString("a\rb c").words(), 2u) << "carriage return belongs to a word";
  EXPECT_EQ(text(LiteString::subWord(s, 1, 2)), "one two");
  // A count of -1, or one larger than the words left, takes everything to the end of the string,
  // including the trailing newline. A count that is met, as above, stops right after the last
  // word.
  EXPECT_EQ(text(LiteString::subWord(s, 2, -1)), "two\tthree\n");
  EXPECT_EQ(text(LiteString::subWord(s, 2, 5)), "two\tthree\n");
  EXPECT_EQ(text(LiteString::subWord(s, 2, 0)), "");
  EXPECT_EQ(text(LiteString::subWord(s, 9, 1)), "");
}

// One row of the edit table. The edit is a plain function pointer, so the lambdas must not capture
// anything. The name becomes part of the test's name, so it must be unique and consist of letters
// and digits.
struct EditCase {
  const char* name;
  const char* source;
  LiteString (*edit)(const LiteString&);
  const char* expected;
};

// Insert works after a position, overlay at it. Inserting xy after position 6 of abc pads 4 to 6
// and gives abc...xy; overlaying it at 5 pads position 4 alone and gives abc.xy. A length of -1
// means the rest or the whole text. Translate takes the target set before the source set, fills a
// short target set with the pad character, and lets the last of two entries for the same character
// win. Bytes above 127 must be looked up as unsigned values, or a signed char would give a
// negative index.
const EditCase kEdits[] = {
    {"subStringPadsPastEnd", "abcd",
     [](const LiteString& s) { return LiteString::subString(s, 3, 5, '*'); }, "cd***"},
    {"subStringPadsBeforeStart", "abcd",
     [](const LiteString& s) { return LiteString::subString(s, 0, 2, '*'); }, "*a"},
    {"subStringRest", "abcd", [](const LiteString& s) { return LiteString::subString(s, 2, -1); },
     "bcd"},
    {"subStringRestPastEnd", "abcd",
     [](const LiteString& s) { return LiteString::subString(s, 7, -1); }, ""},
    {"leftJustifyPads", "abc",
     [](const LiteString& s) { return LiteString::leftJustify(s, 5, '.'); }, "abc.."},
    {"leftJustifyCuts", "abc",
     [](const LiteString& s) { return LiteString::leftJustify(s, 2, '.'); }, "ab"},
    {"leftJustifyNegative", "abc",
     [](const LiteString& s) { return LiteString::leftJustify(s, -1u, '.'); }, "abc"},
    {"rightJustifyPads", "abc",
     [](const LiteString& s) { return LiteString::rightJustify(s, 5, '.'); }, "..abc"},
    {"rightJustifyCuts", "abc",
     [](const LiteString& s) { return LiteString::rightJustify(s, 2, '.'); }, "bc"},
    {"rightJustifyNegative", "abc",
     [](const LiteString& s) { return LiteString::rightJustify(s, -2u, '.'); }, ""},
    {"insertPastEnd", "abc",
     [](const LiteString& s) { return LiteString::insert(s, "xy", 6, -1, '.'); }, "abc...xy"},
    {"insertCut", "abc", [](const LiteString& s) { return LiteString::insert(s, "xyz", 1, 2); },
     "axybc"},
    {"insertFront", "abc",
     [](const LiteString& s) { return LiteString::insert(s, "x", 0, 3, '-'); }, "x--abc"},
    {"overlayPastEnd", "abc",
     [](const LiteString& s) { return LiteString::overlay(s, "xy", 5, -1, '.'); }, "abc.xy"},
    {"overlayKeepsTail", "abcdef",
     [](const LiteString& s) { return LiteString::overlay(s, "x", 2, 3, '-'); }, "ax--ef"},
    {"overlayGrows", "abc", [](const LiteString& s) { return LiteString::overlay(s, "xyz", 2); },
     "axyz"},
    {"overlayAtZero", "abc", [](const LiteString& s) { return LiteString::overlay(s, "xyz", 0); },
     "abc"},
    {"overlayLengthZero", "abc",
     [](const LiteString& s) { return LiteString::overlay(s, "xyz", 1, 0); }, "abc"},
    {"delstrMiddle", "abc", [](const LiteString& s) { return LiteString::delstr(s, 2, 1); }, "ac"},
    {"delstrPastEnd", "abc", [](const LiteString& s) { return LiteString::delstr(s, 4, 1); },
     "abc"},
    {"delstrRest", "abc", [](const LiteString& s) { return LiteString::delstr(s, 2, -1); }, "a"},
    {"delstrAtZero", "abc", [](const LiteString& s) { return LiteString::delstr(s, 0, 2); }, "abc"},
    {"lowerCase", "AbC1", [](const LiteString& s) { return LiteString::lowerCase(s); }, "abc1"},
    {"upperCase", "AbC1", [](const LiteString& s) { return LiteString::upperCase(s); }, "ABC1"},
    {"trimBoth", "  a b  ",
     [](const LiteString& s) { return LiteString::trim(s, LiteString::TRIM_BOTH); }, "a b"},
    {"trimLeading", " \ta ",
     [](const LiteString& s) { return LiteString::trim(s, LiteString::TRIM_LEADING); }, "a "},
    {"trimTrailing", " a\r\n",
     [](const LiteString& s) { return LiteString::trim(s, LiteString::TRIM_TRAILING); }, " a"},
    {"trimAllBlank", "   ",
     [](const LiteString& s) { return LiteString::trim(s, LiteString::TRIM_LEADING); }, ""},
    {"trimOtherValue", " a ",
     [](const LiteString& s) { return LiteString::trim(s, static_cast<LiteString::TRIM>(7)); },
     " a "},
    {"translate", "abc",
     [](const LiteString& s) { return LiteString::translate(s, "AB", "ab", '-'); }, "ABc"},
    {"translateShortTo", "abc",
     [](const LiteString& s) { return LiteString::translate(s, "A", "ab", '-'); }, "A-c"},
    {"translateLastWins", "aa",
     [](const LiteString& s) { return LiteString::translate(s, "xy", "aa"); }, "yy"},
    {"translateHighBytes", "a\xe9",
     [](const LiteString& s) { return LiteString::translate(s, "e", "\xe9"); }, "ae"},
    {"translateNoFrom", "abc",
     [](const LiteString& s) { return LiteString::translate(s, "x", nullptr); }, "abc"},
};

class LiteStringEdit : public testing::TestWithParam<EditCase> {};

TEST_P(LiteStringEdit, StaticFormLeavesSourceAndMatchesMember) {
  const EditCase& c = GetParam();
  LiteString source(c.source);
  EXPECT_EQ(text(c.edit(source)), c.expected);
  // The static form must work on a copy, so the source still has its old text.
  EXPECT_EQ(text(source), c.source);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiteStringEdit, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& info) {
                           // The case name replaces the running number, so a failure report tells
                           // which edit broke.
                           return info.param.name;
                         });

TEST(LiteString, MembersEditInPlaceAndChain) {
  LiteString s("  Hello World  ");
  // Trimming and upper-casing give HELLO WORLD, deleting position 6 removes the blank, and the
  // insert after position 5 puts the dash in its place.
  s.trim(LiteString::TRIM_BOTH).upperCase().delstr(6, 1).insert("-", 5);
  EXPECT_EQ(text(s), "HELLO-WORLD");
  // The string shrinks to HELLO, J replaces its first letter, and padding to width 7 adds two
  // marks.
  s.subString(1, 5).overlay("J", 1).leftJustify(7, '!');
  EXPECT_EQ(text(s), "JELLO!!");
}

TEST(LiteString, EditsWithTheirOwnTextAsArgument) {
  LiteString s("abc");
  // Source and target are the same buffer, so the length to append must be fixed before the copy
  // overwrites the terminator, or the copy would have no end.
  s += s;
  EXPECT_EQ(text(s), "abcabc");
  LiteString t("xy");
  t += t.getStr() + 1;
  EXPECT_EQ(text(t), "xyy");
  LiteString u("abcdefgh");
  // The argument is cdefgh, placed after the a and before the old bcdefgh. The old buffer must
  // stay alive until the argument has been copied.
  u.insert(u.getStr() + 2, 1);  // grows the buffer while the argument points into it
  EXPECT_EQ(text(u), "acdefghbcdefgh");
  LiteString v("abcdef");
  // The overlay def is read from positions 4 to 6 and written to 1 to 3 of the same buffer.
  v.overlay(v.getStr() + 3, 1);
  EXPECT_EQ(text(v), "defdef");
  LiteString w("abc");
  // Source and target overlap by all but one byte, so the copy has to cope with overlapping
  // memory.
  w = w.getStr() + 1;
  EXPECT_EQ(text(w), "bc");
  w = w;
  EXPECT_EQ(text(w), "bc");
}

TEST(LiteString, Concatenation) {
  LiteString s;
  s += 'a';
  // A null character, a null pointer and an empty text add nothing, so the length stays 1.
  s += '\0';
  s += static_cast<const char*>(nullptr);
  s += "";
  EXPECT_EQ(text(s), "a");
  // The plus operator builds a new string; s itself is checked to be unchanged below.
  LiteString t = s + "b" + LiteString("c");
  EXPECT_EQ(text(t), "abc");
  EXPECT_EQ(text(s), "a");
  EXPECT_EQ(text(LiteString::copy("ab", 3)), "ababab");
  EXPECT_EQ(text(LiteString::copy("", 3)), "");
  EXPECT_EQ(text(LiteString::copy(nullptr, 3)), "");
}

TEST(LiteString, SizesBeyondFourGigabytesRaiseMemoryException) {
  // Two characters times 0x80000001 is 0x100000002, which would wrap to 2 in 32 bits. The size
  // must be checked before allocating, or the copies would run past a tiny buffer.
  EXPECT_THROW(LiteString::copy("ab", 0x80000001u), UpqMemoryException);
  LiteString s("abc");
  // Padding up to the largest 32-bit position plus one more character exceeds the range. The
  // exception must come before the string is touched, as the next check shows.
  EXPECT_THROW(s.insert("x", 0xFFFFFFFFu), UpqMemoryException);
  EXPECT_EQ(text(s), "abc");
}

TEST(LiteString, ValueReadsWithoutWriting) {
  LiteString s("a123");
  const char* before = s.getStr();
  // Position 2 with length 2 covers the digits 12, although another digit follows directly. The
  // limit must be kept without putting a temporary terminator into the text. A length of -1 reads
  // to the end.
  EXPECT_EQ(s.value(2, 2), 12);
  EXPECT_EQ(s.value(2, -1), 123);
  // A position outside the text, or a length of 0, gives 0.
  EXPECT_EQ(s.value(0, 3), 0);
  EXPECT_EQ(s.value(5, 3), 0);
  EXPECT_EQ(s.value(2, 0), 0);
  EXPECT_EQ(LiteString(" -42x").value(), -42);
  // A number too large for long is clamped to the largest one instead of wrapping.
  EXPECT_EQ(LiteString("99999999999999999999999").value(), LONG_MAX);
  const LiteString constant("7 8");
  EXPECT_EQ(constant.value(3), 8);
  EXPECT_EQ(s.getStr(), before);
  EXPECT_EQ(text(s), "a123");
}

TEST(LiteString, SetValue) {
  LiteString s("ab");
  // The arguments are number, position, width, pad character and base. Position 3 is just behind
  // ab, so the padded number is appended.
  EXPECT_EQ(text(s.setValue(42, 3, 5, '0', 10)), "ab00042");
  LiteString t("xyz");
  // Position 0 replaces the whole text, while -1 in the next case appends to it. A width of -1
  // takes as many digits as the number needs.
  EXPECT_EQ(text(t.setValue(42, 0, 5, '0', 10)), "00042");
  LiteString u("v=");
  EXPECT_EQ(text(u.setValue(255, -1, -1, ' ', 16)), "v=ff");
  LiteString v("ab");
  EXPECT_EQ(text(v.setValue(7, 5)), "ab  7") << "a gap is filled with blanks";
  LiteString w("abcdef");
  // Three digits of 12345 fit, so 123 overwrites positions 2 to 4 and ef stays.
  EXPECT_EQ(text(w.setValue(12345, 2, 3)), "a123ef") << "too narrow keeps the first digits";
  LiteString x("abc");
  EXPECT_EQ(text(x.setValue(9, 1, 0)), "abc");
  LiteString y;
  EXPECT_EQ(text(y.setValue(-15)), "-15");
  // In base 16 a negative number is shown as its unsigned 64-bit pattern, so -1 gives sixteen
  // digits f without a sign.
  EXPECT_EQ(text(y.setValue(-1, 0, -1, ' ', 16)), "ffffffffffffffff");
  EXPECT_EQ(text(y.setValue(5, 0, -1, ' ', 2)), "101");
}

TEST(LiteString, Checksum) {
  // Bytes pair up low byte first, and an odd last byte stands alone: 0x6261 + 0x0063 = 0x62C4,
  // whose complement 0x9D3B is 40251. An empty string sums to 0, so its complement is 0xFFFF.
  EXPECT_EQ(LiteString("abc").cksum(), 40251);
  EXPECT_EQ(LiteString().cksum(), 0xFFFF);
  // Carries fold back in: 0xFFFF + 0x0001 sums to 0x10000, folds to 1, complements to 0xFFFE.
  EXPECT_EQ(LiteString("\xff\xff\x01").cksum(), 0xFFFE);
}

TEST(LiteString, LineFromReadsIntoTheReservedBuffer) {
  std::istringstream in("0123456789\nnext\n");
  // The reserved eight bytes limit the read to seven characters and a terminator; lineFrom does
  // not grow the buffer for a longer line.
  LiteString line("", 8);
  line.lineFrom(in);
  EXPECT_EQ(text(line), "0123456");
  std::istringstream in2("ab;cd");
  LiteString field("", 8);
  // The delimiter is taken from the stream but not stored, so the next call starts at cd. The end
  // of the stream ends a field as well.
  field.lineFrom(in2, ';');
  EXPECT_EQ(text(field), "ab");
  field.lineFrom(in2, ';');
  EXPECT_EQ(text(field), "cd");
  LiteString none;
  std::istringstream in3("xyz\n");
  // Without a buffer there is no room to read into, so the string stays empty and still owns
  // nothing.
  none.lineFrom(in3);
  EXPECT_EQ(text(none), "");
  EXPECT_EQ(none.bufLength(), 0u);
}

TEST(LiteString, StreamsOut) {
  std::ostringstream out;
  out << LiteString("hi") << LiteString();
  EXPECT_EQ(out.str(), "hi");
}

}  // namespace
