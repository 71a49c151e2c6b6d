/*
 * Checks how the text of a tag is cut into its name and attributes, and that the results point
 * into that text instead of holding copies. The first test turns each attribute into one line, so
 * that a whole tag is compared as a list of strings and a failure shows every part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SplitTagAttributes.h"

namespace {

struct Case {
  std::string tag;
  // The name without the slash of an end tag and in the case it was written in.
  std::string name;
  // Each attribute as "name=value|written", the written part being its whole text.
  std::vector<std::string> attributes;
};

// `start` and `end` are offsets into the tag, `end` being one past the last character. The written
// part therefore shows whether quotes and spaces around '=' were counted in, which the value alone
// does not.
std::string Describe(std::string_view tag, const TagAttribute& a) {
  return std::string(a.name) + "=" + std::string(a.value) + "|" +
         std::string(tag.substr(a.start, a.end - a.start));
}

TEST(SplitTagAttributesTest, SplitsAsABrowserReadsTheTag) {
  const std::vector<Case> cases = {
      {"<a>", "a", {}},
      {"<br/>", "br", {}},
      {"</a foo=\"b\">", "a", {"foo=b|foo=\"b\""}},
      {"<a href=x title='t t' alt=\"q>q\">",
       "a",
       {"href=x|href=x", "title=t t|title='t t'", "alt=q>q|alt=\"q>q\""}},
      {"<input disabled checked=\"\">", "input", {"disabled=|disabled", "checked=|checked=\"\""}},
      {"<a  href = \"x\"  id = y >", "a", {"href=x|href = \"x\"", "id=y|id = y"}},
      {"<img/src=x/onerror=y>", "img", {"src=x/onerror=y|src=x/onerror=y"}},
      {"<svg/onload=x/>", "svg", {"onload=x/|onload=x/"}},
      {"<a b=\"1\"c='2'd>", "a", {"b=1|b=\"1\"", "c=2|c='2'", "d=|d"}},
      {"<a x\"y=z>", "a", {"x\"y=z|x\"y=z"}},
      {"<a =x>", "a", {"=x=|=x"}},
      {"<a b =>", "a", {"b=|b ="}},
      {"<a b c>", "a", {"b=|b", "c=|c"}},
      {"<A\tHREF\n=\r'x'\f>", "A", {"HREF=x|HREF\n=\r'x'"}},
      // A tag cut off at the end of the text.
      {"<a href=\"x", "a", {"href=x|href=\"x"}},
      {"<a href", "a", {"href=|href"}},
      {"<a href ", "a", {"href=|href"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const TagAttribute& a : SplitTagAttributes(c.tag)) got.push_back(Describe(c.tag, a));
    EXPECT_EQ(got, c.attributes) << c.tag;
    EXPECT_EQ(TagNameOf(c.tag), c.name) << c.tag;
  }
}

TEST(SplitTagAttributesTest, LeavesTheTextAsItWas) {
  std::string tag = "<a href='x' title=y>";
  std::string copy = tag;
  std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(tag, copy);
  // The value starts at offset 9, just after the opening quote: `<a href='` takes up 0 to 8.
  EXPECT_EQ(attributes[0].value.data(), tag.data() + 9);
}

}  // namespace
