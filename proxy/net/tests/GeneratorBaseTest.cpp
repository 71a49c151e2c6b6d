/*
 * Checks the building blocks that the protocol generators share: choosing a file type, finding the
 * end of a head, rewriting heads for a connection that closes, and producing error pages and
 * connect errors. Most tests walk a table and print the failing row's input. The error page tests
 * instead write through a data buffer and read the page back from its other end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataBufferStatus.h"
#include "Http10Head.h"
#include "HttpHeadEnd.h"
#include "MIQProtocolGenerator.h"
#include "ProtocolException.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_ParseMime.h"

namespace {

struct FileTypeCase {
  const char* name;
  int fallback;
  int type;
};

TEST(FileTypeTest, MapsNamesToRows) {
  // The last suffix decides, whatever its case: "a.b.txt" gives 22 and "PAGE.HTML" 23. A name
  // without a suffix ("notes") or with an empty one ("archive.") gives the fallback back, here 5
  // and 7, while "readme" is recognised as a whole name.
  const FileTypeCase cases[] = {
      {"page.html", 0, 23}, {"PAGE.HTML", 0, 23}, {"index.asp", 0, 23}, {"a.tar.Z", 0, 9},
      {"notes", 5, 5},      {"readme", 0, 22},    {"README", 0, 22},    {"archive.", 7, 7},
      {".profile", 0, 0},   {"x.jpeg", 0, 2},     {"clip.MPG", 0, 16},  {"song.mp2", 0, 14},
      {"a.b.txt", 0, 22},   {"x.htm l", 0, 0},
  };
  for (const FileTypeCase& c : cases) {
    EXPECT_EQ(MIQProtocolGenerator::getFileType(c.name, c.fallback), c.type) << c.name;
  }
  EXPECT_STREQ(MIQProtocolGenerator::mimeType(4), "image/x-MS-bmp");
  EXPECT_STREQ(MIQProtocolGenerator::listingTag(MIQProtocolGenerator::FILETYPE_DIRECTORY), "[DIR]");
  EXPECT_STREQ(MIQProtocolGenerator::listingTag(MIQProtocolGenerator::FILETYPE_LINK), "[LNK]");
  EXPECT_STREQ(MIQProtocolGenerator::mimeType(28), "application/octet-stream");
  // A negative type must give the unknown tag, not an entry of the table.
  EXPECT_STREQ(MIQProtocolGenerator::listingTag(-1), "[UNK]");
}

struct HeadEndCase {
  const char* text;
  // True when no more bytes will come, so an end that could still grow has to be taken as it is.
  bool final;
  // The offset of the first body byte, or npos while the head is incomplete.
  size_t end;
};

TEST(HeadEndTest, FindsEveryLineEndMix) {
  constexpr size_t none = std::string::npos;
  const HeadEndCase cases[] = {
      {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody", false, 25},
      {"HTTP/1.0 200 OK\nA: b\n\nbody", false, 22},
      {"H\r\rx", false, 3},
      {"H\r\n\nx", false, 4},
      {"H\n\r\nx", false, 4},
      {"H\n\r\r\nx", false, 5},
      {"H\n\r\rx", false, 4},
      {"HTTP/1.0 200 OK\r\nA: b\r\n", false, none},
      // An end that stops at a CR on the last byte may still grow by a LF.
      {"H\r\n\r", false, none},
      {"H\r\n\r", true, 4},
      {"H\r\n\r\n", false, 5},
      {"H\n\r", false, none},
  };
  for (const HeadEndCase& c : cases) {
    // PrintToString shows CR and LF as escapes, so the rows can be told apart in a failure
    // message.
    EXPECT_EQ(FindHeadEnd(c.text, c.final), c.end) << testing::PrintToString(c.text);
  }
}

TEST(Http10HeadTest, RequestDropsConnectionHeadersAndAsksForIdentity) {
  _DocumentInfo facts;
  // X-Hop is dropped only because the Connection header names it; the other connection headers go
  // by their own names. The lower-case method and the absolute URL check that the direct request
  // line is rebuilt as "GET /a?q HTTP/1.0".
  facts.setRequest(
      "get http://h/a?q HTTP/1.1\r\nHost: h\r\nConnection: keep-alive, X-Hop\r\nX-Hop: 1\r\n"
      "Proxy-Connection: keep-alive\r\nKeep-Alive: 300\r\nTE: trailers\r\nTrailer: X\r\n"
      "Upgrade: websocket\r\nAccept-Encoding: gzip, br\r\nAccept: */*\r\n\r\n");
  EXPECT_EQ(Http10Head::request(facts, false),
            "GET /a?q HTTP/1.0\r\nHost: h\r\nConnection: close\r\nAccept-Encoding: identity\r\n"
            "Accept: */*\r\n\r\n");
  // Through an upstream proxy the line keeps the method and URL as the request has them.
  EXPECT_EQ(Http10Head::request(facts, true).substr(0, 22), "get http://h/a?q HTTP/");
}

// The server that answers is the one the request was decided for: the Host line is made from
// the URL, whatever the browser wrote, in whatever spelling and however many times.
TEST(Http10HeadTest, HostIsMadeFromTheUrl) {
  // The rows cover a wrong Host, two Host lines in different spellings, and none at all. A port in
  // the URL is kept in the Host line, and an IPv6 address keeps its brackets.
  struct Case {
    const char* head;
    const char* sent;
  } cases[] = {
      {"GET http://h.test/ HTTP/1.1\r\nHost: other.test\r\n\r\n",
       "GET / HTTP/1.0\r\nHost: h.test\r\n"},
      {"GET http://h.test:8080/ HTTP/1.1\r\nhost: a\r\nX: 1\r\nHOST: b\r\n\r\n",
       "GET / HTTP/1.0\r\nHost: h.test:8080\r\nX: 1\r\n"},
      {"GET http://[::1]:81/x HTTP/1.1\r\n\r\n", "GET /x HTTP/1.0\r\nHost: [::1]:81\r\n"},
      {"GET http://h.test/ HTTP/1.1\r\n\r\n", "GET / HTTP/1.0\r\nHost: h.test\r\n"},
  };
  for (const Case& c : cases) {
    _DocumentInfo facts;
    facts.setRequest(c.head);
    // rfind with position 0 can match only at the start, so the result 0 means that the request
    // begins with the expected text.
    EXPECT_EQ(Http10Head::request(facts, false).rfind(c.sent, 0), 0u)
        << Http10Head::request(facts, false);
  }
  _DocumentInfo broken;
  // The request line has no HTTP version, and request must throw rather than make a line from it.
  broken.setRequest("GET http://h.test/\r\n\r\n");
  EXPECT_THROW(Http10Head::request(broken, false), ProtocolException);
}

TEST(Http10HeadTest, ResponseKeepsItsHeadersAndCloses) {
  _ParseMime head(
      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: Keep-Alive\r\n"
      "Keep-Alive: timeout=5\r\nContent-Length: 3\r\n\r\n");
  // The head is edited in place: the Connection value changes where it stands, Keep-Alive goes,
  // and the status line keeps its HTTP/1.1.
  Http10Head::closeConnection(head);
  EXPECT_STREQ(head.getRawMime(),
               "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
               "Content-Length: 3\r\n\r\n");
}

// A response buffer with the request's facts, as the engine hands it to a generator.
class ErrorPageTest : public testing::Test {
 protected:
  // The writer's constructor stores the first reader in first_, which answer_ then takes over.
  // Members are initialised in the order of their declaration, so first_, writer_ and answer_ must
  // keep theirs.
  ErrorPageTest() : writer_(&first_, 0), answer_(first_) {
    writer_.docInfo()->setRequest("GET http://h/<script>alert('x')</script>&a=1 HTTP/1.0\r\n\r\n");
  }

  // Generates the page into the buffer, keeps its head in head_ and returns its body. The page is
  // written completely before the first read, and the loop ends at the first status that is not
  // OK.
  std::string page(ProtocolException& e) {
    MIQProtocolGenerator::generateError(&writer_, e);
    head_ = answer_->docInfo(1)->header();
    std::string body;
    char piece[1024];
    int got = 0;
    while (answer_->readData(piece, sizeof piece, got, 0) == DataBufferStatus::OK) {
      body.append(piece, static_cast<size_t>(got));
    }
    return body;
  }

  _DataBufferRead* first_ = nullptr;
  _DataBufferWrite writer_;
  std::unique_ptr<_DataBufferRead> answer_;
  std::string head_;
};

TEST_F(ErrorPageTest, EscapesTheUrlAndTheReason) {
  ProtocolException e(ProtocolException::FAILURE, "Unable to resolve server <b>evil</b>");
  std::string body = page(e);
  // The Date value changes with the clock, so only the text before and after it is compared.
  EXPECT_TRUE(head_.starts_with("HTTP/1.0 400 MIQ Server Error\r\nDate: ")) << head_;
  EXPECT_TRUE(
      head_.ends_with(" GMT\r\nServer: MIQ Proxy Server 3.0\r\nContent-type: text/html\r\n\r\n"))
      << head_;
  // Markup in the URL and in the reason must arrive as text: the quotes become &#39; and the
  // ampersand &amp;. Without causes the page stops after the reason's list.
  EXPECT_EQ(body,
            "<HTML>\n<HEAD>\n<TITLE>MIQ Server Error</TITLE>\n</HEAD>\n<BODY>\n<H1>MIQ Server "
            "Error</H1>\n<b>Can't Access Document: </b>\n<ul>\n"
            "http://h/&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;a=1"
            "</ul><br>\n<B>Reason: </B><ul>\nUnable to resolve server &lt;b&gt;evil&lt;/b&gt;"
            "\n</ul>\n");
}

TEST_F(ErrorPageTest, OnlyAPageWithCausesClosesItsBody) {
  ProtocolException e(ProtocolException::FAILURE, "");
  // Causes are inserted as markup, unlike the reason, so the <li> has to come out unescaped.
  e.setCauses("<li>one");
  std::string body = page(e);
  EXPECT_TRUE(body.ends_with(
      "<B>Reason: </B><ul>\n\n</ul>\n<B>Possible Causes: </B><ul>\n<li>one\n</ul>\n </BODY>\n"))
      << body;
}

struct ConnectErrorCase {
  int result;
  const char* text;
  bool causes;
};

TEST(ConnectErrorTest, NamesEveryResult) {
  // The results -1, -6 and -7 share one text. Only that text and the one about SOCKS parameters
  // bring a list of possible causes.
  const ConnectErrorCase cases[] = {
      {-8, "Socket connection closed prematurely", false},
      {-5, "Invalid configuration parameters for SOCKS", true},
      {-4, "SOCKS machine refused the connection request", false},
      {-3, "Unable to resolve server name", false},
      {-2, "MIQ socket environment not setup", false},
      {-1, "Unable to reach server", true},
      {-6, "Unable to reach server", true},
      {-7, "Unable to reach server", true},
  };
  for (const ConnectErrorCase& c : cases) {
    try {
      MIQProtocolGenerator::throwConnectError(c.result);
    } catch (const ProtocolException& e) {
      EXPECT_STREQ(e.text(), c.text) << c.result;
      EXPECT_EQ(e.causes() != nullptr, c.causes) << c.result;
      EXPECT_EQ(e.type(), ProtocolException::FAILURE);
      EXPECT_STREQ(e.status(), "502 Bad Gateway") << c.result;
    }
  }
}

}  // namespace
