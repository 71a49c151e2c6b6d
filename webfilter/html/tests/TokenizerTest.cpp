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

TEST(TokenizerTest, TextElementsRunToTheirEndTagAndPassAsWritten) {
  ExpectFiltered({
      {"<textarea><!--</textarea><img src=x onerror=a>-->",
       "<textarea><!--</textarea><img src=x>-->"},
      {"<title><img onerror=a></title>", "<title><img onerror=a></title>"},
      {"<style>a>b{c:d}</style><b onclick=x>", "<style>a>b{c:d}</style><b>"},
      {"<style><!-- p{color:red} --></style>", "<style><!-- p{color:red} --></style>"},
      {"<STYLE>x</Style >y", "<STYLE>x</Style >y"},
      {"<style>x</styles><b onclick=a></style>", "<style>x</styles><b onclick=a></style>"},
      {"<xmp>a<b</xmp><b onclick=a>", "<xmp>a<b</xmp><b>"},
      {"<iframe src=x><img src=y onerror=a></iframe>",
       "<iframe src=x><img src=y onerror=a></iframe>"},
      {"<noscript><p title=\"</noscript><img src=x onerror=a>\">",
       "<noscript><p title=\"</noscript><img src=x>\">"},
      {"<noembed><!-- --></noembed>", "<noembed><!-- --></noembed>"},
      {"<noframes><?x></noframes>", "<noframes><?x></noframes>"},
      // The end tag is a tag: its attributes and quotes count.
      {"<style></style x=\"></style><img onerror=a>\"><b onclick=y>",
       "<style></style x=\"></style><img onerror=a>\"><b>"},
      {"a < b <title>1 < 2</title>", "a &lt; b <title>1 < 2</title>"},
      // plaintext has no end.
      {"<plaintext><b onclick=a></plaintext>", "<plaintext><b onclick=a></plaintext>"},
      // Once an SVG or MathML element is closed, HTML is read again.
      {"<svg><title>t</title></svg><style>a<b</style>",
       "<svg><title>t</title></svg><style>a<b</style>"},
      {"<math><mi>x</mi></math><xmp><i onclick=a></xmp>",
       "<math><mi>x</mi></math><xmp><i onclick=a></xmp>"},
  });
}

TEST(TokenizerTest, InSvgAndMathMlTextElementsHoldMarkup) {
  ExpectFiltered({
      {"<svg><style><![CDATA[ text{fill:red} ]]></style></svg>",
       "<svg><style><![CDATA[ text{fill:red} ]]></style></svg>"},
      {"<svg><title><a onclick=x>t</a></title></svg>", "<svg><title><a>t</a></title></svg>"},
      {"<svg><style>p{}<x onclick=\"y\"/></style></svg>", "<svg><style>p{}<x /></style></svg>"},
      // A breakout tag ends the drawing: it is read as HTML, and so is what follows.
      {"<math><style><img src=x onerror=alert(1)></style></math>",
       "<math><style><img src=x></style></math>"},
      {"<svg><style/><img src=x onerror=alert(1)>", "<svg><style/><img src=x>"},
      {"<svg><p><style>a<b</style>", "<svg><p><style>a<b</style>"},
      {"<svg><font color=red><xmp>a<b</xmp>", "<svg><font color=red><xmp>a<b</xmp>"},
      {"<svg><font><xmp>a<b onclick=x></xmp>", "<svg><font><xmp>a<b></xmp>"},
      // Integration points hold HTML.
      {"<math><mi><style>a<b</style></mi></math>", "<math><mi><style>a<b</style></mi></math>"},
      {"<math><mi><mglyph><style><i onclick=x></style>", "<math><mi><mglyph><style><i></style>"},
      {"<svg><foreignObject><style>a<b</style></foreignObject></svg>",
       "<svg><foreignObject><style>a<b</style></foreignObject></svg>"},
      {"<svg><desc><textarea><b onclick=x></textarea></desc></svg>",
       "<svg><desc><textarea><b onclick=x></textarea></desc></svg>"},
      {"<svg><foreignObject><div><p>a</p></div><xmp>a<b</xmp></foreignObject><title><i onclick=x>",
       "<svg><foreignObject><div><p>a</p></div><xmp>a<b</xmp></foreignObject><title><i>"},
      {"<math><annotation-xml encoding=\"TEXT/&#104;tml\"><style><p onclick=x></style>",
       "<math><annotation-xml encoding=\"TEXT/&#104;tml\"><style><p onclick=x></style>"},
      {"<math><annotation-xml><style><i onclick=x></style>",
       "<math><annotation-xml><style><i></style>"},
      {"<math><annotation-xml><svg><style><i onclick=x></style>",
       "<math><annotation-xml><svg><style><i></style>"},
  });
}

TEST(TokenizerTest, ScriptsInSvgAndMathMlGoWholeAsTheElementsTheBrowserBuilds) {
  ExpectFiltered({
      {"<svg><script>alert(1)</script><a onclick=x>t</a></svg>", "<svg><a>t</a></svg>"},
      {"<svg><script><a onclick=x>t</a></script>ok</svg>", "<svg>ok</svg>"},
      {"<svg><script><!--</script><img src=x onerror=a>--></script>ok", "<svg>ok"},
      {"<svg><script><script></script>x</script>ok", "<svg>ok"},
      {"<svg><script/>ok", "<svg>ok"},
      // What ends the drawing ends the script with it.
      {"<svg><script>x<p>y</p></script></svg>", "<svg><p>y</p></script></svg>"},
      {"<math><mtext><svg><script>x</svg>y</script>", "<math><mtext><svg></svg>y</script>"},
  });
}

// Where the tree builder's choice is not followed for sure (a select or frameset an old
// browser ignores text elements in, "</p>" in SVG, HTML an integration point holds misnested,
// formatting elements the builder may reopen inside one), the filter writes the contents so
// that every reading takes them as text.
TEST(TokenizerTest, TextElementsTheBrowserMayReadEitherWayBecomeTextForBoth) {
  ExpectFiltered({
      {"<svg></p><style><a id=\"</style><img src=1 onerror=alert(1)>\">",
       "<svg></p><style>&lt;a id=\"</style><img src=1>\">"},
      {"<select><style><img src=x onerror=a></style></select>",
       "<select><style>&lt;img src=x onerror=a></style></select>"},
      {"<select></select><style>a<b</style>", "<select></select><style>a<b</style>"},
      {"<frameset><style><p onclick=a></style><noframes>a<b</noframes>",
       "<frameset><style>&lt;p onclick=a></style><noframes>a<b</noframes>"},
      {"<p><b></p><svg><title>t</title><style><a id=\"</style><img src=x onerror=a>\">",
       "<p><b></p><svg><title>t</title><style>&lt;a id=\"</style><img src=x>\">"},
      {"<svg><desc><div></desc><style><a id=\"</style><img src=x onerror=a>\">",
       "<svg><desc><div></desc><style>&lt;a id=\"</style><img src=x>\">"},
      {"<table><tr><td><svg><foreignObject><td><style>a<b</style>",
       "<table><tr><td><svg><foreignObject><td><style>a&lt;b</style>"},
      {"<a href=x><svg></a><style>a<b</style>", "<a href=x><svg></a><style>a&lt;b</style>"},
      {"<div><svg></div><title><b onclick=x></title>",
       "<div><svg></div><title>&lt;b onclick=x></title>"},
      {"<select><svg><style><b onclick=x></style>", "<select><svg><style>&lt;b onclick=x></style>"},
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

TEST(TokenizerTest, CDataSectionsAreReadWhereTheBrowserReadsThem) {
  ExpectFiltered({
      {"<svg><![CDATA[a]]></svg>", "<svg><![CDATA[a]]></svg>"},
      // In SVG and MathML a section ends at "]]>", in HTML "<![CDATA[" opens a bogus comment
      // that ends at the first '>'.
      {"<svg><![CDATA[ > <p title=\"]]><img src=x onerror=alert(1)>\">",
       "<svg><![CDATA[ > <p title=\"]]><img src=x>\">"},
      {"<svg><![CDATA[ x ><img src=x onerror=a>]]>", "<svg><![CDATA[ x ><img src=x onerror=a>]]>"},
      {"<math><mi><![CDATA[<b onclick=a>]]></mi>", "<math><mi><![CDATA[<b onclick=a>]]></mi>"},
      {"<![CDATA[<![CDATA[<b onclick=a>", "<![CDATA[<![CDATA[<b onclick=a>"},
      {"<![CDATA[ x ]]><b onclick=a>", "<![CDATA[ x ]]><b>"},
      {"<svg><foreignObject><p><![CDATA[ x ><b onclick=a>]]>",
       "<svg><foreignObject><p><![CDATA[ x ><b>]]>"},
      {"<![CDATX><b onclick=a>", "<![CDATX><b>"},
      {"<![CDATA[ unfinished", "<![CDATA[ unfinished"},
      {"<svg><![CDATA[ unfinished <b onclick=a>", "<svg><![CDATA[ unfinished <b onclick=a>"},
      // Where the reading is not sure, a section the two would end in different places is
      // made text.
      {"<svg></p><![CDATA[ > <img src=x onerror=alert(1)>]]>",
       "<svg></p>&lt;![CDATA[ > <img src=x>]]>"},
      {"<svg></p><![CDATA[ a ]]><b onclick=a>", "<svg></p><![CDATA[ a ]]><b>"},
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
  for (const char* page :
       {"<textarea><!--</textarea><img src=x onerror=a>-->",
        "<math><style><img src=x onerror=alert(1)></style></math>",
        "<select><style><img src=x onerror=a></style></select>",
        "<svg><script>x<p>y</p></script></svg>", "<plaintext><b onclick=a></plaintext>",
        "<svg><![CDATA[ > <p title=\"]]><img src=x onerror=alert(1)>\">",
        "<!-- x --!><img src=x onerror=a>"}) {
    EXPECT_EQ(FilterPage(page, SiteSettings()), page);
  }
}

}  // namespace
