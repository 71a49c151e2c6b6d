#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterReferences.h"

namespace {

TEST(CharacterReferencesTest, DecodesAsAnAttributeValueIsDecoded) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a&amp;b", "a&b"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"&colon;&Tab;&NewLine;&sol;&lpar;&rpar;", ":\t\n/()"},
      {"&#106;&#x6A;&#X6a;&#0000106", "jjjj"},
      {"&#233;&#x20AC;&#x1F600;", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      // Code points a browser replaces.
      {"&#0;&#xD800;&#x110000;&#99999999999;", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"&#128;&#x9F;", "\xe2\x82\xac\xc5\xb8"},
      // Bare legacy names count unless a letter, digit or '=' follows.
      {"&amp &lt1 &ltx &gt= &quot.", "& &lt1 &ltx &gt= \"."},
      {"?a=1&ampb=2", "?a=1&ampb=2"},
      // Names without ';' that are not legacy, unknown names and non-ASCII ones stay.
      {"&colon &unknown; &eacute; &#; &#x; & &", "&colon &unknown; &eacute; &#; &#x; & &"},
      {"&", "&"},
      {"&#", "&#"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecodeCharacterReferences(in), out) << in;
}

}  // namespace
