// The filter's behaviour under its switches and with a tag-handler table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HtmlTagFilter.h"
#include "IntStack.h"
#include "OutputBuf.h"
#include "SiteSettings.h"
#include "StringInputBuf.h"
#include "StringOutputBuf.h"
#include "TagHandler.h"

namespace {

const SiteSettings kOpen;
const SiteSettings kScripts = SiteSettings::FromBits(1);
const SiteSettings kJava = SiteSettings::FromBits(2);

struct Case {
  const char* input;
  const char* output;
};

void ExpectFiltered(const std::vector<Case>& cases, const SiteSettings& settings) {
  for (const Case& c : cases) {
    EXPECT_EQ(FilterPage(c.input, settings), c.output) << settings.name() << ": " << c.input;
  }
}

TEST(HtmlTagFilterTest, BlockedScriptsLoseEveryEventAttributeAndKeepTheRestAsWritten) {
  ExpectFiltered(
      {
          {"<a href='x' onclick=\"f()\" title=t onMouseOver='g()' data-x=\"1\">go</a>",
           "<a href='x' title=t data-x=\"1\">go</a>"},
          // Every name that starts with "on" is an event (or may become one).
          {"<img src=a.png onerror=alert(1) onload=x online=1 ONFOCUSIN=y>", "<img src=a.png>"},
          {"<body onpageshow=\"go()\" class=\"c\">", "<body class=\"c\">"},
          {"<a onclick=x>", "<a>"},
          {"<a onclick=\"x\"href=y>", "<a href=y>"},
          {"<svg/onload=alert(1)>", "<svg>"},
          {"<input onfocus=a autofocus/>", "<input autofocus />"},
          // An attribute merely named like a handler's value stays.
          {"<a title=onclick href=x>", "<a title=onclick href=x>"},
      },
      kScripts);
}

TEST(HtmlTagFilterTest, BlockedScriptsLoseScriptElementsWithTheirContents) {
  ExpectFiltered(
      {
          {"a<script>alert(1)</script>b", "ab"},
          {"a<SCRIPT type=text/javascript>x</b>y</SCRIPT >b", "ab"},
          // A page cut off inside a removed script ends without any of it.
          {"a<script>alert(1)</scr", "a"},
          {"a<script>alert(1)</script", "a"},
          {"a<script src=x.js", "a<script src=x.js"},
          {"<script src=x.js></script><p>", "<p>"},
          // A '<' before a removed script cannot open a tag with what follows it.
          {"<<script>x</script>img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)>"},
      },
      kScripts);
}

TEST(HtmlTagFilterTest, AllowedScriptsPassByteForByte) {
  for (const char* page : {
           "a<script>if (a < b && c > d) x('</b>');</script>b",
           "<script><!-- document.write('<script></script>') --></script>",
           "<SCRIPT>x</SCRIPT ><p onclick=\"f()\">t</p>",
           "a<script>alert(1)</scr",
           "<a href=\"javascript:go()\" onmouseover='x'>",
       }) {
    EXPECT_EQ(FilterPage(page, kOpen), page);
    EXPECT_EQ(FilterPage(page, kJava), page);
  }
}

TEST(HtmlTagFilterTest, BlockedJavaLosesAppletAndClassidObjectTagsButKeepsTheirFallback) {
  ExpectFiltered(
      {
          {"<applet code=A><param name=p value=v>text <b>bold</b></applet>after",
           "text <b>bold</b>after"},
          {"<p><applet code=A><p>X</p></applet>", "<p><p>X</p>"},
          // Nested applets are counted: the inner end tag does not end the outer one.
          {"<applet><applet>a</applet><param b><b>b</b></applet><i>c</i><param d>",
           "a<b>b</b><i>c</i><param d>"},
          // What an applet holds is filtered like the rest of the page.
          {"<applet><object classid=x><param a><b>d</b></object></applet>", "<b>d</b>"},
          {"<object data=x.swf><param name=a value=b></object>",
           "<object data=x.swf><param name=a value=b></object>"},
          {"<object classid=\"clsid:1\"><param name=a><b>t</b></object><param name=z>",
           "<b>t</b><param name=z>"},
          // Inside an ordinary object, a classid object goes alone.
          {"<object data=o><object classid=c><param a></object><param b></object>",
           "<object data=o><param b></object>"},
          {"</applet></object><b>x</b>", "</applet></object><b>x</b>"},
          {"<<object classid=x>applet code=e>", "&lt;applet code=e>"},
      },
      kJava);
}

TEST(HtmlTagFilterTest, TagsAreCollectedWhole) {
  std::string longValue(3000, 'v');
  std::string longTag = "<img alt=\"" + longValue + "\" onclick=x>";
  ExpectFiltered(
      {
          {"<a title=\"a>b\" onclick=x>t</a>", "<a title=\"a>b\">t</a>"},
          {"<a title='a>b' onclick=x>t</a>", "<a title='a>b'>t</a>"},
          {longTag.c_str(), ("<img alt=\"" + longValue + "\">").c_str()},
          // An unfinished tag at the end of the page is written as collected.
          {"text<a href=\"x", "text<a href=\"x"},
          {"text<", "text<"},
          {"text</", "text</"},
      },
      kScripts);
}

TEST(HtmlTagFilterTest, ATagLongerThanTheLimitIsDropped) {
  std::string page =
      "a<img alt=\"" + std::string(HtmlTagFilter::kMaxTagLength, 'x') + "\"><b>b</b>";
  EXPECT_EQ(FilterPage(page, kOpen), "a<b>b</b>");
}

TEST(HtmlTagFilterTest, CommentsAndDeclarationsPassUnchanged) {
  for (const SiteSettings& settings : {kOpen, kScripts, kJava}) {
    ExpectFiltered(
        {
            {"<!-- <script>x</script> <a onclick=y> -->t",
             "<!-- <script>x</script> <a onclick=y> -->t"},
            {"<!DOCTYPE html><html>", "<!DOCTYPE html><html>"},
            {"<!-- <applet> -->", "<!-- <applet> -->"},
        },
        settings);
  }
}

// Handlers that record what they get.
struct Recorder {
  std::vector<std::string> tags;
};

bool Keep(OutputBuf&, const char* tag, void* context) {
  static_cast<Recorder*>(context)->tags.push_back(tag);
  return true;
}

bool Replace(OutputBuf& output, const char* tag, void* context) {
  static_cast<Recorder*>(context)->tags.push_back(tag);
  output.putString("[replaced]");
  return false;
}

std::string FilterWith(const TagHandler* table, Recorder& recorder, std::string_view page,
                       bool stripEvents) {
  HtmlTagFilter filter;
  filter.setStripEvents(stripEvents);
  filter.setTagHandlers(table, &recorder);
  StringInputBuf input(page);
  StringOutputBuf output;
  filter.filter(input, output);
  return output.text();
}

TEST(HtmlTagFilterTest, HandlersGetTheTagsOfTheirName) {
  const TagHandler table[] = {
      {"a", Keep}, {"/a", Replace}, {"A", Replace}, {"img", Replace}, {nullptr, nullptr}};
  Recorder recorder;
  std::string out = FilterWith(
      table, recorder,
      "<A HREF=x>t</a><a/href=y><abbr>u</abbr><img src=i.png onerror=z><!-- <a href=c> -->", true);
  EXPECT_EQ(out, "<A HREF=x>t[replaced]<a/href=y><abbr>u</abbr>[replaced]<!-- <a href=c> -->");
  // The first matching row serves; handlers see the tag without its event attributes; the
  // tags inside the comment reach nobody.
  EXPECT_EQ(recorder.tags,
            (std::vector<std::string>{"<A HREF=x>", "</a>", "<a/href=y>", "<img src=i.png>"}));
}

TEST(HtmlTagFilterTest, HandlersNeverSeeWhatScriptsAndTextElementsContain) {
  const TagHandler table[] = {
      {"a", Keep}, {"textarea", Keep}, {"/textarea", Keep}, {nullptr, nullptr}};
  for (bool strip : {false, true}) {
    Recorder recorder;
    FilterWith(table, recorder,
               "<script>w('<a href=s>')</script><textarea><a href=t></textarea><a href=u>", strip);
    EXPECT_EQ(recorder.tags, (std::vector<std::string>{"<textarea>", "</textarea>", "<a href=u>"}))
        << strip;
  }
}

TEST(HtmlTagFilterTest, EmitTagWritesOneTagAsTheFilterDoes) {
  const TagHandler table[] = {{"b", Replace}, {nullptr, nullptr}};
  Recorder recorder;
  HtmlTagFilter filter;
  StringOutputBuf output;
  filter.emitTag(output, "<i onclick=x>");
  filter.setStripEvents(true);
  filter.emitTag(output, "<i onclick=x>");
  filter.setTagHandlers(table, &recorder);
  filter.emitTag(output, "<b onclick=x>");
  EXPECT_EQ(output.text(), "<i onclick=x><i>[replaced]");
  EXPECT_EQ(recorder.tags, std::vector<std::string>{"<b>"});
}

TEST(IntStackTest, EmptyStackGivesMinusOne) {
  IntStack stack;
  EXPECT_EQ(stack.top(), -1);
  EXPECT_EQ(stack.pop(), -1);
  stack.push(3);
  stack.push(5);
  EXPECT_EQ(stack.top(), 5);
  EXPECT_EQ(stack.pop(), 5);
  stack.push(7);
  EXPECT_EQ(stack.clear(), 2);
  EXPECT_EQ(stack.top(), -1);
}

SiteSettings Xml(SiteSettings settings) {
  settings.xml = true;
  return settings;
}

TEST(HtmlTagFilterTest, XmlDocumentsAreFilteredByLocalNames) {
  ExpectFiltered(
      {
          {"<svg:script xmlns:svg=\"http://www.w3.org/2000/svg\">alert(1)</svg:script><p>t</p>",
           "<p>t</p>"},
          // The element goes up to its own end tag; a CDATA section hides nothing.
          {"<h:script><![CDATA[ </h:script> ]]><h:script>x</h:script>y</h:script>z", "z"},
          {"<SCRIPT>a</SCRIPT><x:script href=\"a.js\"/>ok", "ok"},
          {"<svg x:onload=\"alert(1)\" onload=\"a\" id=\"s\"/>", "<svg id=\"s\" />"},
          {"<h:a xlink:href=\"javascript:alert(1)\">a</h:a>", "<h:a>a</h:a>"},
          // No element has text contents: a title's script is an element.
          {"<title><script>alert(1)</script>t</title>", "<title>t</title>"},
          {"<style>p{}</style><textarea><b>x</b></textarea>",
           "<style>p{}</style><textarea><b>x</b></textarea>"},
          {"<p><![CDATA[a > b <script>]]></p>", "<p><![CDATA[a > b <script>]]></p>"},
          // A style sheet instruction could run an XSLT program that writes scripts.
          {"<?xml version=\"1.0\"?><?xml-stylesheet href=\"x.xsl\" type=\"text/xsl\"?><r/>",
           "<?xml version=\"1.0\"?><r/>"},
          // Entities of an internal subset could bring in markup the filter never reads.
          {"<!DOCTYPE svg [<!ENTITY e \"<script>alert(1)</script>\"> <!-- ] -->]><svg>&e;</svg>",
           "<!DOCTYPE svg >]><svg>&e;</svg>"},
          {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x[y].dtd\"><p>",
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x[y].dtd\"><p>"},
      },
      Xml(kScripts));
  // Allowed scripts are markup like the rest.
  ExpectFiltered(
      {{"<x:script>if (a) f()</x:script>", "<x:script>if (a) f()</x:script>"},
       {"<?xml-stylesheet href=\"x.xsl\"?><r/>", "<?xml-stylesheet href=\"x.xsl\"?><r/>"}},
      Xml(kOpen));
}

TEST(HtmlTagFilterTest, AnimationsThatWouldSetAScriptLinkGo) {
  ExpectFiltered(
      {
          {"<svg><a><animate attributeName=\"href\" values=\"x;javascript:alert(1)\"/>t</a></svg>",
           "<svg><a>t</a></svg>"},
          {"<set attributeName=\"xlink:href\" to=\"&#106;avascript:alert(1)\">", ""},
          {"<animateMotion attributename=HREF by=\" ; JavaScript:x\">", ""},
          // Other targets and harmless values stay.
          {"<animate attributeName=\"href\" values=\"a.html;b.html\"/>",
           "<animate attributeName=\"href\" values=\"a.html;b.html\"/>"},
          {"<animate attributeName=\"x\" values=\"0;javascript:1\">",
           "<animate attributeName=\"x\" values=\"0;javascript:1\">"},
      },
      kScripts);
  ExpectFiltered({{"<x:set attributeName=\"href\" to=\"javascript:a\"/>", ""}}, Xml(kScripts));
}

}  // namespace
