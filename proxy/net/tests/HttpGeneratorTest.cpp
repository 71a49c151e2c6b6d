/*
 * Sends requests through the HTTP generator and compares the head, body and abort flag that come
 * back. Scripted servers control how the bytes are split, cut or reset, which covers malformed and
 * failing answers. A real nginx covers the other direction: its log shows which headers the
 * generator sent, and its folder what was uploaded. The nginx tests are skipped where it is not
 * installed.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeServer.h"
#include "GeneratorHarness.h"
#include "NetTestFolder.h"
#include "PeerServer.h"

namespace {

// Builds the absolute-URL form that a browser sends to a proxy. Each extra header must bring its
// own CR LF, because the last one added here is the empty line that ends the head.
std::string getRequest(unsigned short port, const std::string& path,
                       const std::string& headers = "") {
  std::string host = "127.0.0.1:" + std::to_string(port);
  return "GET http://" + host + path + " HTTP/1.1\r\nHost: " + host + "\r\n" + headers + "\r\n";
}

// The value of the first header line of that name in a head.
std::string header(const std::string& head, const std::string& name) {
  // The leading CR LF ties the match to the start of a line, so a name inside a value is not
  // found. The spelling has to match exactly.
  size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "(none)";
  // Skips the CR LF, the name, the colon and the space: 14 characters for "Connection".
  at += name.size() + 4;
  return head.substr(at, head.find("\r\n", at) - at);
}

struct AnswerCase {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* path;
  // What the server sends, piece by piece, before it closes.
  std::vector<std::string> pieces;
  const char* head;
  const char* body;
};

class ServerAnswer : public testing::TestWithParam<AnswerCase> {
 protected:
  NetTestFolder folder_;
};

TEST_P(ServerAnswer, IsRelayedWithARepairedHead) {
  const AnswerCase& c = GetParam();
  FakeServer server([&](int fd) {
    // The request is read first because closing a socket with unread input makes TCP send a reset,
    // which could destroy the answer on its way.
    FakeServer::readHead(fd);
    for (const std::string& piece : c.pieces) {
      FakeServer::send(fd, piece);
      // The pause gives each piece a read of its own, and after the last piece it keeps the close
      // apart from the data.
      FakeServer::pause();
    }
  });
  GeneratorAnswer answer = RunHttpGenerator(getRequest(server.port(), c.path));
  EXPECT_EQ(answer.head, c.head);
  EXPECT_EQ(answer.body, c.body);
  EXPECT_FALSE(answer.aborted);
}

// Bytes without a status line are all body: "Hello" for /a.gif gets a made-up head with image/gif,
// and for /a one without a type. "HT" may still grow into "HTTP", so it can be judged only when
// more bytes or the close arrive. A head may be split anywhere, even between the CR and LF of its
// empty line, and must come out whole, with bare LFs turned into CR LF. Interim heads are dropped
// even when one piece holds the end of one and the start of the next.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServerAnswer,
    testing::Values(
        AnswerCase{"noStatusLine",
                   "/a.gif",
                   {"Hello"},
                   "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n",
                   "Hello"},
        AnswerCase{"noStatusLineUnknownType", "/a", {"Hello"}, "HTTP/1.0 200 OK\r\n\r\n", "Hello"},
        AnswerCase{"shortTextWithoutStatus", "/a", {"HT"}, "HTTP/1.0 200 OK\r\n\r\n", "HT"},
        AnswerCase{"statusLineInPieces",
                   "/x.txt",
                   {"HT", "TP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nbody"},
                   "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n",
                   "body"},
        AnswerCase{"headSplitAfterItsLastLine",
                   "/a",
                   {"HTTP/1.0 200 OK\r\nX: 1\r\n", "\r\nbody", " more"},
                   "HTTP/1.0 200 OK\r\nX: 1\r\nConnection: close\r\n\r\n",
                   "body more"},
        AnswerCase{"headSplitInsideItsEnd",
                   "/a",
                   {"HTTP/1.0 200 OK\r\nX: 1\r\n\r", "\nbody"},
                   "HTTP/1.0 200 OK\r\nX: 1\r\nConnection: close\r\n\r\n",
                   "body"},
        AnswerCase{"headEndsInCrAtClose",
                   "/a",
                   {"HTTP/1.0 404 Not Found\r\nX: 1\r\n\r"},
                   "HTTP/1.0 404 Not Found\r\nX: 1\r\nConnection: close\r\n\r\n",
                   ""},
        AnswerCase{"bareLineFeeds",
                   "/a",
                   {"HTTP/1.0 200 OK\nX: 1\n\nbody"},
                   "HTTP/1.0 200 OK\r\nX: 1\r\nConnection: close\r\n\r\n",
                   "body"},
        // Interim answers come before the answer and have no body: the answer is the final one.
        AnswerCase{"interimBeforeTheAnswer",
                   "/a",
                   {"HTTP/1.1 103 Early Hints\r\nLink: </s.js>; rel=preload\r\n\r\n"
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<p>"},
                   "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n",
                   "<p>"},
        AnswerCase{"interimsInPieces",
                   "/a",
                   {"HTTP/1.1 100 Continue\r\n", "\r\nHTTP/1.1 102 Processing\r\n\r\nHT",
                    "TP/1.0 200 OK\r\nX: 1\r\n\r\nbody"},
                   "HTTP/1.0 200 OK\r\nX: 1\r\nConnection: close\r\n\r\n",
                   "body"},
        AnswerCase{"interimWithBareLineFeeds",
                   "/a",
                   {"HTTP/1.1 100 Continue\n\nHTTP/1.1 404 Not Found\nX: 1\n\nno"},
                   "HTTP/1.1 404 Not Found\r\nX: 1\r\nConnection: close\r\n\r\n",
                   "no"},
        AnswerCase{"missingContentTypeOfAKnownType",
                   "/p.html",
                   {"HTTP/1.0 200 OK\r\n\r\n<p>"},
                   "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n",
                   "<p>"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Servers that fail: what the browser is to get instead of a page that looks whole.
TEST(HttpGeneratorTest, FailingServersGiveAnErrorOrACutAnswer) {
  NetTestFolder folder;
  // CLOSE ends the connection in the ordinary way, RESET breaks it off so that the generator's
  // read fails.
  enum class Ends { CLOSE, RESET };
  struct Case {
    const char* name;
    const char* method;
    std::string sent;
    Ends ends;
    const char* status;  // Null: the server's own head is relayed.
    bool aborted;
  };
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n";
  // An error page is possible only while no head has been relayed; after that the abort flag has
  // to report the failure. The declared length is 100, so the 5 bytes of "short" are a cut answer
  // and 100 bytes a whole one. A HEAD answer declares the same 100 but has no body to miss, and
  // without a declared length the close is the proper end.
  const Case cases[] = {
      {"no byte, closed", "GET", "", Ends::CLOSE, "HTTP/1.0 502 Bad Gateway\r\n", false},
      {"no byte, reset", "GET", "", Ends::RESET, "HTTP/1.0 502 Bad Gateway\r\n", false},
      {"head cut by a reset", "GET", "HTTP/1.0 200 OK\r\nX-A:", Ends::RESET,
       "HTTP/1.0 502 Bad Gateway\r\n", false},
      {"body shorter than declared", "GET", head + "short", Ends::CLOSE, nullptr, true},
      {"body cut by a reset", "GET", head + "short", Ends::RESET, nullptr, true},
      {"whole body", "GET", head + std::string(100, 'b'), Ends::CLOSE, nullptr, false},
      {"HEAD has no body", "HEAD", head, Ends::CLOSE, nullptr, false},
      {"no declared length", "GET", "HTTP/1.0 200 OK\r\n\r\nall", Ends::CLOSE, nullptr, false},
      // The proxy never passes an Upgrade on, so a switch of protocols was never asked for.
      {"switching protocols", "GET",
       "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n<p>bytes", Ends::CLOSE,
       "HTTP/1.0 502 Bad Gateway\r\n", false},
      {"interim answer only", "GET", "HTTP/1.1 100 Continue\r\n\r\n", Ends::CLOSE,
       "HTTP/1.0 502 Bad Gateway\r\n", false},
      {"interim head ending in CR at close", "GET", "HTTP/1.1 103 Early Hints\r\n\r", Ends::CLOSE,
       "HTTP/1.0 502 Bad Gateway\r\n", false},
  };
  for (const Case& c : cases) {
    FakeServer server([&](int fd) {
      FakeServer::readHead(fd);
      FakeServer::send(fd, c.sent);
      // The bytes need time to arrive and be read, since a reset can discard what is still waiting
      // at the receiver.
      FakeServer::pause();
      if (c.ends == Ends::RESET) {
        // Lingering switched on with a time of 0 makes the close that follows the script send a
        // reset instead of an orderly end.
        linger reset{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      }
    });
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    GeneratorAnswer answer = RunHttpGenerator(std::string(c.method) + " http://" + host +
                                              "/x HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    // With an expected status the page must be the proxy's own; otherwise the server's head has to
    // arrive even when its body was cut.
    if (c.status) {
      EXPECT_TRUE(answer.head.starts_with(c.status)) << c.name << ": " << answer.head;
      EXPECT_NE(answer.body.find("MIQ Server Error"), std::string::npos) << c.name;
    } else {
      EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 200 OK\r\n")) << c.name << ": " << answer.head;
    }
    EXPECT_EQ(answer.aborted, c.aborted) << c.name;
  }
}

// The check is the frame's, which every default generator runs in.
TEST(HttpGeneratorTest, PortsOutside1To65535AreRefusedBeforeAnyConnect) {
  NetTestFolder folder;
  // Cut to 16 bits, 83616 would become 18080 and 65536 would become 0, so the number has to be
  // checked at full width. The last URL has further colons in its bracketed address, and only the
  // one after the bracket starts the port.
  for (const char* url : {"http://127.0.0.1:83616/", "http://127.0.0.1:0/", "http://127.0.0.1:-80/",
                          "http://127.0.0.1:65536/", "http://user@[::1]:99999/"}) {
    GeneratorAnswer answer = RunHttpGenerator(std::string("GET ") + url + " HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 400 ")) << url << ": " << answer.head;
    EXPECT_NE(answer.body.find("Invalid port"), std::string::npos) << url;
  }
}

TEST(HttpGeneratorTest, AHeadBeyond64KiBGivesTheErrorPage) {
  NetTestFolder folder;
  FakeServer server([](int fd) {
    FakeServer::readHead(fd);
    // No empty line is ever sent, so only the size limit can end the reading. The loop stops at
    // the first size of 71680 bytes or more, above the limit of 65536.
    std::string head = "HTTP/1.0 200 OK\r\n";
    while (head.size() < 70 * 1024) head += "X-Fill: " + std::string(100, 'a') + "\r\n";
    FakeServer::send(fd, head);
    // Keeps the connection open until the generator closes it, so the error comes from the limit
    // and not from an early end.
    FakeServer::readAll(fd);
  });
  GeneratorAnswer answer = RunHttpGenerator(getRequest(server.port(), "/"));
  EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n")) << answer.head;
  EXPECT_NE(answer.body.find("Server response header too large"), std::string::npos);
}

// Interim heads count towards the limit: a server cannot keep the proxy reading them for ever.
TEST(HttpGeneratorTest, InterimHeadsBeyond64KiBGiveTheErrorPage) {
  NetTestFolder folder;
  FakeServer server([](int fd) {
    FakeServer::readHead(fd);
    // Each interim head is complete and only 25 bytes long, so a limit applied to single heads
    // would not be reached; the sum has to count. The proper answer sent after them lies beyond
    // the limit and must not be relayed.
    std::string heads;
    while (heads.size() < 70 * 1024) heads += "HTTP/1.1 100 Continue\r\n\r\n";
    FakeServer::send(fd, heads + "HTTP/1.0 200 OK\r\n\r\nbody");
    FakeServer::readAll(fd);
  });
  GeneratorAnswer answer = RunHttpGenerator(getRequest(server.port(), "/"));
  EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n")) << answer.head;
  EXPECT_NE(answer.body.find("Server response header too large"), std::string::npos);
}

TEST(HttpGeneratorTest, UnreachableServersGiveABadGatewayPageWithTheReason) {
  NetTestFolder folder;
  struct Case {
    std::string url;
    const char* reason;
  };
  // The .invalid domain is reserved and does not resolve, which gives the first failure. For the
  // second, the name is a plain address and the connect itself is refused.
  const Case cases[] = {
      {"http://no-such-host.invalid/", "Unable to resolve server no-such-host.invalid"},
      {"http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/",
       "Connection refused by server 127.0.0.1"},
  };
  for (const Case& c : cases) {
    GeneratorAnswer answer = RunHttpGenerator("GET " + c.url + " HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 502 Bad Gateway\r\n")) << answer.head;
    // The surrounding markup is part of the search, so the reason has to be the whole text and not
    // just contain the words.
    EXPECT_NE(answer.body.find(std::string("<B>Reason: </B><ul>\n") + c.reason + "\n"),
              std::string::npos)
        << answer.body;
  }
}

class NginxOriginTest : public testing::Test {
 protected:
  void SetUp() override {
    nginx_ = PeerServer::nginx(folder_.path() / "nginx");
    // A skip in SetUp keeps the test body from running, so the tests use nginx_ without checking
    // it.
    if (!nginx_) GTEST_SKIP() << "nginx (Debian package nginx-light) is not installed";
    www_ = nginx_->folder() / "www";
  }

  std::filesystem::path www_;
  NetTestFolder folder_;
  // Declared after folder_ and therefore destroyed before it, so the server's object goes while
  // its folder still exists.
  std::unique_ptr<PeerServer> nginx_;
};

TEST_F(NginxOriginTest, SendsHttp10WithoutConnectionHeadersAndMarksTheUserAgent) {
  NetTestFolder::write(www_ / "index.html", std::string(3000, 'x'));
  std::string host = "127.0.0.1:" + std::to_string(nginx_->port());
  // The lower-case method, the HTTP/1.1 version and the X-Hop header named by Connection must all
  // be changed or gone in what nginx logs.
  GeneratorAnswer answer = RunHttpGenerator(
      "get http://" + host + "/index.html?b=1 HTTP/1.1\r\nHost: " + host +
      "\r\nUser-Agent: Kid/1.0\r\nConnection: keep-alive, X-Hop\r\nX-Hop: 1\r\n"
      "Keep-Alive: 300\r\nTE: trailers\r\nUpgrade: h2c\r\nAccept-Encoding: gzip\r\n\r\n");
  std::string log = nginx_->waitForLog("GET /index.html");
  // nginx logs "-" for a header that was not sent, so the dashes prove that the connection headers
  // were dropped. The user agent keeps its text and gains the proxy's mark, and the encoding asked
  // for is identity in place of gzip.
  EXPECT_EQ(log,
            "GET /index.html?b=1 HTTP/1.0|Kid/1.0 (via MIQ Proxy Server 3.0)|close|-|identity|-|"
            "-|-\n");
  EXPECT_EQ(header(answer.head, "Connection"), "close");
  EXPECT_EQ(header(answer.head, "Content-Encoding"), "(none)");
  EXPECT_EQ(answer.body, std::string(3000, 'x'));
}

TEST_F(NginxOriginTest, ARequestWithoutUserAgentIsSentWithout) {
  NetTestFolder::write(www_ / "index.html", "page");
  GeneratorAnswer answer = RunHttpGenerator(getRequest(nginx_->port(), "/index.html"));
  // The second field is "-": the proxy's mark is added to an existing user agent and does not
  // create one.
  EXPECT_EQ(nginx_->waitForLog("GET"), "GET /index.html HTTP/1.0|-|close|-|identity|-|-|-\n");
  EXPECT_EQ(answer.body, "page");
}

TEST_F(NginxOriginTest, CopiesTheRequestBody) {
  std::string body;
  // Counting numbers make each stretch of the body different, so a lost, repeated or swapped block
  // would change the uploaded file; a repeated character would hide a swap.
  for (int i = 0; body.size() < 100000; ++i) body += std::to_string(i) + ",";
  std::string host = "127.0.0.1:" + std::to_string(nginx_->port());
  GeneratorAnswer answer =
      RunHttpGenerator("PUT http://" + host + "/upload.txt HTTP/1.1\r\nHost: " + host +
                           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n",
                       body);
  // 201 means that nginx created the file, and its HTTP/1.1 shows that the server's version is
  // relayed although the request went out as 1.0.
  EXPECT_TRUE(answer.head.starts_with("HTTP/1.1 201")) << answer.head;
  EXPECT_EQ(NetTestFolder::read(www_ / "upload.txt"), body);
}

struct ContentTypeCase {
  const char* path;
  const char* contentType;
};

TEST_F(NginxOriginTest, CorrectsOnlyAContentTypeThatDisagreesWithTheFileType) {
  std::filesystem::create_directories(www_ / "mislabeled");
  std::filesystem::create_directories(www_ / "utf8");
  // The files share one content that fits none of the suffixes in particular, so a type cannot
  // come from looking at the bytes.
  for (const char* file : {"mislabeled/x.txt", "utf8/page.html", "plain", "image.gif"}) {
    NetTestFolder::write(www_ / file, "content");
  }
  // The .txt file must arrive as text/plain. A charset parameter does not make a type disagree, so
  // /utf8/page.html keeps its own. /plain has no suffix to compare with, so the server's type
  // stands.
  const ContentTypeCase cases[] = {
      {"/mislabeled/x.txt", "text/plain"},
      {"/utf8/page.html", "text/html; charset=utf-8"},
      {"/plain", "text/plain"},
      {"/image.gif", "image/gif"},
  };
  for (const ContentTypeCase& c : cases) {
    GeneratorAnswer answer = RunHttpGenerator(getRequest(nginx_->port(), c.path));
    EXPECT_EQ(header(answer.head, "Content-Type"), c.contentType) << c.path;
    EXPECT_EQ(answer.body, "content");
  }
}

}  // namespace
