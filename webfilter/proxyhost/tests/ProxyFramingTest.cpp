// How answers are framed on their way through jvproxy in child mode, before a loopback origin
// that answers byte for byte as its table says: a chunked body reaches the filter and the
// browser decoded (a tag cut by a chunk boundary is still seen whole), a transfer coding the
// proxy does not take is a bad gateway, and an answer of any type that is cut short reaches
// the browser cut short (a reset), never as a whole one.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <map>
#include <string>
#include <vector>

#include "ChildProxy.h"
#include "FakeServer.h"
#include "LoopbackClient.h"

namespace {

enum class End { Close, Reset };

// What the origin sends for one path: the pieces, each in a send of its own, then its end.
struct Answer {
  std::vector<std::string> pieces;
  End end = End::Close;
};

// One chunk: its size in hexadecimal (upper-case when `format` says so), the extension, the
// line end, the data and the line end.
std::string chunk(const std::string& data, const std::string& extension = "",
                  const char* format = "%zx", const std::string& lineEnd = "\r\n") {
  char size[32];
  std::snprintf(size, sizeof size, format, data.size());
  return size + extension + lineEnd + data + lineEnd;
}

const std::string kChunkedPage =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
const std::string kLastChunk = "0\r\n\r\n";

// A page whose script the filter must see, whatever the chunks cut it into.
std::vector<std::string> scriptPage(const std::string& head, const std::vector<std::string>& cut,
                                    const std::string& last = kLastChunk) {
  std::vector<std::string> pieces = {head};
  for (const std::string& part : cut) pieces.push_back(chunk(part));
  pieces.push_back(last);
  return pieces;
}

const std::vector<std::string> kScriptCut = {"<html><body><p>Bonjour</p><scr",
                                             "ipt>alert('coupe')</scr", "ipt></body></html>"};

struct Shown {
  std::string status;              // the start of the status line
  std::vector<std::string> shows;  // in the body
  std::vector<std::string> hides;  // not in the body
  std::string body;                // the whole body, when not empty
};

struct FramingCase {
  const char* name;
  Answer answer;
  Shown shown;
};

const std::string kPicture = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\r\n0\r\n\r\n", 24);

std::vector<FramingCase> framingCases() {
  const std::vector<std::string> pageShows = {"<p>Bonjour</p>", "</html>"};
  // A CR would be a chunk line the proxy let through: the pages hold none.
  const std::vector<std::string> pageHides = {"script", "alert", "\r"};
  const std::string bad502 = "HTTP/1.0 302";
  return {
      {"tag-across-chunks",
       {scriptPage(kChunkedPage, kScriptCut)},
       {"HTTP/1.1 200", pageShows, pageHides, ""}},
      {"sizes-extensions-trailers",
       {{kChunkedPage, chunk("<html><body><p>Bonjour</p><sc", ";name=value", "%zX"),
         chunk("ript>alert('coupe')</script></bo", " ; x", "%zX") + chunk("dy></ht") + chunk("ml") +
             chunk(">\n"),
         "0\r\nX-Trailer: <script>\r\n\r\n"}},
       {"HTTP/1.1 200", pageShows, pageHides, ""}},
      {"lone-line-feeds",
       {{kChunkedPage, chunk(kScriptCut[0], "", "%zx", "\n"), chunk(kScriptCut[1], "", "%zx", "\n"),
         chunk(kScriptCut[2], "", "%zx", "\n") + "0\n\n"}},
       {"HTTP/1.1 200", pageShows, pageHides, ""}},
      {"chunked-over-a-length",
       {scriptPage("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 12\r\n"
                   "transfer-encoding: Chunked\r\n\r\n",
                   kScriptCut)},
       {"HTTP/1.1 200", pageShows, pageHides, ""}},
      {"chunked-text",
       {scriptPage(
           "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n",
           {"Texte ", "en ", "morceaux"})},
       {"HTTP/1.1 200", {}, {}, "Texte en morceaux"}},
      {"chunked-picture",
       {scriptPage(
           "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n",
           {kPicture.substr(0, 10), kPicture.substr(10)})},
       {"HTTP/1.1 200", {}, {}, kPicture}},
      {"gzip-coding",
       {{"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: gzip\r\n\r\n",
         "<html><script>alert(1)</script></html>"}},
       {bad502, {}, {"script"}, ""}},
      {"chunked-then-gzip",
       {scriptPage("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                   "Transfer-Encoding: chunked, gzip\r\n\r\n",
                   {"<html><script>alert(1)</script></html>"})},
       {bad502, {}, {"script"}, ""}},
  };
}

// The answer's head lines that are framing on the browser's connection.
bool framedByTheOrigin(const std::string& head) {
  for (const char* name : {"\r\nTransfer-Encoding:", "\r\ntransfer-encoding:"}) {
    if (head.find(name) != std::string::npos) return true;
  }
  return false;
}

class ProxyFramingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(proxy_.start(
        {{"http://127.0.0.1:" + std::to_string(origin_.port()) + "/kid/", ChildProxy::kBlocked}}));
  }

  // The origin's answer for the path, from whichever table holds it.
  void answer(int fd) {
    std::string head = FakeServer::readHead(fd);
    std::string path = head.substr(head.find(' ') + 1);
    path = path.substr(0, path.find(' '));
    auto found = answers_.find(path);
    if (found == answers_.end()) return;
    for (size_t i = 0; i < found->second.pieces.size(); ++i) {
      if (i > 0) FakeServer::pause();
      FakeServer::send(fd, found->second.pieces[i]);
    }
    if (found->second.end == End::Reset) {
      linger now{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
  }

  struct Received {
    std::string bytes;
    bool reset = false;  // the connection ended with a reset, not a clean close
  };
  Received fetch(const std::string& path) {
    std::string url = "http://127.0.0.1:" + std::to_string(origin_.port()) + path;
    Received got;
    got.bytes = LoopbackClient::exchange(proxy_.port(),
                                         "GET " + url + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                             std::to_string(origin_.port()) + "\r\n\r\n",
                                         &got.reset);
    return got;
  }

  std::map<std::string, Answer> answers_;
  FakeServer origin_{[this](int fd) { answer(fd); }, FakeServer::Serves::EveryConnection};
  ChildProxy proxy_;
};

TEST_F(ProxyFramingTest, ChunkedAnswersReachTheFilterAndTheBrowserDecoded) {
  std::vector<FramingCase> cases = framingCases();
  for (const FramingCase& c : cases) answers_["/kid/" + std::string(c.name)] = c.answer;
  for (const FramingCase& c : cases) {
    Received got = fetch("/kid/" + std::string(c.name));
    size_t end = got.bytes.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << c.name << "\n" << got.bytes;
    std::string head = got.bytes.substr(0, end + 2);
    std::string body = got.bytes.substr(end + 4);
    EXPECT_TRUE(head.starts_with(c.shown.status)) << c.name << "\n" << head;
    EXPECT_FALSE(framedByTheOrigin(head)) << c.name << "\n" << head;
    EXPECT_FALSE(got.reset) << c.name;
    if (!c.shown.body.empty()) {
      EXPECT_EQ(body, c.shown.body) << c.name;
    }
    for (const std::string& text : c.shown.shows)
      EXPECT_NE(body.find(text), std::string::npos) << c.name << " lacks " << text << "\n" << body;
    for (const std::string& text : c.shown.hides)
      EXPECT_EQ(body.find(text), std::string::npos) << c.name << " has " << text << "\n" << body;
    if (c.shown.status == "HTTP/1.0 302") {
      EXPECT_NE(head.find("Location: http://_miq/html/err502.htm\r\n"), std::string::npos)
          << c.name << "\n"
          << head;
    }
  }
}

struct CutCase {
  const char* name;
  std::string type;  // the Content-Type line, or none
  std::string start;
  End end;
};

// 60 KB of the document, of a body declared 500,000 bytes long.
std::string cutHead(const std::string& type) {
  return "HTTP/1.1 200 OK\r\n" + (type.empty() ? "" : "Content-Type: " + type + "\r\n") +
         "Content-Length: 500000\r\n\r\n";
}

std::string filled(const std::string& start, const std::string& repeated) {
  std::string text = start;
  while (text.size() < 60 * 1000) text += repeated;
  return text;
}

TEST_F(ProxyFramingTest, AnAnswerCutShortReachesTheBrowserCutShortWhateverItsType) {
  const std::string html = filled("<html><body>", "<p>Un texte assez long.</p>\n");
  const std::string svg =
      filled("<svg xmlns=\"http://www.w3.org/2000/svg\">", "<text>Mot</text>\n");
  const std::string xml = filled("<?xml version=\"1.0\"?><doc>", "<item>Mot</item>\n");
  const std::string binary = filled(kPicture, std::string(1000, '\0'));
  const CutCase cases[] = {
      {"html", "text/html", html, End::Close},
      {"xhtml", "application/xhtml+xml", html, End::Close},
      {"svg", "image/svg+xml", svg, End::Close},
      {"xml", "application/xml", xml, End::Close},
      {"text-like-html", "text/plain", html, End::Close},
      {"style", "text/css", filled("", "p { color: red }\n"), End::Close},
      {"untyped", "", html, End::Close},
      {"picture", "image/png", binary, End::Close},
      {"bytes", "application/octet-stream", binary, End::Close},
      {"html-reset", "text/html", html, End::Reset},
      {"picture-reset", "image/png", binary, End::Reset},
  };
  for (const CutCase& c : cases) {
    answers_["/kid/" + std::string(c.name)] = {{cutHead(c.type), c.start}, c.end};
  }
  answers_["/kid/chunked-cut"] = {scriptPage(kChunkedPage, {html}, "")};
  answers_["/kid/chunked-broken"] = {{kChunkedPage, chunk(html), "zz\r\n"}};
  for (const CutCase& c : cases) {
    EXPECT_TRUE(fetch("/kid/" + std::string(c.name)).reset) << c.name;
  }
  for (const char* name : {"chunked-cut", "chunked-broken"}) {
    EXPECT_TRUE(fetch("/kid/" + std::string(name)).reset) << name;
  }
  // A refused page cut short still gets its refusal whole.
  answers_["/other/page"] = {{cutHead("text/html"), html}};
  Received refused = fetch("/other/page");
  EXPECT_FALSE(refused.reset);
  EXPECT_NE(refused.bytes.find("Location: http://_miq/html/errnot.htm\r\n"), std::string::npos)
      << refused.bytes;
}

}  // namespace
