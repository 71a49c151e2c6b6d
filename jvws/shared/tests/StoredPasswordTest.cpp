/*
 * Checks the hex text coding and the password functions built around it. MakeStoredPassword turns
 * typed text into a string starting with "$", and CheckStoredPassword holds typed text against it.
 * ReadStoredPassword comes between the two for values read back: it converts the older hex form,
 * which CheckStoredPassword does not accept directly, and keeps a stored form unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoredPassword.h"

namespace jv {
namespace {

// Each byte takes two places padded with a blank, not a zero: "\n" is 0x0A and gives " a".
// Decoding drops a lone last digit, so "61626" gives "ab". Null counts as empty both ways.
TEST(HexTextTest, EncodesAndDecodesAsPrintfDoes) {
  EXPECT_EQ(EncodeHexText("abc"), "616263");
  EXPECT_EQ(EncodeHexText("\n"), " a");
  EXPECT_EQ(EncodeHexText("\xe9"), "e9");
  EXPECT_EQ(EncodeHexText(""), "");
  EXPECT_EQ(EncodeHexText(nullptr), "");

  EXPECT_EQ(DecodeHexText("616263"), "abc");
  EXPECT_EQ(DecodeHexText("61626"), "ab");
  EXPECT_EQ(DecodeHexText("zz6162"), "");
  EXPECT_EQ(DecodeHexText(" a"), "\n");
  EXPECT_EQ(DecodeHexText("6"), "");
  EXPECT_EQ(DecodeHexText(nullptr), "");
}

TEST(StoredPasswordTest, LetterCaseDoesNotMatterAndSaltsDiffer) {
  const std::string stored = MakeStoredPassword("Girafe42");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0], '$');
  EXPECT_EQ(stored.find("Girafe42"), std::string::npos);
  EXPECT_TRUE(CheckStoredPassword("gIRAFE42", stored.c_str()));
  EXPECT_FALSE(CheckStoredPassword("girafe43", stored.c_str()));
  EXPECT_FALSE(CheckStoredPassword("", stored.c_str()));
  // Two stored forms of one password differ, so they cannot be compared with each other.
  EXPECT_NE(MakeStoredPassword("Girafe42"), stored);
  // Folding goes beyond ASCII.
  EXPECT_TRUE(CheckStoredPassword("ÉTÉ", MakeStoredPassword("été").c_str()));
}

TEST(StoredPasswordTest, EmptyValueAcceptsOnlyEmptyText) {
  EXPECT_EQ(MakeStoredPassword(""), "");
  EXPECT_TRUE(CheckStoredPassword("", ""));
  EXPECT_TRUE(CheckStoredPassword(nullptr, nullptr));
  EXPECT_FALSE(CheckStoredPassword("x", ""));
}

TEST(StoredPasswordTest, OlderHexFormIsTurnedIntoTheStoredForm) {
  const std::string stored = ReadStoredPassword(EncodeHexText("Secret").c_str());
  ASSERT_EQ(stored[0], '$');
  EXPECT_TRUE(CheckStoredPassword("secret", stored.c_str()));
  // A stored value stays as it is.
  EXPECT_EQ(ReadStoredPassword(stored.c_str()), stored);
  EXPECT_EQ(ReadStoredPassword(""), "");
  // The earlier edition wrote Windows-1252: "é" was the byte E9.
  const std::string accented = ReadStoredPassword(EncodeHexText("b\xe9"
                                                                "b\xe9")
                                                      .c_str());
  // The literal above is in two pieces because a hex escape takes in every hex digit after it, and
  // "b" is one.
  EXPECT_TRUE(CheckStoredPassword("BÉBÉ", accented.c_str()));
  // A hex value is never taken as a stored one.
  EXPECT_FALSE(CheckStoredPassword("Secret", EncodeHexText("Secret").c_str()));
}

// A value that is no password's stored form is damage: it keeps every door shut, never
// becoming "no password".
TEST(StoredPasswordTest, ADamagedValueAcceptsNoText) {
  const std::string good = MakeStoredPassword("parent");
  const struct {
    std::string value;
    bool usable;
  } cases[] = {
      {"", true},     {good, true},          {EncodeHexText("parent"), true},
      {"zz", false},  {"0", false},          {"*", false},
      {"$y$", false}, {"$y$garbage", false}, {good.substr(0, good.size() / 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string stored = ReadStoredPassword(c.value.c_str());
    // Only an empty value may read as empty, since an empty stored form accepts empty text.
    EXPECT_EQ(stored.empty(), c.value.empty());
    EXPECT_EQ(IsUsableStoredPassword(stored), c.usable);
    if (!c.usable) {
      for (const char* typed : {"", "parent", "zz", "0", "*"}) {
        EXPECT_FALSE(CheckStoredPassword(typed, stored.c_str())) << typed;
      }
    }
  }
}

TEST(StoredPasswordTest, ANewPasswordIsItsStoredFormOrNothing) {
  // The result is an optional: empty text gives an empty string, not a missing value.
  EXPECT_EQ(StoredFormOfNewPassword(""), "");
  const std::optional<std::string> stored = StoredFormOfNewPassword("Girafe");
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(CheckStoredPassword("girafe", stored->c_str()));
}

}  // namespace
}  // namespace jv
