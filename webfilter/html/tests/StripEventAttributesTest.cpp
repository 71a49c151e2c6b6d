/*
 * Checks which attributes are taken out of a tag because they can run script, and that the
 * remaining ones keep their spelling. A tag with nothing to remove must give no result at all, not
 * an equal copy, and the one loop checks both outcomes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StripEventAttributes.h"

namespace {

struct Case {
  const char* tag;
  const char* stripped;  // null: nothing to remove
};

TEST(StripEventAttributesTest, RemovesWhatCanRunScriptAndKeepsTheRestAsWritten) {
  // A slash after an unquoted value belongs to that value and goes with it, so `<svg/onload=x/>`
  // loses its ending slash, while the one after a quoted value stays. In `<a b= onclick=x>` the
  // text `onclick=x` is the value of `b`, so nothing is removed.
  const std::vector<Case> cases = {
      {"<a href=x>", nullptr},
      {"<a href=\"http://example.org/?a=1&amp;b=2\">", nullptr},
      {"<a onclick=x>", "<a>"},
      {"<a href='x' onclick=\"f()\" title=t>", "<a href='x' title=t>"},
      {"<a OnMouseOver=x\thref=y>", "<a href=y>"},
      {"<a href=y onclick>", "<a href=y>"},
      {"<a href=\"y\"onclick=\"z\"title=t>", "<a href=\"y\" title=t>"},
      {"<svg/onload=x>", "<svg>"},
      {"<svg/onload=x/>", "<svg>"},
      {"<x/onclick=\"a\"/>", "<x />"},
      {"<br onclick=a/>", "<br>"},
      {"<a href=x onclick=y />", "<a href=x />"},
      {"<a href=javascript:alert(1)>", "<a>"},
      {"<a href=\" &#x0A;JaVaScRiPt&colon;alert(1)\">", "<a>"},
      {"<a href=\"jav&#x09;ascript:alert(1)\">", "<a>"},
      {"<a href=\"&#106;avascript:alert(1)\">", "<a>"},
      {"<form action=\"vbscript:x\">", "<form>"},
      {"<button formaction=jscript:y>", "<button>"},
      {"<iframe src=\"data:text/html,<script>alert(1)</script>\">", "<iframe>"},
      {"<iframe srcdoc=\"&lt;script&gt;alert(1)&lt;/script&gt;\">", "<iframe>"},
      {"<object data=\"data:image/svg+xml;base64,PHN2Zz4=\">", "<object>"},
      // Pictures of every type cannot run script.
      {"<img src=\"data:image/svg+xml,<svg/>\">", nullptr},
      {"<img src=\"data:image/png;base64,iVBO\">", nullptr},
      {"<a href=\"data:text/plain,hello\">", nullptr},
      // What stood around a removed attribute does not run together: an unquoted value does
      // not take in the next attribute, a valueless one not the next name starting with '='.
      {"<a b=c onx/d=\"e><img src=x onerror=alert(1)>\">",
       "<a b=c d=\"e><img src=x onerror=alert(1)>\">"},
      {"<a href onclick=x =\"javascript:alert(1)\">", "<a href=\"\" =\"javascript:alert(1)\">"},
      {"<a b= onclick=x>", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> stripped = StripEventAttributes(c.tag);
    if (c.stripped) {
      // The substitute text makes a missing result fail as a readable mismatch instead of reading
      // an empty optional.
      EXPECT_EQ(stripped.value_or("(unchanged)"), c.stripped) << c.tag;
    } else {
      // The message is built only when the check fails, which means there is a value to read.
      EXPECT_FALSE(stripped) << c.tag << " -> " << *stripped;
    }
  }
}

}  // namespace
