// Windows-1252 back and forth: every byte survives the round trip, and text that the code page
// cannot hold, or that is not UTF-8, is refused rather than written wrong.
#include <gtest/gtest.h>

#include <string>

#include "TextDecoding.h"

namespace jv {
namespace {

using namespace std::string_literals;

TEST(Windows1252Test, EveryByteComesBackFromItsText) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, char(byte));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(one)), one) << byte;
  }
}

TEST(Windows1252Test, TextItCannotHoldIsRefused) {
  const struct {
    std::string utf8;
    std::optional<std::string> bytes;
  } cases[] = {
      {"déc, août, €, œ, …", "d\xE9\x63, ao\xFBt, \x80, \x9C, \x85"s},
      {"", ""s},
      {"\xC4\x80", std::nullopt},          // U+0100: no byte for it
      {"\xE2\x82\xAD", std::nullopt},      // U+20AD
      {"\xF0\x9F\x98\x80", std::nullopt},  // outside the basic plane
      {"\xC3", std::nullopt},              // cut short
      {"\xC3\x28", std::nullopt},          // a lead without its continuation
      {"\xC1\xA9", std::nullopt},          // an overlong 'i'
      {"\xE0\x81\xA9", std::nullopt},      // overlong again
      {"\xED\xA0\x80", std::nullopt},      // a surrogate
      {"\xA9", std::nullopt},              // a continuation alone
      {"\xF5\x80\x80\x80", std::nullopt},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(encodeWindows1252(c.utf8), c.bytes);
  }
}

}  // namespace
}  // namespace jv
