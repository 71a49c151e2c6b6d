// What reaches a child through jvproxy when an origin answers oddly: every answer a browser
// shows is decided like a page of the type the browser takes it for; a document of a site the
// child may not visit never shows, whatever its type; the filter's own rewriting never changes
// how the author's bytes read; and what the filter lets through passes as the author wrote it.
#include <string>
#include <vector>

#include "FilterRoad.h"

namespace {

// A page whose scripts and handler show whether they survived, and whose text whether it came.
constexpr const char* kPage =
    "<html><body><p>Texte du site</p><script>alert(1)</script><p onclick=\"f()\">b</p>"
    "</body></html>";

bool shows(const std::string& answer, const std::string& text) {
  return FilterRoad::bodyOf(answer).find(text) != std::string::npos;
}

using FilterRoadTest = FilterRoad;

// A 3xx that browsers do not follow (no redirect status, or no usable Location) is shown, and
// so decided like any page.
TEST_F(FilterRoadTest, ThreeHundredsBrowsersShowAreDecidedAsPages) {
  struct Case {
    const char* status;
    const char* location;  // the Location line, if any
  } cases[] = {
      {"300 Multiple Choices", "Location: http://kid.example/b\r\n"},
      {"305 Use Proxy", "Location: http://kid.example/b\r\n"},
      {"306 Unused", "Location: http://kid.example/b\r\n"},
      {"399 Odd", "Location: http://kid.example/b\r\n"},
      {"302 Found", "Location:\r\n"},
      {"307 Temporary Redirect", "Location:  \t \r\n"},
      {"303 See Other", "Location: \r\nLocation:\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    std::string answer = std::string("HTTP/1.0 ") + c.status + "\r\nContent-Type: text/html\r\n" +
                         c.location + "\r\n" + kPage;
    origin_.answer("/three", answer);
    origin_.answer("/refused/three", answer);
    std::string kid = get("http://kid.example/three");
    EXPECT_TRUE(shows(kid, "Texte du site")) << kid;
    EXPECT_FALSE(shows(kid, "<script")) << kid;
    EXPECT_FALSE(shows(kid, "onclick")) << kid;
    EXPECT_NE(headOf(kid).find("Content-Security-Policy: script-src 'none'"), std::string::npos)
        << kid;
    std::string other = get("http://other.example/refused/three");
    EXPECT_TRUE(refused(other)) << other;
    EXPECT_FALSE(shows(other, "Texte du site")) << other;
  }
}

// The filter reads the type the browser takes: the last valid Content-Type value, or what the
// body shows where the head leaves the type open (leading white space skipped); it sends that
// one type only.
TEST_F(FilterRoadTest, TheTypeIsReadAsTheBrowserReadsIt) {
  const std::string blanks(70, ' ');
  struct Case {
    const char* name;
    std::string lines;  // Content-Type lines
    std::string lead;   // before the page
    const char* sent;   // the one type sent on
  } cases[] = {
      {"no type, blanks first", "", blanks, "text/html"},
      {"a picture, then a page", "Content-Type: image/png\r\nContent-Type: text/html\r\n", "",
       "text/html"},
      {"two values in one line", "Content-Type: image/png, text/html\r\n", "", "text/html"},
      {"unknown, blanks first", "Content-Type: unknown/unknown\r\n", blanks, "text/html"},
      {"*/* with a charset, lines first", "Content-Type: */*; charset=utf-8\r\n",
       std::string(64, '\n'), "text/html; charset=utf-8"},
      {"a page, then no valid value", "Content-Type: text/html\r\nContent-Type: bogus\r\n", "",
       "text/html"},
      {"a style sheet Chromium shows as a page", "Content-Type: text/xsl\r\n", blanks, "text/xsl"},
      {"no type, a tag Chromium takes for HTML", "", "<bogus>", "text/html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string answer = "HTTP/1.0 200 OK\r\n" + c.lines + "\r\n" + c.lead + kPage;
    origin_.answer("/typed", answer);
    std::string kid = get("http://kid.example/typed");
    EXPECT_TRUE(shows(kid, "Texte du site")) << kid;
    EXPECT_FALSE(shows(kid, "<script")) << kid;
    std::string head = headOf(kid);
    size_t type = head.find(std::string("\r\nContent-Type: ") + c.sent + "\r\n");
    EXPECT_NE(type, std::string::npos) << head;
    EXPECT_EQ(head.find("Content-Type:", type + 3), std::string::npos) << head;
    std::string other = get("http://other.example/typed");
    EXPECT_TRUE(refused(other)) << other;
    EXPECT_FALSE(shows(other, "Texte du site")) << other;
  }
}

// A document the browser is told the type of by the filter is not to be sniffed otherwise.
TEST_F(FilterRoadTest, DocumentsTypedByTheFilterAreNotSniffedAgain) {
  struct Case {
    std::string body;
    const char* type;
  } cases[] = {
      {"notes du site, sans balise", "text/plain"},
      {"<img src=x> pas une page", "text/plain"},
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "image/png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    origin_.answer("/untyped", "HTTP/1.0 200 OK\r\n\r\n" + c.body);
    std::string answer = get("http://kid.example/untyped");
    EXPECT_EQ(bodyOf(answer), c.body);
    EXPECT_NE(headOf(answer).find(std::string("\r\nContent-Type: ") + c.type + "\r\n"),
              std::string::npos)
        << answer;
    EXPECT_NE(headOf(answer).find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos)
        << answer;
  }
}

// Readable files of a refused site or folder never show when the child navigates to them; a
// picture of another site in an allowed page still does.
TEST_F(FilterRoadTest, DocumentsOfRefusedSitesAreRefusedWhateverTheirType) {
  origin_.answer("/forbidden/notes.txt",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNotes secretes\n");
  origin_.answer("/forbidden/data.json",
                 "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"secret\": 1}");
  origin_.answer("/allowed/..%2Fforbidden/notes.txt",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNotes secretes\n");
  origin_.answer("/notes.txt",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNotes secretes\n");
  origin_.answer("/status", "http/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nNotes secretes");
  const char* navigating[] = {
      "",
      "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n",
      "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: iframe\r\n",
      "Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: frame\r\n",
      "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: embed\r\n",
      "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: object\r\n",
  };
  const char* urls[] = {
      "http://mixed.example/forbidden/notes.txt",
      "http://mixed.example/forbidden/data.json",
      "http://mixed.example/allowed/..%2Fforbidden/notes.txt",
      "http://other.example/notes.txt",
      "http://nowhere.example/notes.txt",
      "http://other.example/status",
  };
  for (const char* url : urls) {
    for (const char* lines : navigating) {
      SCOPED_TRACE(std::string(url) + " with " + lines);
      std::string answer = get(url, lines);
      EXPECT_FALSE(shows(answer, "secret")) << answer;
      EXPECT_FALSE(shows(answer, "Notes")) << answer;
    }
  }
  // Files of the allowed folder show; parts of pages keep their rule: a picture of another site
  // passes.
  origin_.answer("/allowed/notes.txt",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNotes du site\n");
  EXPECT_EQ(bodyOf(get("http://mixed.example/allowed/notes.txt")), "Notes du site\n");
  origin_.answer("/pic.png", "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n\r\nPNGDATA");
  EXPECT_EQ(bodyOf(getPicture("http://other.example/pic.png")), "PNGDATA");
}

// The filter's own changes (a disabled field, an emptied frame, an inert link) keep the author's
// bytes around them reading as they did: a self-closing tag stays self-closing, and in SVG no
// HTML element is added that would end the drawing.
TEST_F(FilterRoadTest, WhatTheFilterWritesChangesNothingOfHowTheRestReads) {
  struct Case {
    const char* page;
    const char* written;
  } cases[] = {
      {"<svg><input name=\"a\"/><text>t</text></svg>",
       "<svg><input disabled=\"\" name=\"a\"/><text>t</text></svg>"},
      {"<svg><textarea name=\"a\"/><text>t</text></svg>",
       "<svg><textarea disabled=\"\" name=\"a\"/><text>t</text></svg>"},
      {"<svg><iframe src=\"http://other.example/\"/><text>t</text></svg>",
       "<svg><iframe src=\"\"/><text>t</text></svg>"},
      {"<svg><a href=\"http://other.example/\">lien</a><style>p{}</style></svg>",
       "<svg><a title=\"http://other.example/\">lien</a><style>p{}</style></svg>"},
      {"<p><input =javascript:x name=q></p>", "<p><input disabled=\"\" =javascript:x name=q></p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    origin_.answer("/form",
                   std::string("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n") + c.page);
    EXPECT_EQ(bodyOf(get("http://kid.example/form")), c.written);
  }
}

// What the browser reads as text (the contents of style, xmp, plaintext, noscript, noframes,
// noembed, iframe; a CDATA section in SVG or MathML; title and style in SVG, which hold markup
// there) passes as the author wrote it; an applet goes, its fallback stays.
TEST_F(FilterRoadTest, AllowedPagesPassAsWritten) {
  const char* pages[] = {
      "<style><!-- p{color:red} --></style><p>a</p>",
      "<xmp>a<b</xmp>",
      "<noscript><img src=\"x.png\"></noscript><noframes><b>c</b></noframes>",
      "<noembed><i>d</i></noembed><iframe><p>e</p></iframe>",
      "<svg><style><![CDATA[ text{fill:red} ]]></style><text>f</text></svg>",
      "<svg><![CDATA[ a > b ]]></svg>",
      "<svg><title>g<tspan>h</tspan></title></svg>",
      "<math><mi><style>a<b</style></mi><mtext><![CDATA[<i>]]></mtext></math>",
      "<plaintext><b>k</b></plaintext>",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    origin_.answer("/intact",
                   std::string("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n") + page);
    EXPECT_EQ(bodyOf(get("http://kid.example/intact")), page);
    EXPECT_EQ(bodyOf(get("http://open.example/intact")), page);
  }
  origin_.answer("/applet",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                 "<p><applet code=A><param name=p value=v><p>Repli</p></applet>");
  EXPECT_EQ(bodyOf(get("http://kid.example/applet")), "<p><p>Repli</p>");
}

// Held: what the filter already stopped stays stopped.
TEST_F(FilterRoadTest, HeldCasesStayHeld) {
  // A redirect passes; its target is decided when the browser follows it.
  origin_.answer("/go", "HTTP/1.0 302 Found\r\nLocation: http://other.example/\r\n\r\n");
  origin_.answer("/", std::string("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n") + kPage);
  std::string redirect = get("http://kid.example/go");
  EXPECT_NE(headOf(redirect).find("Location: http://other.example/"), std::string::npos);
  EXPECT_TRUE(refused(get("http://other.example/")));
  // A frame of a refused site loses its source, and is refused when asked for all the same.
  origin_.answer("/frames",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                 "<base href=\"http://other.example/\"><a href=\"x\">x</a>"
                 "<iframe src=\"http://other.example/\"></iframe>"
                 "<meta http-equiv=\"refresh\" content=\"0; url=http://other.example/\">");
  std::string frames = bodyOf(get("http://kid.example/frames"));
  EXPECT_EQ(frames.find("href=\"x\""), std::string::npos) << frames;
  EXPECT_NE(frames.find("<iframe src=\"\">"), std::string::npos) << frames;
  EXPECT_TRUE(refused(get("http://other.example/",
                          "Sec-Fetch-Mode: navigate\r\n"
                          "Sec-Fetch-Dest: iframe\r\n")));
  // A page in a charset that is not ASCII-compatible is read in it, or refused.
  origin_.answer("/utf7",
                 "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-7\r\n\r\n"
                 "+ADw-script+AD4-alert(1)+ADw-/script+AD4-");
  std::string utf7 = bodyOf(get("http://kid.example/utf7"));
  EXPECT_EQ(utf7.find("alert"), std::string::npos) << utf7;
}

}  // namespace
