/*
 * Checks how attribute values are judged as addresses, taking them as written in the page, with
 * character references and stray white space still in them. Each test runs one list that must
 * match and one that must not, and a failure prints the value.
 */
#include <gtest/gtest.h>

#include "ScriptUrl.h"

namespace {

TEST(ScriptUrlTest, ReadsTheValueAsABrowserDoes) {
  for (const char* value :
       {"javascript:x", "JAVASCRIPT:x", "  javascript:x", "\x01\x1f javascript:x", "java\tscript:x",
        "java\nscr\ript:x", "&#106;avascript:x", "&#x6a;avascript:x", "&#0000106avascript:x",
        "javascript&colon;x", "javascript&#58;x", "&Tab;javascript:x", "java&NewLine;script:x",
        "vbscript:msgbox", "VBS:x", "jscript:x"}) {
    EXPECT_TRUE(IsScriptUrl(value)) << value;
  }
  // Near misses: a space inside the scheme is not skipped as a tab or line break is, and `&colon`
  // without its semicolon stays text, though `&#0000106` above needs none.
  for (const char* value : {"http://x/javascript:y", "javascriptx:y", "javascript", "java script:x",
                            "&nbsp;javascript:x", "javascript&colon x", "\xc2\xa0javascript:x",
                            "/javascript:x", "livescript:x", "java&#x200b;script:x"}) {
    EXPECT_FALSE(IsScriptUrl(value)) << value;
  }
}

TEST(ScriptUrlTest, DocumentDataUrlsAreThoseOfHtmlXmlAndSvg) {
  for (const char* value :
       {"data:text/html,<script>x</script>", "DATA:TEXT/HTML;base64,PHA+", " data:text/html,x",
        "data: text/html ,x", "data:application/xhtml+xml,x", "data:image/svg+xml,x",
        "data:text/xml,x", "d&#97;ta:text/html,x", "data:text/ht&#x6d;l,x"}) {
    EXPECT_TRUE(IsDocumentDataUrl(value)) << value;
  }
  for (const char* value :
       {"data:,<script>x</script>", "data:text/plain,<html>", "data:image/png;base64,x",
        "data:;base64,PGh0bWw+", "http://x/data:text/html", "text/html"}) {
    EXPECT_FALSE(IsDocumentDataUrl(value)) << value;
  }
}

}  // namespace
