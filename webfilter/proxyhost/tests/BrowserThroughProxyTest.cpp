// The whole chain on the loopback with real parts: headless Chromium asks jvproxy (with the
// filter plug-in) for pages that nginx serves, under a site database with two children; curl
// opens HTTPS tunnels through the same proxy. Skips when chromium or nginx is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HeadlessChromium.h"
#include "PeerServer.h"
#include "ProxyHostProcess.h"
#include "RawOrigin.h"
#include "ScratchDir.h"
#include "Sitedb.h"

namespace {

// A page whose title becomes RAN as soon as any script of it runs.
constexpr const char* kScriptPage =
    "<html><head><title>START</title></head><body><p>Page du site</p>"
    "<script>document.title='RAN'</script>"
    "<img src=x onerror=\"document.title='RAN'\"></body></html>\n";

// A script that asks the origin for /kid/beacon-<name> before the page has loaded: the
// origin's log shows whether it ran.
std::string beacon(const std::string& name) {
  return "var r=new XMLHttpRequest();r.open('GET','/kid/beacon-" + name + "',false);r.send();";
}

// Documents that a byte filter reading them as HTML would let run: the text each shows, the
// file, and its bytes.
struct Document {
  const char* name;  // of the beacon, and the file's name before its type
  const char* type;  // the file's extension, which gives its Content-Type
  const char* text;
  std::string bytes;
};

std::string utf16le(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) bytes += {c, '\0'};
  return bytes;
}

std::vector<Document> documents() {
  return {
      {"xhtml", "xhtml", "Texte XHTML",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:h=\"http://www.w3.org/1999/xhtml\">"
       "<body><p>Texte XHTML</p><h:script>" +
           beacon("xhtml") + "</h:script></body></html>"},
      {"svg", "svg", "Texte SVG",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:s=\"http://www.w3.org/2000/svg\">"
       "<text x=\"10\" y=\"20\">Texte SVG</text><script>" +
           beacon("svg") + "</script><s:script>" + beacon("svg") + "</s:script></svg>"},
      {"utf16", "html", "Texte UTF-16",
       utf16le("<html><body><p>Texte UTF-16</p><script>" + beacon("utf16") +
               "</script></body></html>")},
      // The link would run its script when followed; the animation must be gone before.
      {"animate", "html", "Texte anime",
       "<html><body><p>Texte anime</p><svg><a><animate attributeName=\"href\" "
       "values=\"a.html;javascript:" +
           beacon("animate") + "\" dur=\"1s\"/><text y=\"20\">lien</text></a></svg></body></html>"},
  };
}

// A page of the first child's refused folder: the picture it asks for from the allowed folder
// is the loopback beacon that tells it was shown.
constexpr const char* kSecretPage =
    "<html><body><p>Page secrete</p><img src=\"/kid/beacon-secret.png\"></body></html>\n";
constexpr const char* kSecretNotes = "Notes secretes\n";

// A raw origin's page, its script blocked by its site: the script asks the origin for
// /beacon-<name>.
std::string rawPage(const std::string& name) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body><p>Texte brut</p>"
         "<script>var r=new XMLHttpRequest();r.open('GET','/beacon-" +
         name + "',false);r.send();</script></body></html>";
}

// The raw origin answers its pages after interim answers.
std::string rawAnswer(const std::string& head) {
  if (head.starts_with("GET /early.html ")) {
    return "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload; as=style\r\n\r\n" +
           rawPage("early");
  }
  if (head.starts_with("GET /continue.html ")) {
    return "HTTP/1.1 100 Continue\r\n\r\n" + rawPage("continue");
  }
  return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
}

enum class Mode { FirstChild, SecondChild, Adult };

struct PageCase {
  Mode mode;
  const char* host;
  const char* path;
  bool shown;      // the page itself (not the product's refusal page) reaches the browser
  bool scriptRan;  // its title became RAN
};

constexpr PageCase kPageCases[] = {
    // The first child: scripts of the allowed site are blocked; the forbidden site and the
    // unknown host lead to the product's refusal page.
    {Mode::FirstChild, "127.0.0.1", "/kid/page.html", true, false},
    {Mode::FirstChild, "127.0.0.1", "/secret/page.html", false, false},
    {Mode::FirstChild, "localhost", "/other/page.html", false, false},
    {Mode::FirstChild, "127.0.0.1", "/other/page.html", false, false},
    // The second child's list allows /secret/, whose site blocks nothing.
    {Mode::SecondChild, "127.0.0.1", "/kid/page.html", true, false},
    {Mode::SecondChild, "127.0.0.1", "/secret/page.html", true, true},
    {Mode::SecondChild, "localhost", "/other/page.html", false, false},
    // Adult mode: everything passes untouched.
    {Mode::Adult, "127.0.0.1", "/kid/page.html", true, true},
    {Mode::Adult, "127.0.0.1", "/secret/page.html", true, true},
    {Mode::Adult, "localhost", "/other/page.html", true, true},
};

class BrowserThroughProxy : public testing::Test {
 protected:
  void SetUp() override {
    if (!HeadlessChromium::Installed()) GTEST_SKIP() << "chromium is not installed";
    nginx_ = PeerServer::nginx(root_.path() / "nginx");
    if (!nginx_) GTEST_SKIP() << "nginx is not installed";
    for (const char* folder : {"kid", "secret", "other"}) {
      std::filesystem::create_directories(root_.path() / "nginx/www" / folder);
      jv::test::writeText((root_.path() / "nginx/www" / folder / "page.html").string(),
                          kScriptPage);
    }
    for (const char* folder : {"kid", "secret"})
      jv::test::writeText((root_.path() / "nginx/www" / folder / "dots.html").string(),
                          kSecretPage);
    jv::test::writeText((root_.path() / "nginx/www/secret/notes.txt").string(), kSecretNotes);
    for (const Document& document : documents()) {
      jv::test::writeText(
          (root_.path() / "nginx/www/kid" / (std::string(document.name) + "." + document.type))
              .string(),
          document.bytes);
    }
    jv::test::writeText(root_.file("upmiq.ini"),
                        "[TCPIP]\nListenPort = " + std::to_string(proxyPort_) +
                            // Only the test's hosts are fetched directly; anything else
                            // (Chromium's own background requests, let through in adult mode)
                            // goes to a closed local port and never leaves this machine.
                            "\nNoProxy = 127.0.0.1 localhost\nProxy = 127.0.0.1\nProxyPort = 9"
                            "\nProxyEnabled = 1\n");
  }

  std::string origin(const char* host) const {
    return std::string(host) + ":" + std::to_string(nginx_->port());
  }

  // Sites of 127.0.0.1's nginx: /kid/ with scripts blocked for both children, /secret/ that
  // only the second child may visit, and 127.0.0.1 over HTTPS; the raw origin, its scripts
  // blocked. localhost is in no site.
  void writeDatabase(Mode mode) {
    std::string folder = root_.file("db");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
    SitedbHandle db = SitedbCreateDatabase("Database");
    ASSERT_NE(db, -1);
    SiteData scriptsBlocked{1, 0, 1, 1, 1, 0};
    SiteData open{1, 0, 0, 0, 0, 0};
    uint32_t kid = 0, secret = 0, secure = 0;
    ASSERT_EQ(SitedbAddSite(db, ("http://" + origin("127.0.0.1") + "/kid/").c_str(),
                            &scriptsBlocked, &kid),
              0);
    ASSERT_EQ(
        SitedbAddSite(db, ("http://" + origin("127.0.0.1") + "/secret/").c_str(), &open, &secret),
        0);
    ASSERT_EQ(SitedbAddSite(db, ("https://" + origin("127.0.0.1") + "/").c_str(), &open, &secure),
              0);
    uint32_t raw = 0;
    ASSERT_EQ(
        SitedbAddSite(db, ("http://" + raw_.authority() + "/").c_str(), &scriptsBlocked, &raw), 0);
    uint32_t& first = firstChild_;
    uint32_t second = 0;
    ASSERT_EQ(SitedbCreateUser(db, &first), 0);
    ASSERT_EQ(SitedbCreateUser(db, &second), 0);
    ASSERT_EQ(SitedbAllowSiteForUser(db, first, secret, 0), 0);
    uint32_t active = mode == Mode::FirstChild    ? first
                      : mode == Mode::SecondChild ? second
                                                  : SITEDB_USER_NO_FILTERING;
    ASSERT_EQ(SitedbSetActiveUser(db, active), 0);
    SitedbCloseDatabase(db);
  }

  void startHost(Mode mode) {
    ASSERT_NO_FATAL_FAILURE(writeDatabase(mode));
    ASSERT_TRUE(host_.start(mode == Mode::Adult, proxyPort_));
  }

  std::string proxy() const { return "http://127.0.0.1:" + std::to_string(proxyPort_); }

  int run(std::vector<std::string> argv) { return chromium_.run(std::move(argv)); }
  std::string output() const { return chromium_.output(); }
  std::string errors() const { return chromium_.errors(); }

  // The DOM Chromium builds for `url` fetched through the proxy, after its scripts ran.
  std::string browse(const std::string& url) {
    std::optional<std::string> dom = chromium_.dom(url, proxyPort_);
    EXPECT_TRUE(dom) << url << "\n" << errors();
    return dom.value_or("");
  }

  // curl's CONNECT through the proxy: the verbose trace, then the page the tunnel carried.
  std::string tunnel(const std::string& url) {
    run({"curl", "-s", "-v", "--max-time", "20", "--proxytunnel", "-x", proxy(), url});
    return errors() + "\n" + output();
  }

  // Each page of the table for this mode, as Chromium shows it.
  void checkPages(Mode mode) {
    for (const PageCase& c : kPageCases) {
      if (c.mode != mode) continue;
      std::string url = "http://" + origin(c.host) + c.path;
      std::string dom = browse(url);
      EXPECT_EQ(dom.find("Page du site") != std::string::npos, c.shown) << url << "\n" << dom;
      EXPECT_EQ(dom.find("Page interdite") != std::string::npos, !c.shown) << url << "\n" << dom;
      EXPECT_EQ(dom.find("<title>RAN</title>") != std::string::npos, c.scriptRan) << url << "\n"
                                                                                  << dom;
    }
  }

  // Each document as Chromium shows it: its text always, and its beacon only when scripts run.
  void checkDocuments(bool scriptsRun) {
    for (const Document& document : documents()) {
      std::string url =
          "http://" + origin("127.0.0.1") + "/kid/" + document.name + "." + document.type;
      std::string dom = browse(url);
      EXPECT_NE(dom.find(document.text), std::string::npos) << url << "\n" << dom;
      bool beaconed =
          nginx_->log().find(std::string("/kid/beacon-") + document.name) != std::string::npos;
      // The animation runs only when its link is followed: it is judged by being gone.
      if (std::string(document.name) == "animate") {
        EXPECT_EQ(dom.find("<animate") != std::string::npos, scriptsRun) << dom;
        EXPECT_FALSE(beaconed);
        continue;
      }
      EXPECT_EQ(beaconed, scriptsRun) << url << "\n" << dom;
    }
  }

  // How many times nginx has logged a request holding the text.
  size_t beaconCount(const std::string& text) const {
    std::string log = nginx_->log();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  void setActiveUser(uint32_t id) {
    SitedbHandle db = SitedbOpenDatabase("Database");
    ASSERT_NE(db, -1);
    EXPECT_EQ(SitedbSetActiveUser(db, id), 0);
    SitedbCloseDatabase(db);
  }

  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  uint32_t firstChild_ = 0;
  std::unique_ptr<PeerServer> nginx_;
  unsigned short proxyPort_ = FreeLoopbackPort();
  HeadlessChromium chromium_{root_.path()};
  RawOrigin raw_{rawAnswer};
  // Last: the host ends before the data root goes.
  ProxyHostProcess host_;
};

TEST_F(BrowserThroughProxy, FirstChildSeesOnlyItsSitesWithoutScriptsAndTunnelsOnlyToThem) {
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::FirstChild));
  checkPages(Mode::FirstChild);

  // HTTPS in Chromium: the tunnel to the host in no site is refused, the one to the allowed
  // host opens (and its TLS then fails, as nginx speaks plain HTTP).
  browse("https://" + origin("localhost") + "/other/page.html");
  EXPECT_NE(errors().find("net::ERR_TUNNEL_CONNECTION_FAILED"), std::string::npos) << errors();
  browse("https://" + origin("127.0.0.1") + "/other/page.html");
  EXPECT_EQ(errors().find("net::ERR_TUNNEL_CONNECTION_FAILED"), std::string::npos) << errors();
  EXPECT_NE(errors().find("net::ERR_SSL_PROTOCOL_ERROR"), std::string::npos) << errors();

  if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  // An HTTPS host in no site: the proxy refuses the tunnel with its own answer.
  std::string refused = tunnel("https://" + origin("localhost") + "/");
  EXPECT_NE(refused.find("< HTTP/1.0 403"), std::string::npos) << refused;
  // The allowed HTTPS host: the tunnel opens and reaches the server (nginx speaks plain HTTP
  // in it, so curl asks for a plain page through the same CONNECT); nothing is filtered there.
  std::string opened = tunnel("http://" + origin("127.0.0.1") + "/other/page.html");
  EXPECT_NE(opened.find("> CONNECT " + origin("127.0.0.1")), std::string::npos) << opened;
  EXPECT_NE(opened.find("< HTTP/1.0 200"), std::string::npos) << opened;
  EXPECT_NE(opened.find("onerror=\"document.title='RAN'\""), std::string::npos) << opened;
  // The same CONNECT to the host in no site is refused as well.
  std::string closed = tunnel("http://" + origin("localhost") + "/other/page.html");
  EXPECT_NE(closed.find("< HTTP/1.0 403"), std::string::npos) << closed;
  EXPECT_EQ(closed.find("Page du site"), std::string::npos) << closed;
}

// Dot segments beside escaped slashes: nginx decodes and merges slashes before it resolves
// them, so the proxy must never decide on one directory while nginx serves another.
TEST_F(BrowserThroughProxy, DotSegmentsBesideEscapedSlashesNeverReachARefusedFolder) {
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::FirstChild));
  const char* paths[] = {
      "/kid/%2F../secret/dots.html",
      "/kid/%2f%2e%2e/secret/dots.html",
      "/kid/%2F%2F../secret/dots.html",
      "/kid/%2F../secret/notes.txt",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    size_t beacons = beaconCount("/kid/beacon-secret");
    std::string dom = browse("http://" + origin("127.0.0.1") + path);
    EXPECT_EQ(dom.find("Page secrete"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("Notes secretes"), std::string::npos) << dom;
    EXPECT_EQ(beaconCount("/kid/beacon-secret"), beacons);
  }
  // The same page in the allowed folder shows and asks for its picture: the rows' judge works.
  size_t beacons = beaconCount("/kid/beacon-secret");
  std::string dom = browse("http://" + origin("127.0.0.1") + "/kid/dots.html");
  EXPECT_NE(dom.find("Page secrete"), std::string::npos) << dom;
  EXPECT_EQ(beaconCount("/kid/beacon-secret"), beacons + 1);
}

// An answer that begins with interim answers is decided and filtered as its final answer: the
// script of a site that blocks them never runs.
TEST_F(BrowserThroughProxy, InterimAnswersDoNotCarryScriptsPastTheFilter) {
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::FirstChild));
  for (const char* name : {"early", "continue"}) {
    SCOPED_TRACE(name);
    std::string dom = browse("http://" + raw_.authority() + "/" + name + ".html");
    EXPECT_NE(dom.find("Texte brut"), std::string::npos) << dom;
    for (const std::string& head : raw_.heads())
      EXPECT_EQ(head.find(std::string("/beacon-") + name), std::string::npos) << head;
  }
}

TEST_F(BrowserThroughProxy, NoDocumentTypeRunsScriptsOfASiteThatBlocksThem) {
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::FirstChild));
  checkDocuments(false);
}

TEST_F(BrowserThroughProxy, SecondChildHasItsOwnList) {
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::SecondChild));
  checkPages(Mode::SecondChild);
}

TEST_F(BrowserThroughProxy, AdultModeLetsEverythingThrough) {
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::Adult));
  checkPages(Mode::Adult);
  // The documents' scripts do run when nothing is filtered: their beacons are what the
  // filtered runs are judged by.
  checkDocuments(true);
  browse("http://" + raw_.authority() + "/early.html");
  bool beaconed = false;
  for (const std::string& head : raw_.heads()) beaconed |= head.starts_with("GET /beacon-early ");
  EXPECT_TRUE(beaconed);

  if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  std::string opened = tunnel("http://" + origin("localhost") + "/other/page.html");
  EXPECT_NE(opened.find("< HTTP/1.0 200"), std::string::npos) << opened;
  EXPECT_NE(opened.find("Page du site"), std::string::npos) << opened;
}

// In adult mode pages pass byte for byte, with their length, until a child becomes the active
// user: from the next page on the child's list decides, and then the adult's pages pass again.
TEST_F(BrowserThroughProxy, AdultModePassesPagesWholeUntilAChildIsActive) {
  if (ChildProcess::find("curl").empty()) GTEST_SKIP() << "curl is not installed";
  ASSERT_NO_FATAL_FAILURE(startHost(Mode::Adult));
  auto fetch = [this](const char* path) {
    run({"curl", "-s", "-i", "--max-time", "20", "-x", proxy(),
         "http://" + origin("127.0.0.1") + path});
    std::string answer = output();
    size_t body = answer.find("\r\n\r\n");
    return std::make_pair(answer.substr(0, body),
                          body == std::string::npos ? std::string() : answer.substr(body + 4));
  };
  const std::string length = "Content-Length: " + std::to_string(std::string(kScriptPage).size());
  struct Step {
    bool child;
    const char* path;
    bool whole;    // the page as the origin sent it
    bool refused;  // the product's refusal page instead
  } steps[] = {
      {false, "/kid/page.html", true, false}, {false, "/secret/page.html", true, false},
      {true, "/kid/page.html", false, false}, {true, "/secret/page.html", false, true},
      {false, "/kid/page.html", true, false}, {false, "/secret/page.html", true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.child ? "child active: " : "no child active: ") + step.path);
    setActiveUser(step.child ? firstChild_ : SITEDB_USER_NO_FILTERING);
    auto [head, body] = fetch(step.path);
    EXPECT_EQ(head.rfind("HTTP/1.", 0), 0u) << head;
    EXPECT_EQ(body == kScriptPage, step.whole) << head << "\n" << body;
    EXPECT_EQ(head.find(length) != std::string::npos, step.whole) << head;
    EXPECT_EQ(head.find("errnot.htm") != std::string::npos, step.refused) << head;
    if (!step.whole && !step.refused) {
      EXPECT_NE(body.find("Page du site"), std::string::npos) << body;
      EXPECT_EQ(body.find("<script"), std::string::npos) << body;
      EXPECT_EQ(body.find("onerror"), std::string::npos) << body;
    }
  }
}

}  // namespace
