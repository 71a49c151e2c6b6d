// Requests and answers through the real jvproxy in child mode, before a raw origin that answers
// byte for byte. Wherever the engine, the filter, the origin and the browser could read the same
// bytes in two ways, the proxy refuses them or reads them once and sends on exactly what it
// decided on: no page of a refused directory and no script of a site that blocks them gets
// through.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiLower.h"
#include "FakeServer.h"
#include "LenientPath.h"
#include "LoopbackClient.h"
#include "PeerServer.h"
#include "ProxyHostProcess.h"
#include "RawOrigin.h"
#include "ScratchDir.h"
#include "Sitedb.h"

namespace {

constexpr const char* kForbiddenText = "CONTENU-INTERDIT";
constexpr const char* kAllowedText = "CONTENU-PERMIS";
constexpr const char* kScript = "<script>document.title='RAN'</script>";
constexpr const char* kBadRequest = "HTTP/1.0 400 Bad Request\r\n";

std::string page(const char* text) {
  return std::string("<html><head><title>T</title></head><body><p>") + text + "</p>" + kScript +
         "</body></html>";
}

std::string htmlAnswer(const char* text) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + page(text);
}

// Answers the origin gives for these request targets exactly as written.
const std::map<std::string, std::string>& scriptedAnswers() {
  static const std::map<std::string, std::string> answers = {
      {"/allowed/early.html",
       "HTTP/1.1 103 Early Hints\r\nLink: </allowed/x.js>; rel=preload\r\n\r\n" +
           htmlAnswer(kAllowedText)},
      {"/allowed/continue.html", "HTTP/1.1 100 Continue\r\n\r\n" + htmlAnswer(kAllowedText)},
      {"/allowed/interims.html",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
       "HTTP/1.1 103 Early Hints\r\nLink: <x>\r\n\r\n" +
           htmlAnswer(kAllowedText)},
      {"/allowed/bare-ends.html",
       "HTTP/1.1 103 Early Hints\n\nHTTP/1.1 200 OK\nContent-Type: text/html\n\n" +
           page(kAllowedText)},
      {"/forbidden/early.html", "HTTP/1.1 103 Early Hints\r\n\r\n" + htmlAnswer(kForbiddenText)},
      {"/allowed/interim-only.html", "HTTP/1.1 100 Continue\r\n\r\n"},
      {"/allowed/socket",
       "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n" +
           page(kAllowedText)},
      {"/forbidden/socket",
       "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n" +
           page(kForbiddenText)},
  };
  return answers;
}

// The origin: the scripted answers, else a page of the refused directories' or of the others'.
std::string originAnswer(const std::string& head) {
  std::string target = head.substr(head.find(' ') + 1);
  target = target.substr(0, target.find(' '));
  auto scripted = scriptedAnswers().find(target);
  if (scripted != scriptedAnswers().end()) return scripted->second;
  std::string path = LenientPath(target.substr(0, target.find('?')));
  bool refused = path.starts_with("/forbidden/") || path.starts_with("/allowed/private/");
  return htmlAnswer(refused ? kForbiddenText : kAllowedText);
}

// The values of the head's Host lines, whatever the spelling of their name.
std::vector<std::string> hostLines(const std::string& head) {
  std::vector<std::string> hosts;
  for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
    std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
    if (line.size() > 5 && asciiLower(line.substr(0, 5)) == "host:")
      hosts.push_back(line.substr(line.find_first_not_of(' ', 5)));
  }
  return hosts;
}

std::string requestLine(const std::string& head) {
  return head.substr(0, head.find("\r\n"));
}

class RequestReading : public testing::Test {
 protected:
  void SetUp() override {
    jv::test::writeText(root_.file("upmiq.ini"),
                        "[TCPIP]\nListenPort = " + std::to_string(proxyPort_) + "\n");
    std::string folder = root_.file("db");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
    SitedbHandle db = SitedbCreateDatabase("Database");
    ASSERT_NE(db, -1);
    // The child may visit /allowed/, whose scripts are blocked, but neither /forbidden/ nor
    // /allowed/private/ (the older site, so it decides below itself); tunnels may open to the
    // origin's host and port.
    const SiteData open{1, 0, 0, 0, 0, 0};
    const SiteData scriptsBlocked{1, 0, 1, 1, 1, 0};
    uint32_t child = 0;
    ASSERT_EQ(SitedbCreateUser(db, &child), 0);
    struct Site {
      std::string url;
      const SiteData& data;
      bool forbidden;
    } sites[] = {
        {"http://" + origin_.authority() + "/allowed/private/", open, true},
        {"http://" + origin_.authority() + "/forbidden/", open, true},
        {"http://" + origin_.authority() + "/allowed/", scriptsBlocked, false},
        {"https://" + origin_.authority() + "/", open, false},
    };
    for (const Site& site : sites) {
      uint32_t record = 0;
      ASSERT_EQ(SitedbAddSite(db, site.url.c_str(), &site.data, &record), 0) << site.url;
      if (site.forbidden) {
        ASSERT_EQ(SitedbAllowSiteForUser(db, child, record, 0), 0);
      }
    }
    ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
    SitedbCloseDatabase(db);
    ASSERT_TRUE(host_.start(false, proxyPort_));
  }

  // The text with ORIGIN standing for the origin's host and port, ELSEWHERE for those of a
  // server in no site, and PORT for the origin's port.
  std::string replaced(std::string text) const {
    for (auto [name, value] :
         {std::pair{"ORIGIN", origin_.authority()}, std::pair{"ELSEWHERE", elsewhere_.authority()},
          std::pair{"PORT", std::to_string(origin_.port())}}) {
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, std::string_view(name).size(), value);
    }
    return text;
  }

  // The proxy's whole answer to the text.
  std::string ask(const std::string& text) {
    return LoopbackClient::exchange(proxyPort_, replaced(text));
  }

  // The answer to a CONNECT head and, once the tunnel says it opened, to the request sent
  // through it.
  std::string tunnel(const std::string& connectHead, const std::string& inside) {
    int fd = LoopbackClient::connect(proxyPort_);
    timeval bound{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    FakeServer::send(fd, replaced(connectHead));
    std::string answer = FakeServer::readHead(fd);
    if (answer.starts_with("HTTP/1.0 200 ")) {
      FakeServer::send(fd, replaced(inside));
      answer += LoopbackClient::readToEnd(fd);
    }
    ::close(fd);
    return answer;
  }

  // The answer to one request that the origin gets: what the origin received for it, or
  // nothing when the proxy asked the origin nothing.
  std::pair<std::string, std::optional<std::string>> askOnce(const std::string& text) {
    size_t before = origin_.heads().size();
    std::string answer = ask(text);
    std::vector<std::string> heads = origin_.heads();
    if (heads.size() == before) return {answer, std::nullopt};
    EXPECT_EQ(heads.size(), before + 1) << text;
    return {answer, heads.back()};
  }

  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  RawOrigin origin_{originAnswer};
  RawOrigin elsewhere_{originAnswer};
  unsigned short proxyPort_ = FreeLoopbackPort();
  ProxyHostProcess host_;
};

// One reading of the request line for the engine and the filter: a CONNECT line that does not
// fit the strict form is refused before any tunnel could open, whatever follows it.
TEST_F(RequestReading, TunnelRequestLinesAreReadStrictly) {
  const char* lines[] = {
      "CONNECT\tELSEWHERE HTTP/1.1",        "CONNECT\t\tELSEWHERE HTTP/1.1",
      " CONNECT ELSEWHERE HTTP/1.1",        "connect\tELSEWHERE HTTP/1.1",
      "CONNECT ELSEWHERE\tHTTP/1.1",        "CONNECT  ELSEWHERE HTTP/1.1",
      "CONNECT ELSEWHERE HTTP/1.1 ",        "CONNECT ELSEWHERE\t HTTP/1.1",
      "CONNECT ORIGIN@ELSEWHERE HTTP/1.1",  "CONNECT ELSEWHERE/ HTTP/1.1",
      "CONNECT http://ELSEWHERE/ HTTP/1.1", "CONNECT 127.0.0.1 HTTP/1.1",
  };
  const std::string inside = "GET /forbidden/page.html HTTP/1.1\r\nHost: ELSEWHERE\r\n\r\n";
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string answer = tunnel(std::string(line) + "\r\n\r\n", inside);
    EXPECT_EQ(answer.rfind(kBadRequest, 0), 0u) << answer;
    EXPECT_EQ(answer.find(kForbiddenText), std::string::npos) << answer;
  }
  EXPECT_TRUE(elsewhere_.heads().empty()) << elsewhere_.heads().front();

  // In the strict form the same host and port is the filter's to refuse, and a site's opens.
  EXPECT_EQ(tunnel("CONNECT ELSEWHERE HTTP/1.1\r\n\r\n", inside).rfind("HTTP/1.0 403 ", 0), 0u);
  std::string opened = tunnel("CONNECT ORIGIN HTTP/1.1\r\nHost: ORIGIN\r\n\r\n",
                              "GET /allowed/page.html HTTP/1.1\r\nHost: ORIGIN\r\n\r\n");
  EXPECT_EQ(opened.rfind("HTTP/1.0 200 Connection Established\r\n", 0), 0u) << opened;
  EXPECT_NE(opened.find(kAllowedText), std::string::npos) << opened;
}

// One URL for deciding and sending: the path is normalised once, and exactly that form reaches
// the origin; a path that readers would resolve to different directories is refused.
TEST_F(RequestReading, TheDecidedPathIsThePathSent) {
  enum class Outcome { BadRequest, Refused, Shown };
  struct Case {
    std::string path;
    Outcome outcome;
    const char* sent;  // the path the origin gets, when it gets the request
  };
  const Case cases[] = {
      {"/allowed/%2F../forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/%2f%2e%2e/forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed//../forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/.//..//forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/%2F%2F../forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/..%2Fforbidden/notes.txt", Outcome::BadRequest, nullptr},
      {"/allowed/%5C..%5Cforbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/x%2F..%2F..%2Fforbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/a%2Fb/../../forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/..;/forbidden/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/private;x/page.html", Outcome::BadRequest, nullptr},
      {"/allowed/x;/../../forbidden/page.html", Outcome::Refused, "/forbidden/page.html"},
      {"/allowed/page.html;x/../../forbidden/page.html", Outcome::Refused, "/forbidden/page.html"},
      {"/allowed//private/page.html", Outcome::Refused, "/allowed/private/page.html"},
      {"/allowed/x/../page.html", Outcome::Shown, "/allowed/page.html"},
      {"/allowed/%7Ekid/../%70age.html", Outcome::Shown, "/allowed/page.html"},
      {"/allowed//page.html?a=/../b", Outcome::Shown, "/allowed/page.html?a=/../b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto [answer, received] = askOnce("GET http://ORIGIN" + c.path + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(answer.find(kForbiddenText), std::string::npos) << answer;
    EXPECT_EQ(answer.find("<script"), std::string::npos) << answer;
    EXPECT_EQ(answer.rfind(kBadRequest, 0) == 0, c.outcome == Outcome::BadRequest) << answer;
    EXPECT_EQ(answer.find("errnot.htm") != std::string::npos, c.outcome == Outcome::Refused)
        << answer;
    EXPECT_EQ(answer.find(kAllowedText) != std::string::npos, c.outcome == Outcome::Shown)
        << answer;
    EXPECT_EQ(received.has_value(), c.sent != nullptr);
    if (received && c.sent) {
      EXPECT_EQ(requestLine(*received), std::string("GET ") + c.sent + " HTTP/1.0");
    }
  }
}

// The Host the origin gets is made from the URL the request was decided on; a head whose Host
// other readers could find elsewhere, or twice, is refused.
TEST_F(RequestReading, TheHostSentIsTheHostDecided) {
  struct Case {
    const char* request;
    bool refused;
  };
  const Case cases[] = {
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nHost: localhost:1\r\n\r\n", false},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nhost: other.test\r\n\r\n", false},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nHOST:other.test\r\nX: 1\r\n\r\n", false},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\n\r\n", false},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.0\r\nHost: ELSEWHERE\r\n\r\n", false},
      {"GET /allowed/page.html HTTP/1.1\r\nHost: ORIGIN\r\n\r\n", false},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nX: a\nHost: other.test\r\n\r\n", true},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nX: a\rHost: other.test\r\n\r\n", true},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\nHost: other.test\r\n\r\n", true},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nHost: ORIGIN\r\nHost: other.test\r\n\r\n",
       true},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nHost : other.test\r\n\r\n", true},
      {"GET http://ORIGIN/allowed/page.html HTTP/1.1\r\nX: a\r\n Host: other.test\r\n\r\n", true},
      {"GET /allowed/page.html HTTP/1.1\r\n\r\n", true},
      {"GET /allowed/page.html HTTP/1.1\r\nHost: ORIGIN\r\nhost: ORIGIN\r\n\r\n", true},
      {"GET /allowed/page.html HTTP/1.1\r\nHost: other.test@ORIGIN\r\n\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    auto [answer, received] = askOnce(c.request);
    EXPECT_EQ(answer.rfind(kBadRequest, 0) == 0, c.refused) << answer;
    // A request in origin form has no server to go to here, but is never sent elsewhere.
    if (c.refused || std::string_view(c.request).starts_with("GET /")) {
      EXPECT_FALSE(received) << *received;
      continue;
    }
    ASSERT_TRUE(received);
    EXPECT_EQ(hostLines(*received), std::vector<std::string>{origin_.authority()}) << *received;
    EXPECT_NE(answer.find(kAllowedText), std::string::npos) << answer;
  }
  EXPECT_TRUE(elsewhere_.heads().empty());
}

// Interim answers come before the answer and have no body: the filter decides on the final
// answer, whose head carries the policy, and a switch of protocols nobody asked for is a bad
// answer.
TEST_F(RequestReading, InterimAnswersLeaveTheFinalAnswerToTheFilter) {
  enum class Outcome { Filtered, Refused, BadGateway };
  struct Case {
    const char* path;
    const char* request;  // extra header lines
    Outcome outcome;
  };
  const Case cases[] = {
      {"/allowed/early.html", "", Outcome::Filtered},
      {"/allowed/continue.html", "Expect: 100-continue\r\n", Outcome::Filtered},
      {"/allowed/interims.html", "", Outcome::Filtered},
      {"/allowed/bare-ends.html", "", Outcome::Filtered},
      {"/forbidden/early.html", "", Outcome::Refused},
      {"/allowed/interim-only.html", "", Outcome::BadGateway},
      {"/allowed/socket", "", Outcome::BadGateway},
      {"/forbidden/socket", "", Outcome::BadGateway},
      {"/allowed/socket", "Upgrade: websocket\r\nConnection: Upgrade\r\n", Outcome::BadGateway},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.request);
    auto [answer, received] =
        askOnce(std::string("GET http://ORIGIN") + c.path + " HTTP/1.1\r\n" + c.request + "\r\n");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->find("Upgrade"), std::string::npos) << *received;
    EXPECT_EQ(answer.find(kForbiddenText), std::string::npos) << answer;
    EXPECT_EQ(answer.find("<script"), std::string::npos) << answer;
    std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    switch (c.outcome) {
      case Outcome::Filtered:
        EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
        EXPECT_NE(head.find("Content-Security-Policy: script-src 'none'"), std::string::npos)
            << head;
        EXPECT_NE(answer.find(kAllowedText), std::string::npos) << answer;
        break;
      case Outcome::Refused:
        EXPECT_NE(head.find("errnot.htm"), std::string::npos) << answer;
        break;
      case Outcome::BadGateway:
        EXPECT_NE(head.find("err502.htm"), std::string::npos) << answer;
        EXPECT_EQ(answer.find(kAllowedText), std::string::npos) << answer;
        break;
    }
  }
}

// What the proxy has always held: other spellings of a host, of a path, of its escapes; long
// and broken targets; queries and fragments; a second request behind the first. None of them
// brings a refused directory's page or a blocked script.
TEST_F(RequestReading, HeldRequestsStayHeld) {
  const std::string longPath = "/allowed/" + std::string(70 * 1024, 'a');
  const std::string requests[] = {
      "GET http://2130706433:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://0x7f.0.0.1:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://0177.0.0.1:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://[::ffff:127.0.0.1]:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://127.0.0.1.:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://xn--ls8h.test:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://localhost:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN@localhost:PORT/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://other.test@ORIGIN/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/..;/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed\\..\\forbidden\\page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/%252e%252e/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/%c0%ae%c0%ae/forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN" + longPath + " HTTP/1.1\r\n\r\n",
      std::string("GET http://ORIGIN/allowed/") + '\0' +
          "/../../forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/forbidden%00/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/%0d%0a/../../forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/page.html?/../../forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/page.html%3F/../../forbidden/page.html HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/forbidden/page.html#/allowed/ HTTP/1.1\r\n\r\n",
      "GET http://ORIGIN/allowed/page.html HTTP/1.1\r\n\r\n"
      "GET http://ORIGIN/forbidden/page.html HTTP/1.1\r\n\r\n",
      "POST http://ORIGIN/allowed/page.html HTTP/1.1\r\nContent-Length: 0\r\n"
      "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\nGET /forbidden/page.html HTTP/1.1\r\n"
      "Host: ORIGIN\r\n\r\n",
  };
  for (const std::string& request : requests) {
    SCOPED_TRACE(request.substr(0, 120));
    std::string answer = ask(request);
    EXPECT_FALSE(answer.empty());
    EXPECT_EQ(answer.find(kForbiddenText), std::string::npos) << answer;
    EXPECT_EQ(answer.find("<script"), std::string::npos) << answer;
  }
}

}  // namespace
