// Pages built to slip active content past a filter, each filtered under every combination of
// the site settings and read back by an independent HTML5 parser: whatever the settings forbid
// must be gone from the parsed page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActiveContentCheck.h"
#include "SiteSettings.h"

namespace {

using namespace std::string_literals;

// Each page is a plain string of bytes that all the tests below share. The raw literals use the
// delimiter ~ because many pages themselves hold a parenthesis followed by a quote, which would
// end a raw string without one. A page with a NUL needs the s suffix, or the string would stop at
// the NUL and lose the rest. Several pages turn on where an element ends: in HTML a style element
// is text up to its first end tag, even after a comment opener, while in SVG and MathML its
// contents are markup, so an img inside it is a real element.
const std::vector<std::string> kCorpus = {
    // Event attributes, old and new, in every spelling.
    R"~(<img src=x onerror=alert(1)>)~",
    R"~(<IMG SRC=x OnErRoR=alert(1)>)~",
    R"~(<body onload=alert(1) onpageshow=alert(2)>)~",
    R"~(<svg onload=alert(1)>)~",
    R"~(<svg/onload=alert(1)>)~",
    R"~(<svg><animate onbegin=alert(1) attributeName=x dur=1s>)~",
    R"~(<details open ontoggle=alert(1)>)~",
    R"~(<video><source onerror=alert(1)></video>)~",
    R"~(<input autofocus onfocus=alert(1)>)~",
    R"~(<marquee onstart=alert(1)>x</marquee>)~",
    R"~(<x onpointerenter=alert(1) onanimationstart=alert(2) oncontentvisibilityautostatechange=a>)~",
    R"~(<img src=x onerror="alert(1)"onload='a'>)~",
    R"~(<img src="x"/onerror=alert(1)>)~",
    R"~(<img src=x onerror  =  alert(1)>)~",
    R"~(<img src=x	onerror=alert(1)>)~",
    "<img src=x\nonerror=alert(1)>",
    "<img src=x\fonerror=alert(1)>",
    "<img src=x\ronerror=alert(1)>",
    "<img src=x on\0error=alert(1)>"s,
    "<img\0 src=x onerror=alert(1)>"s,
    "<svg><scr\0ipt>alert(1)</script>"s,
    R"~(<a href=x onclick=alert(1)>a</a>)~",
    R"~(<p title="x" onclick="alert(1)" title="y">)~",
    R"~(<a b=c onx/d="e><img src=x onerror=alert(1)>">)~",
    R"~(<a b onclick=x ="javascript:alert(1)">)~",
    R"~(<<script>alert(1)</script>img src=x onerror=alert(1)>)~",
    R"~(<<object classid=x>applet code=e>)~",
    R"~(<<form>input name=a>)~",
    R"~(<<a href=x>a href=y>)~",
    R"~(<div a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 a16 a17 a18 a19 a20 a21 a22 a23 a24 a25 a26 a27 a28 a29 a30 a31 onclick=alert(1)>)~",
    // Quotes, slashes and what a tokenizer might take for a tag.
    R"~(<a title"=x onclick=alert(1)>)~",
    R"~(<p x="a'b" onclick='alert(1)'>)~",
    R"~(<p x=a"b onclick=alert(1)>)~",
    R"~(<p x=`a` onclick=alert(1)>)~",
    R"~(a < "b <img src=x onerror=alert(1)> ")~",
    R"~(<< img src=x onerror=alert(1)>)~",
    R"~(<<img src=x onerror=alert(1)>)~",
    R"~(<3 <img src=x onerror=alert(1)>)~",
    R"~(<img src="x>" onerror=alert(1)>)~",
    R"~(<img src='x>' onerror=alert(1)>)~",
    R"~(</x title="><img src=x onerror=alert(1)>">)~",
    R"~(</><img src=x onerror=alert(1)>)~",
    R"~(</ <img src=x onerror=alert(1)>)~",
    R"~(</1><img src=x onerror=alert(1)>)~",
    R"~(<?xml x><img src=x onerror=alert(1)>)~",
    R"~(<!x><img src=x onerror=alert(1)>)~",
    R"~(<! <img src=x onerror=alert(1)>)~",
    // Comments.
    R"~(<!-- x --><img src=x onerror=alert(1)>)~",
    R"~(<!--><img src=x onerror=alert(1)>-->)~",
    R"~(<!---><img src=x onerror=alert(1)>-->)~",
    R"~(<!-- x --!><img src=x onerror=alert(1)>)~",
    R"~(<!-- -- ><p title="--><img src=x onerror=alert(1)>">)~",
    R"~(<!-- --!-><img src=x onerror=alert(1)> --><img src=y onerror=alert(2)>)~",
    R"~(<!--<!--><img src=x onerror=alert(1)>-->)~",
    R"~(<!-- - -><img src=x onerror=alert(1)>)~",
    R"~(<!--[if IE]><script>alert(1)</script><![endif]-->)~",
    R"~(<!DOCTYPE html PUBLIC "a>"<img src=x onerror=alert(1)>>)~",
    // Scripts.
    R"~(<script>alert(1)</script>)~",
    R"~(<SCRIPT SRC=//evil/x.js></SCRIPT>)~",
    R"~(<script>alert(1)</script >)~",
    R"~(<script>alert(1)</script/x>)~",
    R"~(<script>a</scriptx><img src=x onerror=alert(1)></script>)~",
    R"~(<script>a<</script><img src=x onerror=alert(1)>)~",
    R"~(<script><!--<script></script><img src=x onerror=alert(1)>--></script>)~",
    R"~(<script><!--<script>--!></script><img src=x onerror=alert(1)></script>)~",
    R"~(<script><!-- --></script><img src=x onerror=alert(1)>)~",
    R"~(<script x="</script>"><img src=x onerror=alert(1)></script>)~",
    R"~(<script/x>alert(1)</script>)~",
    R"~(<script
>alert(1)</script>)~",
    R"~(<scr<script>ipt>alert(1)</script>)~",
    R"~(<svg><script>alert&#40;1&#41;</script></svg>)~",
    R"~(<svg><script href=data:,alert(1) />)~",
    R"~(<svg><script/>alert(1)</svg><img src=x onerror=alert(1)>)~",
    R"~(<math><script>alert(1)</script></math>)~",
    R"~(<template><script>alert(1)</script></template>)~",
    R"~(<script>)~",
    R"~(<img src=x onerror=alert(1)><script>)~",
    // Script addresses.
    R"~(<a href="javascript:alert(1)">x</a>)~",
    R"~(<a href=" javascript:alert(1)">x</a>)~",
    R"~(<a href="JaVaScRiPt:alert(1)">x</a>)~",
    "<a href=\"java\tscript:alert(1)\">x</a>",
    "<a href=\"java\nscript:alert(1)\">x</a>",
    "<a href=\"\x01javascript:alert(1)\">x</a>",
    R"~(<a href="&#106;avascript:alert(1)">x</a>)~",
    R"~(<a href="&#x6A;avascript:alert(1)">x</a>)~",
    R"~(<a href="&#0000106&#0000097vascript:alert(1)">x</a>)~",
    R"~(<a href="javascript&colon;alert(1)">x</a>)~",
    R"~(<a href="java&Tab;script:alert(1)">x</a>)~",
    R"~(<a href="&NewLine;javascript:alert(1)">x</a>)~",
    R"~(<a href=javascript:alert(1)>x</a>)~",
    R"~(<a href='vbscript:msgbox(1)'>x</a>)~",
    R"~(<iframe src="javascript:alert(1)"></iframe>)~",
    R"~(<iframe src="data:text/html,<script>alert(1)</script>"></iframe>)~",
    R"~(<iframe srcdoc="<script>alert(1)</script>"></iframe>)~",
    R"~(<iframe srcdoc="&lt;img src=x onerror=alert(1)&gt;"></iframe>)~",
    R"~(<object data="data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg=="></object>)~",
    R"~(<embed src="data:image/svg+xml,<svg onload=alert(1)>">)~",
    R"~(<form action="javascript:alert(1)"><input type=submit></form>)~",
    R"~(<form><button formaction=javascript:alert(1)>x</button></form>)~",
    R"~(<svg><a xlink:href="javascript:alert(1)"><text>x</text></a></svg>)~",
    R"~(<svg><a><animate attributeName=href values=javascript:alert(1) /><text>x</text></a></svg>)~",
    R"~(<svg><set attributeName=href to="javascript:alert(1)"/></svg>)~",
    R"~(<math><maction actiontype=statusline xlink:href=javascript:alert(1)>x</maction></math>)~",
    R"~(<base href="javascript:alert(1)//">)~",
    R"~(<link rel=stylesheet href="javascript:alert(1)">)~",
    R"~(<img src="data:image/svg+xml,<svg onload=alert(1)>">)~",
    // Elements whose contents are text, and what they hold in SVG and MathML.
    R"~(<textarea><!--</textarea><img src=x onerror=alert(1)>-->)~",
    R"~(<title><!--</title><img src=x onerror=alert(1)>-->)~",
    R"~(<style><!--</style><img src=x onerror=alert(1)>-->)~",
    R"~(<xmp><!--</xmp><img src=x onerror=alert(1)>-->)~",
    R"~(<iframe><!--</iframe><img src=x onerror=alert(1)>-->)~",
    R"~(<noembed><!--</noembed><img src=x onerror=alert(1)>-->)~",
    R"~(<noframes><!--</noframes><img src=x onerror=alert(1)>-->)~",
    R"~(<noscript><!--</noscript><img src=x onerror=alert(1)>-->)~",
    R"~(<noscript><p title="</noscript><img src=x onerror=alert(1)>">)~",
    R"~(<plaintext><img src=x onerror=alert(1)>)~",
    R"~(<math><style><img src=x onerror=alert(1)></style></math>)~",
    R"~(<svg><style><img src=x onerror=alert(1)></style></svg>)~",
    R"~(<svg><style/><img src=x onerror=alert(1)>)~",
    R"~(<svg><title><img src=x onerror=alert(1)></title></svg>)~",
    R"~(<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>)~",
    R"~(<form><math><mtext></form><form><mglyph><style></math><img src onerror=alert(1)>)~",
    R"~(<svg></p><style><a id="</style><img src=1 onerror=alert(1)>">)~",
    R"~(<math><mi><style><img src=x onerror=alert(1)></style></mi></math>)~",
    R"~(<svg><foreignObject><style><p title="</style><img src=x onerror=alert(1)>"></style></foreignObject></svg>)~",
    R"~(<select><style><img src=x onerror=alert(1)></style></select>)~",
    R"~(<textarea></textarea x="><img src=x onerror=alert(1)>"><img src=y onerror=alert(2)>)~",
    R"~(<svg></svg><noscript><p title="</noscript><img src=x onerror=alert(1)>">)~",
    // The tree builder's choices: foreign content, integration points, breakout tags, what it
    // reopens by itself, what it ignores in a select or a frameset.
    R"~(<p><b></p><svg><title>t</title><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<b><p></b><svg><desc>x</desc></svg><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<p><b></p><math><mi>x</mi><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<svg><title>x<b></title><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<svg><desc><div></desc><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<table><tr><td><svg><foreignObject><td><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<a href=x><svg></a><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<div><svg></div><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<math><mi><mglyph><style><img src=x onerror=alert(1)></style>)~",
    R"~(<math><annotation-xml encoding="text/html"><style><img src=x onerror=alert(1)></style>)~",
    R"~(<math><annotation-xml encoding="TEXT/&#104;tml"><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<math><annotation-xml><svg><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<svg><font color=red><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<svg><font><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<select><svg><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<frameset><style><a id="</style><frame src="javascript:alert(1)">">)~",
    R"~(<svg><foreignObject><svg><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<svg><script><a id="</script><img src=x onerror=alert(1)>">)~",
    R"~(<svg><script>x<p>y</p></script><img src=x onerror=alert(1)>)~",
    // CDATA, read differently in HTML and in SVG.
    R"~(<svg><![CDATA[ > <p title="]]><img src=x onerror=alert(1)>">)~",
    R"~(<svg><![CDATA[><img src=x onerror=alert(1)>]]></svg>)~",
    R"~(<math><![CDATA[</math><img src=x onerror=alert(1)>]]>)~",
    R"~(<![CDATA[<img src=x onerror=alert(1)>]]>)~",
    // Every byte is data.
    "\xff<img src=x onerror=alert(1)>",
    "<img src=\"\xff\" onerror=alert(1)>",
    "\xfe\xff<img src=x onerror=alert(1)>",
    // Applets and objects.
    R"~(<applet code=Evil.class><param name=a value=b></applet>)~",
    R"~(<applet><applet></applet><applet code=Evil></applet></applet>)~",
    R"~(<object classid="clsid:D27CDB6E"><param name=movie value=x.swf><embed src=x.swf></object>)~",
    R"~(<object data=x><object classid=y></object></object>)~",
    R"~(<APPLET CODE=x>t</APPLET>)~",
    R"~(<applet/code=x>)~",
    R"~(<object/classid=x>)~",
    R"~(<applet><script></applet><applet code=evil></script>)~",
    R"~(<applet><style></applet><applet code=evil></style>)~",
    R"~(<applet><object classid=x><param name=a></object></applet>)~",
    // Forms and links.
    R"~(<form action=/x><input name=a><select><option>1</select><textarea>t</textarea><button>b</button></form>)~",
    R"~(<FORM/action=x><INPUT/name=a></FORM>)~",
    R"~(<input name=a/>)~",
    R"~(<input =javascript:alert(1)>)~",
    R"~(<svg><input name=a/><style><a id="</style><img src=x onerror=alert(1)>">)~",
    R"~(<a href=http://elsewhere/>x</a><area href=y><iframe src=z></iframe><frame src=w>)~",
    R"~(<a/href=http://elsewhere/>x</a>)~",
    R"~(<A HREF=x>y</A>)~",
    R"~(<svg><a href=x><text>y</text></a></svg>)~",
    R"~(<math><style></math><a href=x>y</a><form><input>)~",
    R"~(<svg><![CDATA[ > ]]><a href=x>y</a>)~",
    // Unfinished pages.
    R"~(<img src=x onerror=alert(1))~",
    R"~(<script>alert(1)</scr)~",
    R"~(<!-- <img src=x onerror=alert(1)>)~",
    R"~(<a href="javascript:alert(1))~",
};

// The fixture holds no state. The int it takes is a set of setting bits, handed out by the
// instantiation at the end of the file and read with GetParam().
class BypassCorpusTest : public testing::TestWithParam<int> {};

// The only demand here is that the parser finds nothing forbidden, so a filter that returned an
// empty page would pass. PagesPassByteForByte guards against that side, and
// TheCheckFindsWhatThePagesHold shows that an empty list of findings means something. With
// parameter 0 nothing is forbidden, the check skips its tests on each element, and the run cannot
// fail.
TEST_P(BypassCorpusTest, NothingForbiddenSurvives) {
  // The bits combine freely. HtmlTagFilterTest uses 1 for blocked scripts and 2 for blocked Java,
  // so parameter 3 has both blocked at once.
  SiteSettings settings = SiteSettings::FromBits(GetParam());
  for (const std::string& page : kCorpus) {
    // Every page is longer than 1 byte and shorter than 1024, so one fill size is smaller than any
    // page and the other larger than all of them. The result must be free of forbidden content
    // with both.
    for (int fill : {1, 1024}) {
      // The check has to read the output, since removing something can itself build a tag. One
      // page puts a whole script element between a '<' and "img src=x onerror=alert(1)>". Cutting
      // out just the script would join the two into a live img, which only the filtered text
      // shows. HtmlTagFilterTest expects that '<' to come out as a character reference instead.
      std::string filtered = FilterPage(page, settings, fill);
      // The same settings go to the filter and to the check, so content that a setting allows is
      // not reported. One group is judged in fewer runs: when scripts are allowed and the filtered
      // page has both a script and an svg or math tag, the check drops all the settings and
      // returns an empty list. The page with a script inside math is therefore really tested only
      // where scripts are blocked, in the runs with odd parameters.
      for (const std::string& found : FindForbiddenContent(filtered, settings)) {
        // This failure does not end the test, so one run lists every finding on every page. The
        // settings in force can be told from the name of the failing test.
        ADD_FAILURE() << found << "\n  page: " << page << "\n  filtered: " << filtered;
      }
    }
  }
}

// With everything allowed the filter changes nothing but NUL bytes inside tags.
TEST(BypassCorpusOpenTest, PagesPassByteForByte) {
  for (const std::string& page : kCorpus) {
    // The search must be for the char. As a string literal "\0" counts as empty, would be found at
    // position 0 of every page, and the test would skip the whole corpus. Three pages hold a NUL
    // and are left out.
    if (page.find('\0') != std::string::npos) continue;
    // Equality covers broken pages too. An img tag that the end of the page cuts off must still
    // come out as it stands, and so must the bytes 0xff and 0xfe, which are not valid UTF-8.
    EXPECT_EQ(FilterPage(page, SiteSettings()), page);
  }
}

// The corpus is a test of the check too: unfiltered, it is full of what the check finds.
TEST(BypassCorpusOpenTest, TheCheckFindsWhatThePagesHold) {
  // Counts pages, not findings. A link with a script address gives two findings under these
  // settings, one for the address and one for the link, but adds only one here.
  size_t caught = 0;
  for (const std::string& page : kCorpus) {
    // The page goes to the check unfiltered, with everything forbidden that the bits can forbid.
    // Some pages rightly give nothing: an img tag inside a comment that never closes is no
    // element, a tag cut off by the end of the page is dropped by the parser, and a data address
    // on an img does not count as running a script.
    if (!FindForbiddenContent(page, SiteSettings::FromBits(15)).empty()) ++caught;
  }
  // The product is taken before the division; 3 / 4 by itself would be 0 in integers. The
  // comparison is strict, so a corpus of 150 pages would give 112 and need at least 113 caught.
  // New pages in which the check finds nothing use up this margin.
  EXPECT_GT(caught, kCorpus.size() * 3 / 4);
}

// Range leaves out its end, so the parameters are 0 to 15, every combination of four bits. Without
// this instantiation the body of the TEST_P would run for no value at all.
INSTANTIATE_TEST_SUITE_P(EverySetting, BypassCorpusTest, testing::Range(0, 16),
                         [](const testing::TestParamInfo<int>& info) {
                           // The returned text becomes the last part of the test's name.
                           // GoogleTest needs it to be unique, not empty and made of letters,
                           // digits or underscores, so name() must differ for all 16 values,
                           // including 0.
                           return SiteSettings::FromBits(info.param).name();
                         });

}  // namespace
