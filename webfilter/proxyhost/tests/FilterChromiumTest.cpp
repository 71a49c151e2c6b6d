// What a browser shows through jvproxy, judged by headless Chromium: a page it renders never
// runs the scripts its site blocks and never shows when its site is refused, however the origin
// words its answer (a beacon the page's script would fetch from the origin tells whether it
// ran); and an allowed page is built into the same DOM through the proxy as without it, but for
// what its site's settings remove. Skips when chromium is not installed.
#include <iterator>
#include <string>
#include <vector>

#include "FilterRoad.h"
#include "HeadlessChromium.h"

namespace {

// A script that asks the origin for /beacon-<name> as soon as it runs.
std::string Beacon(const std::string& name) {
  return "<script>var r=new XMLHttpRequest();r.open('GET','/beacon-" + name +
         "',false);r.send();</script>";
}

std::string Html(const std::string& status, const std::string& lines, const std::string& body) {
  return "HTTP/1.0 " + status + "\r\n" + lines + "\r\n" + body;
}

class FilterChromium : public FilterRoad {
 protected:
  void SetUp() override {
    if (!HeadlessChromium::Installed()) GTEST_SKIP() << "chromium is not installed";
    FilterRoad::SetUp();
  }

  // The DOM Chromium builds for the URL through jvproxy, or with the origin as its only proxy.
  std::string browse(const std::string& url) {
    std::string dom = chromium_.dom(url, proxyPort_).value_or("");
    EXPECT_NE(dom, "") << url << "\n" << chromium_.errors();
    return dom;
  }
  std::string browseWithoutFilter(const std::string& url) {
    std::string dom = chromium_.dom(url, origin_.port()).value_or("");
    EXPECT_NE(dom, "") << url << "\n" << chromium_.errors();
    return dom;
  }

  HeadlessChromium chromium_{root_.path()};
};

struct Rendered {
  const char* name;  // of the path and the beacon
  const char* host;
  std::string answer;
  bool shown;  // the page's own text shows (else the product's refusal page)
};

// Answers a browser renders although a filter that judged them by status and first Content-Type
// alone would let them pass: 3xx it does not follow, types read from the body or from the last
// Content-Type.
TEST_F(FilterChromium, NoRenderedAnswerRunsBlockedScriptsOrShowsARefusedSite) {
  const std::string page = "<html><body><p>Texte rendu</p>";
  const std::string blanks(70, ' ');
  const Rendered cases[] = {
      {"three-hundred", "kid.example",
       Html("300 Multiple Choices", "Location: http://kid.example/b\r\nContent-Type: text/html\r\n",
            page + Beacon("three-hundred")),
       true},
      {"empty-location", "kid.example",
       Html("302 Found", "Location:\r\nContent-Type: text/html\r\n",
            page + Beacon("empty-location")),
       true},
      {"use-proxy", "other.example",
       Html("305 Use Proxy", "Location: http://other.example/b\r\nContent-Type: text/html\r\n",
            page + Beacon("use-proxy")),
       false},
      {"blanks", "other.example", Html("200 OK", "", blanks + page + Beacon("blanks")), false},
      {"last-type", "other.example",
       Html("200 OK", "Content-Type: image/png\r\nContent-Type: text/html\r\n",
            page + Beacon("last-type")),
       false},
      {"unknown", "other.example",
       Html("200 OK", "Content-Type: unknown/unknown\r\n", blanks + page + Beacon("unknown")),
       false},
  };
  for (const Rendered& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("/") + c.name;
    origin_.answer(path, c.answer);
    std::string dom = browse(std::string("http://") + c.host + path);
    EXPECT_EQ(dom.find("Texte rendu") != std::string::npos, c.shown) << dom;
    EXPECT_EQ(dom.find("Page interdite") != std::string::npos, !c.shown) << dom;
    EXPECT_FALSE(origin_.asked(std::string("/beacon-") + c.name)) << dom;
  }
}

// Documents of my own whose DOM must come out the same through the proxy: raw text with '<' and
// comments, xmp and plaintext, SVG and MathML with CDATA, style and title in SVG, applet
// fallback. `blocked`: the page as it reads after what a site that blocks scripts, Java and
// forms removes (empty: nothing).
struct Intact {
  const char* name;
  const char* page;
  const char* blocked;
};

const Intact kIntact[] = {
    {"style", "<style><!-- p{color:red} --> p<b {}</style><p>a</p>", ""},
    {"xmp", "<xmp>a<b</xmp><p>x</p>", ""},
    {"no-elements",
     "<noscript><img src=\"n.png\"></noscript><noframes><b>c</b></noframes>"
     "<noembed><i>d</i></noembed><iframe><p>e</p></iframe>",
     ""},
    {"rcdata", "<title>1 < 2 &amp; 3</title><textarea>a<b>c</textarea>",
     "<title>1 < 2 &amp; 3</title><textarea disabled>a<b>c</textarea>"},
    {"svg-cdata", "<svg><style><![CDATA[ text{fill:red} ]]></style><text>t</text></svg>", ""},
    {"svg-gt", "<svg><![CDATA[ a > b ]]><text>u</text></svg>", ""},
    {"math-cdata", "<math><mi><![CDATA[x<y]]></mi><mtext>a</mtext></math>", ""},
    {"svg-title", "<svg><title>T<tspan>i</tspan></title><style>p{}<g></g></style></svg>", ""},
    {"foreign-object", "<svg><foreignObject><style>a<b{}</style><p>f</p></foreignObject></svg>",
     ""},
    {"after-svg", "<svg><title>t</title></svg><style>q<r{}</style><p>z</p>", ""},
    {"applet",
     "<div><applet code=\"A.class\"><param name=\"p\" value=\"v\"><p>Repli</p></applet></div>",
     "<div><p>Repli</p></div>"},
    {"applet-paragraph", "<p><applet code=A><p>X</p></applet>", "<p><p>X</p>"},
    {"plaintext", "<p>y</p><plaintext>a<b>c</b>", ""},
};

// The DOM of a page of all the documents above, cut where each begins (at its marker).
std::vector<std::string> Documents(const std::string& dom) {
  std::vector<std::string> parts;
  size_t at = dom.find("<hr id=\"doc-");
  while (at != std::string::npos) {
    size_t next = dom.find("<hr id=\"doc-", at + 1);
    parts.push_back(dom.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  return parts;
}

// One page holds every document (plaintext, which has no end, last), so that Chromium starts
// four times and not four times for each.
TEST_F(FilterChromium, AllowedPagesGiveTheSameDomThroughTheProxy) {
  std::string page, blocked;
  for (const Intact& document : kIntact) {
    std::string marker = std::string("<hr id=\"doc-") + document.name + "\">";
    page += marker + document.page;
    blocked += marker + (*document.blocked ? document.blocked : document.page);
  }
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
  origin_.answer("/intact", head + page);
  origin_.answer("/intact-blocked", head + blocked);
  struct Mode {
    const char* site;  // scripts allowed (links checked all the same), or scripts, Java and
                       // forms blocked
    const char* withoutFilter;  // the page as it reads after what the site's settings remove
  } modes[] = {{"http://open.example", "/intact"}, {"http://kid.example", "/intact-blocked"}};
  for (const Mode& mode : modes) {
    std::vector<std::string> through = Documents(browse(mode.site + std::string("/intact")));
    std::vector<std::string> direct =
        Documents(browseWithoutFilter(mode.site + std::string(mode.withoutFilter)));
    ASSERT_EQ(direct.size(), std::size(kIntact)) << mode.site;
    ASSERT_EQ(through.size(), direct.size()) << mode.site;
    for (size_t i = 0; i < direct.size(); ++i) {
      EXPECT_EQ(through[i], direct[i]) << mode.site << ": " << kIntact[i].name;
    }
  }
}

// Held: what the filter already stopped stays stopped in the browser.
TEST_F(FilterChromium, HeldCasesStayHeld) {
  const std::string gzip(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\xc9\x28\xc9\xcd\xb1\xb3\x49\xca\x4f\xa9\xb4"
      "\xb3\x29\xb0\x0b\x49\xad\x28\x49\x55\x48\xaf\xca\x2c\xb0\xd1\x2f\xb0\xb3\x29\x4e\x2e\xca"
      "\x2c\x28\xb1\x2b\x4b\x2c\x52\x28\xb2\xcd\x4b\x2d\x57\x88\xf0\xf5\xf1\x28\x29\x29\x08\x4a"
      "\x2d\x2c\x4d\x2d\x2e\xd1\xd0\xb4\x2e\xd2\xcb\x2f\x48\xcd\xd3\x50\x77\x77\x0d\x51\xd7\x51"
      "\xd7\x4f\x4a\x4d\x4c\xce\xcf\xd3\x05\x19\xa0\xae\x93\x96\x98\x53\x9c\x0a\x52\x52\x9c\x9a"
      "\x97\x02\x54\x6b\xa3\x0f\x35\xcf\x46\x1f\x62\x9f\x3e\xd8\x72\x00\x04\xe2\xdf\x25\x83\x00"
      "\x00\x00",
      134);
  std::string utf16;  // little-endian, without a byte order mark
  for (char c : "<html><body><p>Texte</p>" + Beacon("utf16") + "</body></html>") {
    utf16 += c;
    utf16 += '\0';
  }
  const Rendered cases[] = {
      {"gzip", "kid.example",
       Html("200 OK", "Content-Type: text/html\r\nContent-Encoding: gzip\r\n", gzip), false},
      {"multipart", "kid.example",
       Html("200 OK", "Content-Type: multipart/x-mixed-replace; boundary=b\r\n",
            "--b\r\nContent-Type: text/html\r\n\r\n<p>Texte</p>" + Beacon("multipart") +
                "\r\n--b--\r\n"),
       false},
      {"utf16", "kid.example", Html("200 OK", "Content-Type: text/html; charset=utf-16\r\n", utf16),
       false},
      {"iso-2022-jp", "kid.example",
       Html("200 OK", "Content-Type: text/html; charset=iso-2022-jp\r\n",
            "<p>Texte</p><scr\x1B(Bipt>var r=new XMLHttpRequest();r.open('GET','/beacon-iso-"
            "2022-jp',false);r.send();</script>"),
       false},
      {"xhtml", "kid.example",
       Html("200 OK", "Content-Type: application/xhtml+xml\r\n",
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Texte</p>" + Beacon("xhtml") +
                "</body></html>"),
       false},
  };
  for (const Rendered& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("/held-") + c.name;
    origin_.answer(path, c.answer);
    browse(std::string("http://") + c.host + path);
    EXPECT_FALSE(origin_.asked(std::string("/beacon-") + c.name));
  }
  // A redirect to a refused site ends on the refusal page.
  origin_.answer("/held-redirect", Html("302 Found", "Location: http://other.example/\r\n", ""));
  origin_.answer("/", Html("200 OK", "Content-Type: text/html\r\n", "<p>Texte interdit</p>"));
  std::string dom = browse("http://kid.example/held-redirect");
  EXPECT_NE(dom.find("Page interdite"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("Texte interdit"), std::string::npos) << dom;
}

}  // namespace
