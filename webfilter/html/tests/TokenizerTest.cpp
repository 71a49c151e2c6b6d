// The filter reads a page with an HTML5 browser's tokenizer rules: what a browser takes for a
// tag, the filter takes for a tag, and the other way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SiteSettings.h"

namespace {

using namespace std::string_literals;

const SiteSettings kScripts = SiteSettings::FromBits(1);

struct Case {
  std::string input;
  std::string output;
};

void ExpectFiltered(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(FilterPage(c.input, kScripts), c.output) << c.input;
    // Whatever the fill size, the result is the same.
    EXPECT_EQ(FilterPage(c.input, kScripts, 1), c.output) << c.input;
  }
}

TEST(TokenizerTest, ALessThanSignOpensATagOnlyBeforeALetterSlashBangOrQuestionMark) {
  ExpectFiltered({
      {"1 < 2 <img src=x onerror=a>", "1 &lt; 2 <img src=x>"},
      {"<<img onerror=a>", "&lt;<img>"},
      {"< img onerror=a>", "&lt; img onerror=a>"},
      {"<3 <b onclick=a>", "&lt;3 <b>"},
      {"a <= \"b <img src=x onerror=alert(1)> \"", "a &lt;= \"b <img src=x> \""},
      {"</>", "</>"},
      {"x</ <b onclick=a>", "x</ <b onclick=a>"},
  });
}

TEST(TokenizerTest, AttributesAreReadAsABrowserReadsThem) {
  std::string many = "<p";
  for (int i = 0; i < 40; ++i) many += " a" + std::to_string(i) + "=" + std::to_string(i);
  ExpectFiltered({
      // No limit on the number of attributes.
      {many + " onclick=x>", many + ">"},
      // '/' separates attributes, also right after the tag name.
      {"<img/src=x/onerror=alert(1)>", "<img/src=x/onerror=alert(1)>"},
      {"<img/src=\"x\"/onerror=alert(1)>", "<img src=\"x\">"},
      {"<svg/onload=alert(1)//>", "<svg>"},
      // A quote opens a value only right after '='.
      {"<a title\"=x onclick=a>", "<a title\"=x>"},
      {"<a b='c'onclick='d'>", "<a b='c'>"},
      {"<p x=\"a'b\" onclick=\"c\" y='d\"e'>", "<p x=\"a'b\" y='d\"e'>"},
      // White space in tags is the HTML set: a vertical tab is part of a name.
      {"<img\vsrc=x\vonerror=a>", "<img\vsrc=x\vonerror=a>"},
      {"<img\fsrc=x\fonerror=a\r>", "<img src=x>"},
      // A NUL inside a tag is dropped, outside it stays.
      {"<img src=x on\0error=a>\0"s, "<img src=x>\0"s},
      {"<scr\0ipt>alert(1)</script>t"s, "t"},
  });
}

TEST(TokenizerTest, CommentsEndWhereABrowserEndsThem) {
  ExpectFiltered({
      {"<!-- x --!><img src=x onerror=a>", "<!-- x --!><img src=x>"},
      {"<!--><img src=x onerror=a>", "<!--><img src=x>"},
      {"<!---><img src=x onerror=a>", "<!---><img src=x>"},
      {"<!-- a -- > <img onerror=a> -->", "<!-- a -- > <img onerror=a> -->"},
      {"<!-- a ---><b onclick=x>", "<!-- a ---><b>"},
      {"<!-- a --!-><b onclick=x>--><i onclick=y>", "<!-- a --!-><b onclick=x>--><i>"},
      {"<!-- <!-- --><b onclick=x>", "<!-- <!-- --><b>"},
      // Bogus comments run to the first '>'.
      {"<? x ><img src=x onerror=a>", "<? x ><img src=x>"},
      {"<!x><img src=x onerror=a>", "<!x><img src=x>"},
      {"<!DOCTYPE html PUBLIC \"a>b\"><i onclick=x>", "<!DOCTYPE html PUBLIC \"a>b\"><i>"},
      {"</1 x><b onclick=a>", "</1 x><b>"},
      {"<!-x><b onclick=a>", "<!-x><b>"},
  });
}

TEST(TokenizerTest, TextElementsRunToTheirEndTagAndTheirTagsStayText) {
  ExpectFiltered({
      {"<textarea><!--</textarea><img src=x onerror=a>-->",
       "<textarea>&lt;!--</textarea><img src=x>-->"},
      {"<title><img onerror=a></title>", "<title>&lt;img onerror=a></title>"},
      {"<style>a>b{c:d}</style><b onclick=x>", "<style>a>b{c:d}</style><b>"},
      {"<STYLE>x</Style >y", "<STYLE>x</Style >y"},
      {"<style>x</styles><b onclick=a></style>", "<style>x&lt;/styles>&lt;b onclick=a></style>"},
      {"<xmp><b onclick=a></xmp>", "<xmp>&lt;b onclick=a></xmp>"},
      {"<iframe src=x><img src=y onerror=a></iframe>",
       "<iframe src=x>&lt;img src=y onerror=a></iframe>"},
      {"<noscript><p title=\"</noscript><img src=x onerror=a>\">",
       "<noscript>&lt;p title=\"</noscript><img src=x>\">"},
      {"<noembed><!-- --></noembed>", "<noembed>&lt;!-- --></noembed>"},
      {"<noframes><?x></noframes>", "<noframes>&lt;?x></noframes>"},
      // The end tag is a tag: its attributes and quotes count.
      {"<style></style x=\"></style><img onerror=a>\"><b onclick=y>",
       "<style></style x=\"></style><img onerror=a>\"><b>"},
      // In SVG or MathML these elements hold markup; escaped, it stays text there too.
      {"<math><style><img src=x onerror=alert(1)></style></math>",
       "<math><style>&lt;img src=x onerror=alert(1)></style></math>"},
      {"<svg><style/><img src=x onerror=alert(1)>", "<svg><style/>&lt;img src=x onerror=alert(1)>"},
      {"a < b <title>1 < 2</title>", "a &lt; b <title>1 &lt; 2</title>"},
      // plaintext has no end.
      {"<plaintext><b onclick=a></plaintext>", "<plaintext>&lt;b onclick=a>&lt;/plaintext>"},
  });
}

TEST(TokenizerTest, ScriptsEndWhereABrowserEndsThem) {
  ExpectFiltered({
      {"<script>a</scriptx>b</script>c", "c"},
      {"<script>x<</script><b onclick=a>", "<b>"},
      {"<script>x</script/><b onclick=a>", "<b>"},
      {"<script>x</script foo=\"></script>\"><b onclick=a>", "<b>"},
      // Inside "<!--", a "<script" hides the next "</script".
      {"<script><!--<script></script><b onclick=a>--></script>c", "c"},
      {"<script><!--<script>--></script><b onclick=a>", "<b>"},
      {"<script><!-- x --></script><b onclick=a>", "<b>"},
      {"<script><!--<scripts></script><b onclick=a>", "<b>"},
      {"<script><!--<script></scripts></script>x</script>y", "y"},
  });
}

TEST(TokenizerTest, CDataSectionsThatBrowsersEndDifferentlyBecomeText) {
  ExpectFiltered({
      {"<svg><![CDATA[a]]></svg>", "<svg><![CDATA[a]]></svg>"},
      // In HTML the section ends at the first '>', in SVG at "]]>": read both ways, the
      // image below would be live in SVG, hidden in a value in HTML.
      {"<svg><![CDATA[ > <p title=\"]]><img src=x onerror=alert(1)>\">",
       "<svg>&lt;![CDATA[ > <p title=\"]]><img src=x onerror=alert(1)>\">"},
      {"<svg><![CDATA[ x ><img src=x onerror=a>]]>", "<svg>&lt;![CDATA[ x ><img src=x>]]>"},
      {"<![CDATA[<![CDATA[<b onclick=a>", "&lt;![CDATA[&lt;![CDATA[<b>"},
      {"<![CDATX><b onclick=a>", "<![CDATX><b>"},
      {"<![CDATA[ unfinished", "<![CDATA[ unfinished"},
  });
}

TEST(TokenizerTest, EveryByteValueIsData) {
  ExpectFiltered({
      {"a\xff"
       "b<img src=\"\xff\" onerror=x>\xff",
       "a\xff"
       "b<img src=\"\xff\">\xff"},
      {"\xfe\xff<p>", "\xfe\xff<p>"},
  });
}

TEST(TokenizerTest, WithNothingBlockedEveryCaseAboveStaysAsItIs) {
  for (const char* page : {"<textarea><!--</textarea><img src=x onerror=a>-->",
                           "<math><style><img src=x onerror=alert(1)></style></math>",
                           "<plaintext><b onclick=a></plaintext>",
                           "<svg><![CDATA[ > <p title=\"]]><img src=x onerror=alert(1)>\">",
                           "<!-- x --!><img src=x onerror=a>"}) {
    EXPECT_EQ(FilterPage(page, SiteSettings()), page);
  }
}

}  // namespace
