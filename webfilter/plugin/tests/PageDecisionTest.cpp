// The response editors decide every page a child gets: server errors and refused pages become
// the product's pages, allowed pages lose what their site may not use.
#include <cstdio>
#include <filesystem>
#include <string>

#include "HeaderLines.h"
#include "JvPluginExports.h"
#include "MIQConstants.h"
#include "PluginHarness.h"

namespace {

std::string get(const std::string& url) {
  return "GET " + url + " HTTP/1.0\r\n\r\n";
}

// A request for a part of a page (a picture), as the browser marks it.
std::string getPart(const std::string& url) {
  return "GET " + url + " HTTP/1.0\r\nSec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n\r\n";
}

std::string htmlHead(int code, const std::string& extra = "") {
  return "HTTP/1.0 " + std::to_string(code) + " X\r\nContent-Type: text/html\r\n" + extra +
         "Content-Length: 120\r\n\r\n";
}

std::string location(const std::string& page) {
  return "Location: http://_miq/html/" + page + "\r\n";
}

using StartEntry = int (*)(_documentinfo*, _megmeta*);

// Asks an editor's start about the answer as the engine does: with its head alone.
bool startPasses(StartEntry start, Stream& in) {
  _miqexception status{};
  _documentinfo facts{in.reader->docInfo(1), &status};
  _megmeta meta{nullptr, &status};
  return start(&facts, &meta) == PASS_RESPONSE;
}

constexpr char kStrictPolicy[] =
    "Content-Security-Policy: script-src 'none'; object-src 'none'; form-action 'none'\r\n\r\n";

class PageDecision : public PluginHarness {
 protected:
  PageDecision() { startPlugin(); }
};

struct CodeCase {
  int code;
  const char* page;
};

TEST_F(PageDecision, ServerErrorsBecomeTheProductsPages) {
  const CodeCase cases[] = {{400, "err400.htm"}, {401, "err401.htm"}, {402, "err4xx.htm"},
                            {403, "err403.htm"}, {404, "err404.htm"}, {410, "err4xx.htm"},
                            {500, "err500.htm"}, {501, "err501.htm"}, {502, "err502.htm"},
                            {503, "err503.htm"}, {504, "err5xx.htm"}};
  for (const CodeCase& c : cases) {
    Stream in(get("http://open.test/a"), htmlHead(c.code), "<html>server page</html>");
    MegRun run = runMeg(jvpluginResponseEditor, in);
    EXPECT_EQ(run.result, 0);
    std::string head = run.output->head();
    EXPECT_NE(head.find("HTTP/1.0 302"), std::string::npos) << c.code;
    EXPECT_NE(head.find(location(c.page)), std::string::npos) << c.code << head;
    EXPECT_EQ(run.output->rest(), "") << c.code;
  }
}

// Browsers show every answer with a body but for interim answers, "no content", "not modified"
// and the redirects they follow; a 3xx they do not follow is shown like any page.
TEST_F(PageDecision, OnlyAnswersBrowsersNeverShowPassUndecided) {
  struct Case {
    std::string head;
    bool passes;
  };
  const std::string body = "<html><script>x()</script></html>";
  const Case cases[] = {
      {"HTTP/1.0 301 Moved\r\nLocation: http://strict.test/b\r\nContent-Type: text/html\r\n\r\n",
       true},
      {"HTTP/1.0 308 Moved\r\nLocation:/b\r\nContent-Type: text/html\r\n\r\n", true},
      {"HTTP/1.0 304 Not Modified\r\nContent-Type: text/html\r\n\r\n", true},
      {"HTTP/1.0 204 No Content\r\nContent-Type: text/html\r\n\r\n", true},
      {"HTTP/1.0 100 Continue\r\nContent-Type: text/html\r\n\r\n", true},
      {"HTTP/1.0 300 Choices\r\nContent-Type: text/html\r\n\r\n", false},
      {"HTTP/1.0 300 Choices\r\nLocation: http://strict.test/b\r\nContent-Type: text/html\r\n\r\n",
       false},
      {"HTTP/1.0 305 Use Proxy\r\nLocation: http://strict.test/b\r\nContent-Type: "
       "text/html\r\n\r\n",
       false},
      {"HTTP/1.0 399 X\r\nLocation: http://strict.test/b\r\nContent-Type: text/html\r\n\r\n",
       false},
      {"HTTP/1.0 302 Found\r\nLocation:\r\nContent-Type: text/html\r\n\r\n", false},
      {"HTTP/1.0 307 Temporary\r\nLocation: \t \r\nContent-Type: text/html\r\n\r\n", false},
      {"HTTP/1.0 303 See Other\r\nContent-Type: text/html\r\n\r\n", false},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    for (MegEntry entry : {jvpluginResponseEditor, jvpluginNonTextResponseEditor}) {
      Stream in(get("http://strict.test/a"), c.head, body);
      MegRun run = runMeg(entry, in);
      std::string out = run.output->rest();
      EXPECT_EQ(out == body, c.passes) << c.head << out;
      EXPECT_EQ(run.output->head() == c.head, c.passes) << c.head;
      if (!c.passes) {
        EXPECT_EQ(out.find("script"), std::string::npos) << c.head << out;
      }
    }
  }
}

TEST_F(PageDecision, AllowedPageIsStrippedAndCarriesAPolicy) {
  Stream in(get("http://strict.test/page"), htmlHead(200, "X-Kept: 1\r\n"),
            "<p onclick=\"steal()\">a</p><script>alert(1)</script><applet code=x></applet>"
            "<form action=/go><input name=q></form>");
  MegRun run = runMeg(jvpluginResponseEditor, in);
  std::string head = run.output->head();
  std::string body = run.output->rest();
  EXPECT_EQ(head.find("Content-Length"), std::string::npos) << head;
  EXPECT_NE(head.find("X-Kept: 1\r\n"), std::string::npos);
  EXPECT_NE(head.find("Content-Security-Policy: script-src 'none'; object-src 'none'; "
                      "form-action 'none'\r\n"),
            std::string::npos)
      << head;
  EXPECT_EQ(body.find("onclick"), std::string::npos) << body;
  EXPECT_EQ(body.find("script"), std::string::npos) << body;
  EXPECT_EQ(body.find("applet"), std::string::npos) << body;
  EXPECT_NE(body.find("disabled"), std::string::npos) << body;
}

TEST_F(PageDecision, OpenSitePassesWholeWithoutPolicy) {
  const std::string page = "<p onclick=\"go()\">a</p><script>alert(1)</script>";
  Stream in(get("http://open.test/page"), htmlHead(200), page);
  MegRun run = runMeg(jvpluginResponseEditor, in);
  EXPECT_EQ(run.output->head(), "HTTP/1.0 200 X\r\nContent-Type: text/html\r\n\r\n");
  EXPECT_EQ(run.output->rest(), page);
}

TEST_F(PageDecision, RefusedPagesRedirectToTheRefusalPage) {
  for (const char* url : {"http://unknown.test/", "https://closed.test/x"}) {
    Stream in(get(url), htmlHead(200), "<html>secret</html>");
    MegRun run = runMeg(jvpluginResponseEditor, in);
    EXPECT_NE(run.output->head().find(location("errnot.htm")), std::string::npos) << url;
    EXPECT_EQ(run.output->rest(), "") << url;
  }
}

// An answer whose head leaves its type open is read by the browsers' rules for an unknown
// type; one of a type browsers show as it is (text/plain too) is never a page.
TEST_F(PageDecision, AnswersAreReadAsTheBrowserReadsThem) {
  struct Case {
    const char* type;  // null: no Content-Type line
    std::string body;
    bool page;             // filtered as a page, or sent as it is
    const char* sentType;  // the type a navigation to it is sent with (null: as it came)
  };
  const Case cases[] = {
      {"text/plain", "just some plain words without any tag at all", false, nullptr},
      {"text/plain", "<html><body><script>alert(1)</script></body></html>", false, nullptr},
      {"text/plain", "<HTML><body>caf\xE9</body><script>alert(1)</script></HTML>", false, nullptr},
      {nullptr, "<!DOCTYPE html><p onclick=x()>a</p>", true, "text/html"},
      {nullptr, std::string(70, ' ') + "<html><p onclick=x()>a</p><script>x()</script>", true,
       "text/html"},
      {nullptr, "just words", false, "text/plain"},
      {"application/unknown", "  <!-- c --><script>x()</script>", true, "text/html"},
      {"unknown/unknown", "\n\n<html><script>x()</script>", true, "text/html"},
      {"*/*", "<p onclick=x()>", true, "text/html"},
      {"image/png", "<html><script>x()</script></html>", false, nullptr},
      {"application/json", "{\"a\": \"<html>\"}", false, nullptr},
  };
  for (const Case& c : cases) {
    std::string head = "HTTP/1.0 200 OK\r\n";
    if (c.type) head += std::string("Content-Type: ") + c.type + "\r\n";
    head += "\r\n";
    SCOPED_TRACE(std::string(c.type ? c.type : "(none)") + ": " + c.body);
    Stream in(get("http://strict.test/doc"), head, c.body);
    MegRun run = runMeg(jvpluginNonTextResponseEditor, in);
    std::string out = run.output->rest();
    std::string outHead = run.output->head();
    if (c.page) {
      EXPECT_EQ(out.find("script"), std::string::npos) << out;
      EXPECT_EQ(out.find("onclick"), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, c.body);
    }
    if (c.sentType) {
      EXPECT_NE(outHead.find(std::string("\r\nContent-Type: ") + c.sentType + "\r\n"),
                std::string::npos)
          << outHead;
      // Told the type of a document that is not a page, the browser may not decide otherwise.
      EXPECT_EQ(outHead.find("X-Content-Type-Options: nosniff\r\n") != std::string::npos, !c.page)
          << outHead;
    } else {
      // Whatever its type, an answer of a site whose scripts are blocked says so.
      EXPECT_EQ(outHead, head.substr(0, head.size() - 2) + kStrictPolicy);
    }
  }
}

// A document the child navigates to on a site he may not visit is refused whatever its type;
// a part of a page (a picture of another site) passes, unless it is a page itself.
TEST_F(PageDecision, NavigationsToRefusedSitesAreRefusedWhateverTheType) {
  struct Case {
    const char* type;
    const char* body;
    bool partPasses;
  } cases[] = {
      {"text/plain", "notes of the refused site", true},
      {"application/json", "{\"a\": 1}", true},
      {"image/png", "\x89PNG\r\n", true},
      {nullptr, "just words", true},
      {"text/html", "<html>page</html>", false},
      {nullptr, "<html>page</html>", false},
  };
  for (const Case& c : cases) {
    std::string head = "HTTP/1.0 200 OK\r\n";
    if (c.type) head += std::string("Content-Type: ") + c.type + "\r\n";
    head += "\r\n";
    SCOPED_TRACE(std::string(c.type ? c.type : "(none)") + ": " + c.body);
    for (MegEntry entry : {jvpluginResponseEditor, jvpluginNonTextResponseEditor}) {
      Stream page(get("http://unknown.test/notes"), head, c.body);
      EXPECT_NE(runMeg(entry, page).output->head().find(location("errnot.htm")), std::string::npos);
      Stream part(getPart("http://unknown.test/notes"), head, c.body);
      MegRun run = runMeg(entry, part);
      EXPECT_EQ(run.output->head().find(location("errnot.htm")) == std::string::npos, c.partPasses);
      if (c.partPasses) {
        EXPECT_EQ(run.output->head(), head);
        EXPECT_EQ(run.output->rest(), c.body);
      }
    }
  }
}

// The one Content-Type browsers use decides an answer, and only that one is sent on.
TEST_F(PageDecision, SeveralTypesAreDecidedAndSentAsTheLastOne) {
  struct Case {
    const char* lines;
    bool page;
    const char* sent;
  } cases[] = {
      {"Content-Type: image/png\r\nContent-Type: text/html\r\n", true, "text/html"},
      {"Content-Type: text/html\r\nContent-Type: image/png\r\n", false, "image/png"},
      {"Content-Type: image/png, text/html\r\n", true, "text/html"},
      {"Content-Type: text/html\r\nContent-Type: bogus\r\n", true, "text/html"},
  };
  const std::string body = "<html><p onclick=x()>a</p></html>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string head = std::string("HTTP/1.0 200 OK\r\n") + c.lines + "X-Kept: 1\r\n\r\n";
    for (MegEntry entry : {jvpluginResponseEditor, jvpluginNonTextResponseEditor}) {
      Stream in(get("http://strict.test/doc"), head, body);
      MegRun run = runMeg(entry, in);
      std::string outHead = run.output->head();
      EXPECT_EQ(run.output->rest() == body, !c.page);
      size_t first = outHead.find("Content-Type:");
      ASSERT_NE(first, std::string::npos) << outHead;
      EXPECT_EQ(outHead.find("Content-Type:", first + 1), std::string::npos) << outHead;
      EXPECT_NE(outHead.find(std::string("Content-Type: ") + c.sent + "\r\n"), std::string::npos)
          << outHead;
      EXPECT_NE(outHead.find("X-Kept: 1\r\n"), std::string::npos) << outHead;
    }
  }
}

// An error answer the browser would show as a page becomes the product's page; one it shows as
// text passes like any other answer.
TEST_F(PageDecision, ErrorAnswersThatArePagesBecomeTheProductsPages) {
  struct Case {
    const char* type;
    bool productPage;
  } cases[] = {{nullptr, true}, {"unknown/unknown", true}, {"text/plain", false}};
  for (const Case& c : cases) {
    std::string head = "HTTP/1.0 404 Nope\r\n";
    if (c.type) head += std::string("Content-Type: ") + c.type + "\r\n";
    Stream in(get("http://open.test/"), head + "\r\n", "<html><body>not here</body></html>");
    MegRun run = runMeg(jvpluginNonTextResponseEditor, in);
    EXPECT_EQ(run.output->head().find(location("err404.htm")) != std::string::npos, c.productPage)
        << (c.type ? c.type : "(none)");
  }
}

TEST_F(PageDecision, UnfilteredUserSeesEveryPageWhole) {
  setActiveUser(SITEDB_USER_NO_FILTERING);
  startPlugin();
  const std::string page = "<p onclick=\"go()\">a</p><script>1</script><applet></applet><form>";
  for (const char* url : {"http://strict.test/", "http://unknown.test/"}) {
    Stream in(get(url), htmlHead(200), page);
    MegRun run = runMeg(jvpluginResponseEditor, in);
    EXPECT_EQ(run.output->rest(), page) << url;
  }
}

TEST_F(PageDecision, AdultModeReadsTheActiveUserForEveryPage) {
  setActiveUser(SITEDB_USER_NO_FILTERING);
  startPlugin(true);
  auto refused = [] {
    Stream in(get("https://closed.test/"), htmlHead(200), "<html>page</html>");
    MegRun run = runMeg(jvpluginResponseEditor, in);
    return run.output->head().find("errnot.htm") != std::string::npos;
  };
  EXPECT_FALSE(refused());
  setActiveUser(kid_);
  EXPECT_TRUE(refused());
  setActiveUser(other_);
  EXPECT_FALSE(refused());
}

// An editor's start lets an answer pass only where the editor itself would leave it whole: an
// answer a start passes is run through the editor too, which must give back its head (but for
// a length the filter drops) and its body.
TEST_F(PageDecision, StartsPassOnlyWhatTheEditorLeavesWhole) {
  const std::string page = "<html><body><p onclick=\"x()\">a</p><script>alert(1)</script></html>";
  struct Case {
    bool nonText;  // the editor of answers not labelled HTML
    const char* head;
    bool passes[2];  // with no user list; with a child's list
  } cases[] = {
      {false,
       "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 68\r\n\r\n",
       {true, false}},
      {false, "HTTP/1.0 404 No\r\nContent-Type: text/html\r\n\r\n", {false, false}},
      {false, "HTTP/1.0 503 Busy\r\nContent-Type: text/html\r\n\r\n", {false, false}},
      {false,
       "HTTP/1.0 301 Moved\r\nLocation: http://strict.test/b\r\nContent-Type: text/html\r\n\r\n",
       {true, true}},
      {false, "HTTP/1.0 304 Not Modified\r\nContent-Type: text/html\r\n\r\n", {true, true}},
      {false, "HTTP/1.0 300 Choices\r\nContent-Type: text/html\r\n\r\n", {true, false}},
      {true,
       "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: 68\r\n\r\n",
       {true, false}},
      {true, "HTTP/1.0 404 No\r\nContent-Type: image/png\r\n\r\n", {true, false}},
      {true, "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n", {true, false}},
      // Labelled as text, the answer is text, an error too; with no type it may be a page.
      {true, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", {true, false}},
      {true, "HTTP/1.0 404 No\r\nContent-Type: text/plain\r\n\r\n", {true, false}},
      {true, "HTTP/1.0 404 No\r\nContent-Type: application/unknown\r\n\r\n", {false, false}},
      {false, "HTTP/1.0 302 Found\r\nLocation: \r\nContent-Type: text/html\r\n\r\n", {true, false}},
      {false, "HTTP/1.0 204 None\r\nContent-Type: text/html\r\n\r\n", {true, true}},
      {true, "HTTP/1.0 500 No\r\n\r\n", {false, false}},
      {true, "HTTP/1.0 200 OK\r\nContent-Type: image/svg+xml\r\n\r\n", {true, false}},
      {true, "HTTP/1.0 404 No\r\nContent-Type: image/svg+xml\r\n\r\n", {false, false}},
      {true, "HTTP/1.0 304 Not Modified\r\nContent-Type: image/svg+xml\r\n\r\n", {true, true}},
  };
  struct Mode {
    const char* name;
    bool adult;
    bool childActive;
  } modes[] = {{"adult mode, no list", true, false},
               {"adult mode, a child active", true, true},
               {"child mode", false, true},
               {"unfiltered user at start", false, false}};
  for (const Mode& mode : modes) {
    setActiveUser(mode.childActive ? kid_ : SITEDB_USER_NO_FILTERING);
    startPlugin(mode.adult);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.head);
      StartEntry start =
          c.nonText ? jvpluginNonTextResponseEditorStart : jvpluginResponseEditorStart;
      MegEntry editor = c.nonText ? jvpluginNonTextResponseEditor : jvpluginResponseEditor;
      Stream in(get("http://strict.test/page"), c.head, page);
      bool passes = startPasses(start, in);
      EXPECT_EQ(passes, c.passes[mode.childActive]);
      if (!passes) continue;
      MegRun run = runMeg(editor, in);
      EXPECT_EQ(run.output->rest(), page);
      EXPECT_EQ(HeaderLines::removeAll(run.output->head(), "Content-Length:"),
                HeaderLines::removeAll(c.head, "Content-Length:"));
    }
  }
}

// In adult mode the start looks the active user up for every answer: a child who becomes the
// active user gets the next page filtered, never passed whole.
TEST_F(PageDecision, StartFollowsTheActiveUserInAdultMode) {
  setActiveUser(SITEDB_USER_NO_FILTERING);
  startPlugin(true);
  const std::string page = "<p>a</p><script>alert(1)</script>";
  auto passes = [&page](StartEntry start, const char* type) {
    Stream in(get("http://strict.test/"),
              std::string("HTTP/1.0 200 OK\r\nContent-Type: ") + type + "\r\n\r\n", page);
    return startPasses(start, in);
  };
  struct Step {
    uint32_t user;
    bool passes;
  } steps[] = {{SITEDB_USER_NO_FILTERING, true},
               {kid_, false},
               {SITEDB_USER_NO_FILTERING, true},
               {other_, false},
               {kid_, false},
               {SITEDB_USER_NO_FILTERING, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE("active user " + std::to_string(step.user));
    setActiveUser(step.user);
    EXPECT_EQ(passes(jvpluginResponseEditorStart, "text/html"), step.passes);
    EXPECT_EQ(passes(jvpluginNonTextResponseEditorStart, "text/plain"), step.passes);
    EXPECT_EQ(passes(jvpluginNonTextResponseEditorStart, "image/png"), step.passes);
    if (step.passes) continue;
    // Taken, the page is filtered for the child.
    Stream in(get("http://strict.test/"), htmlHead(200), page);
    EXPECT_EQ(runMeg(jvpluginResponseEditor, in).output->rest().find("script"), std::string::npos);
  }
}

TEST_F(PageDecision, XmlDocumentsAreFilteredByLocalNamesAndNeverPassWhole) {
  struct Case {
    const char* url;
    const char* type;
    bool part;  // asked for as a part of a page (a picture), else as a document
    bool refused;
  } cases[] = {
      {"http://strict.test/a.svg", "image/svg+xml", false, false},
      {"http://strict.test/a.xhtml", "application/xhtml+xml", false, false},
      {"http://strict.test/feed", "application/atom+xml; charset=utf-8", false, false},
      // A picture of another site comes with nothing that can run; a page of it is refused,
      // and so is the picture shown as a document of its own.
      {"http://unknown.test/a.svg", "image/svg+xml", true, false},
      {"http://unknown.test/a.svg", "image/svg+xml", false, true},
      {"http://unknown.test/a.xhtml", "application/xhtml+xml", true, true},
  };
  const std::string body =
      "<?xml version=\"1.0\"?><?xml-stylesheet href=\"s.xsl\" type=\"text/xsl\"?>"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:h=\"http://www.w3.org/1999/xhtml\">"
      "<h:script>alert(1)</h:script><svg:script>alert(2)</svg:script>"
      "<a x:onclick=\"alert(3)\"><text>texte</text></a></svg>";
  for (const Case& c : cases) {
    std::string head = "HTTP/1.0 200 OK\r\nContent-Type: " + std::string(c.type) + "\r\n\r\n";
    for (MegEntry entry : {jvpluginResponseEditor, jvpluginNonTextResponseEditor}) {
      Stream in(c.part ? getPart(c.url) : get(c.url), head, body);
      MegRun run = runMeg(entry, in);
      std::string out = run.output->rest();
      SCOPED_TRACE(std::string(c.url) + " " + c.type + (c.part ? " (part)" : ""));
      if (c.refused) {
        EXPECT_NE(run.output->head().find(location("errnot.htm")), std::string::npos);
        continue;
      }
      EXPECT_EQ(out.find("alert"), std::string::npos) << out;
      EXPECT_EQ(out.find("xml-stylesheet"), std::string::npos) << out;
      EXPECT_NE(out.find("<text>texte</text>"), std::string::npos) << out;
      EXPECT_NE(run.output->head().find("Content-Security-Policy: script-src 'none'"),
                std::string::npos);
    }
  }
}

TEST_F(PageDecision, PagesInCharsetsThatAreNotAsciiAreReadAsUtf8OrRefused) {
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<p>caf\xC3\xA9</p><script>alert(1)</script>")) {
    utf16 += c;
    utf16 += '\0';
  }
  // "é" is one UTF-16 unit: the bytes above spell it as two, which decode as two characters.
  struct Case {
    const char* type;
    std::string body;
    const char* text;  // what must show, in UTF-8
    bool refused;
  } cases[] = {
      {"text/html", utf16, "<p>caf\xC3\x83\xC2\xA9</p>", false},
      {"text/html; charset=utf-8", utf16, "<p>caf", false},  // the mark wins over the label
      {"text/html; charset=iso-2022-jp", "<p>a</p><scr\x1B(Bipt>alert(1)</script>", "<p>a</p>",
       false},
      {"text/html", "<meta charset=\"ISO-2022-JP\"><scr\x1B(Bipt>alert(1)</script><p>b</p>",
       "<p>b</p>", false},
      {"text/html", "<p>c</p>\x1B$B\x1B(B<scr\x1B(Bipt>alert(1)</script>", "<p>c</p>", false},
      {"text/html; charset=iso-2022-zz", "<p>d</p>", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::string head = "HTTP/1.0 200 OK\r\nContent-Type: " + std::string(c.type) + "\r\n\r\n";
    Stream in(get("http://strict.test/"), head, c.body);
    MegRun run = runMeg(jvpluginResponseEditor, in);
    std::string out = run.output->rest();
    if (c.refused) {
      EXPECT_NE(run.output->head().find(location("errnot.htm")), std::string::npos);
      EXPECT_EQ(out, "");
      continue;
    }
    EXPECT_NE(run.output->head().find("; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    EXPECT_EQ(out.find("alert"), std::string::npos) << out;
  }
}

TEST_F(PageDecision, AChildsUnreadableListRefusesEverythingUntilItReadsAgain) {
  char name[16];
  std::snprintf(name, sizeof name, "user%04x.jvx", kid_);
  const std::string list = root_.file("db") + "/" + name;
  const std::string intact = list + ".intact";
  std::filesystem::copy_file(list, intact);
  // Another minimum degree in the header: the file no longer reads.
  auto damage = [&] {
    std::FILE* file = std::fopen(list.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 10, SEEK_SET);
    std::fputc(0x14, file);
    std::fclose(file);
  };
  auto pageShown = [] {
    Stream in(get("http://open.test/"), htmlHead(200), "<html>page</html>");
    // A child's list, readable or not, never lets the page pass at the start.
    EXPECT_FALSE(startPasses(jvpluginResponseEditorStart, in));
    return runMeg(jvpluginResponseEditor, in).output->head().find("errnot.htm") ==
           std::string::npos;
  };
  auto tunnelOpens = [] {
    Stream in("CONNECT https://secure.test:443/ HTTP/1.0\r\n\r\n", "", "");
    return runMeg(jvpluginConnectGen, in).result == 1;
  };
  struct Case {
    bool adult;
    bool damagedAtStart;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adult ? "adult mode" : "child mode") +
                 (c.damagedAtStart ? ", damaged at start" : ", damaged while running"));
    setActiveUser(kid_);
    if (c.damagedAtStart) damage();
    startPlugin(c.adult);
    if (!c.damagedAtStart) {
      EXPECT_TRUE(pageShown());
      damage();
    }
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(tunnelOpens());
    EXPECT_FALSE(pageShown()) << "still refused at the next page";
    // Replaced by a good copy: a list held open still reads the damaged file.
    std::filesystem::copy_file(intact, list + ".new");
    std::filesystem::rename(list + ".new", list);
    EXPECT_TRUE(pageShown());
    EXPECT_TRUE(tunnelOpens());
  }
}

}  // namespace
