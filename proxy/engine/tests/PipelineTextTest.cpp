// The pipeline's text work: where a browser's head ends, what of it is kept, the browser form
// of a response head, and the protocol library binding without a library.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BrowserHead.h"
#include "DLLRequestModule.h"
#include "DefaultGenerators.h"
#include "DefaultHandlers.h"
#include "HeadCollector.h"
#include "HeadText.h"
#include "MIQSocket.h"

namespace {

// The length includes the blank line that ends the head: the 14 bytes of the request line plus CR
// LF CR LF give 18, plus two LF give 16. In the row with X the end is a LF followed by CR LF, so
// 14 + 1 + 4 + 1 + 2 = 22. Text without a blank line, the empty text included, gives 0, which
// therefore means that no end was found.
TEST(HeadTextTest, HeadEndsAtEachMarker) {
  struct Case {
    const char* text;
    size_t length;
  } cases[] = {
      {"GET / HTTP/1.0\r\n\r\nbody", 18},
      {"GET / HTTP/1.0\n\nbody", 16},
      {"GET / HTTP/1.0\r\rbody", 16},
      {"GET / HTTP/1.0\r\n\nbody", 17},
      {"GET / HTTP/1.0\nX: 1\n\r\nbody", 22},
      {"GET / HTTP/1.0\r\nHost: a\r\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HeadText::headLength(c.text), c.length) << c.text;
}

// A head arrives in pieces of any size; what follows its end is kept for the body, and the head
// is handed on in its one form.
TEST(HeadCollectorTest, CompletesOrRefusesWhateverThePieces) {
  using Status = HeadCollector::Status;
  struct Case {
    std::vector<std::string> pieces;
    Status status;
    const char* refusal;  // How the refusal starts.
    std::string head;
    std::string rest;
  };
  // Five bytes over the limit with no line end, so the request line itself is too long and 414 is
  // due. The next string finishes its request line before the filler and gets 431 instead.
  const std::string longLine = "GET /" + std::string(HeadCollector::kMaxHeadBytes, 'a');
  const std::string longHead =
      "GET http://h/ HTTP/1.0\r\nX: " + std::string(HeadCollector::kMaxHeadBytes, 'a');
  // The length is passed because a plain literal would stop at its first byte, the NUL, and leave
  // the body empty.
  const std::string binaryBody = std::string("\0\n\r", 3);
  const Case cases[] = {
      {{"GET http://h/ HTTP/1.0\r\n\r\nbody"},
       Status::COMPLETE,
       "",
       "GET http://h/ HTTP/1.0\r\n\r\n",
       "body"},
      {{"GET http://h/ HTTP/1.0\r\n\r", "\nbo", "dy"},
       Status::COMPLETE,
       "",
       "GET http://h/ HTTP/1.0\r\n\r\n",
       "bo"},
      {{"GET /x HTTP/1.0\r\nHost: h\r", "\n\r\n"},
       Status::COMPLETE,
       "",
       "GET /x HTTP/1.0\r\nHost: h\r\n\r\n",
       ""},
      // The body may hold any byte, even in the piece that ends the head.
      {{"POST http://h/ HTTP/1.0\r\nContent-Length: 3\r\n\r\n" + binaryBody},
       Status::COMPLETE,
       "",
       "POST http://h/ HTTP/1.0\r\nContent-Length: 3\r\n\r\n",
       binaryBody},
      {{"GET HTTP://H/a/../b HTTP/1.1\r\n", "\r\n"},
       Status::COMPLETE,
       "",
       "GET http://h/b HTTP/1.1\r\n\r\n",
       ""},
      {{"GET http://h/ HTTP/1.0\r\n"}, Status::MORE, "", "", ""},
      {{"GET http://h/ HTTP/1.0\r"}, Status::MORE, "", "", ""},
      // Line ends other than CR LF, wherever the pieces part them.
      {{"GET / HT", "TP/1.0\n", "\r\n"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{"GET http://h/ HTTP/1.0\r", "X: 1\r\n\r\n"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{"GET http://h/ HTTP/1.0\r\nX: 1\n"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{"GET http://h/ HTTP/1.0\r\r"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{"GET /\r\n"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{"CONNECT\th:443 HTTP/1.1\r\n"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{"GET http://h/ HTTP/1.0\r\n", std::string("X: \0\r\n\r\n", 7)},
       Status::REFUSED,
       "HTTP/1.0 400 ",
       "",
       ""},
      // A head that ended but is refused as a whole.
      {{"GET /x HTTP/1.1\r\nHost: h\r\nHost: h\r\n\r\n"}, Status::REFUSED, "HTTP/1.0 400 ", "", ""},
      {{longLine}, Status::REFUSED, "HTTP/1.0 414 ", "", ""},
      {{longHead}, Status::REFUSED, "HTTP/1.0 431 ", "", ""},
  };
  for (const Case& c : cases) {
    HeadCollector collector;
    Status status = Status::MORE;
    // Feeding stops at COMPLETE, so in the second row "dy" is never added and rest is just "bo".
    // It does not stop at REFUSED: the row starting "GET / HT" gets one more piece after its bare
    // LF, and the refusal has to hold through it.
    for (const std::string& piece : c.pieces) {
      status = collector.add(piece.data(), piece.size());
      if (status == Status::COMPLETE) break;
    }
    // Cut to 30 characters so that a failing oversized row does not print its whole filler.
    std::string name = c.pieces.front().substr(0, 30);
    EXPECT_EQ(status, c.status) << name;
    if (status == Status::REFUSED) {
      EXPECT_TRUE(std::string_view(collector.refusal()).starts_with(c.refusal)) << name;
    } else if (status == Status::COMPLETE) {
      EXPECT_EQ(collector.head(), c.head) << name;
      EXPECT_EQ(collector.rest(), c.rest) << name;
    }
  }
}

TEST(HeadTextTest, FirstConnectionLineGoesAndNothingElse) {
  struct Case {
    const char* head;
    const char* kept;
  } cases[] = {
      {"GET / HTTP/1.0\r\nA: 1\r\nConnection: keep-alive\r\nB: 2\r\n\r\n",
       "GET / HTTP/1.0\r\nA: 1\r\nB: 2\r\n\r\n"},
      {"GET / HTTP/1.0\nconnection: x\nConnection: y\n\n", "GET / HTTP/1.0\nConnection: y\n\n"},
      {"GET /connection: HTTP/1.0\r\nA: 1\r\n\r\n", "GET /connection: HTTP/1.0\r\nA: 1\r\n\r\n"},
  };
  // The name matches in any letter case, but only the first such line goes: in the second row
  // "connection: x" is dropped and "Connection: y" stays. The third row has the name inside the
  // request line, which must not count as a header.
  for (const Case& c : cases) EXPECT_EQ(HeadText::withoutConnectionLine(c.head), c.kept);
}

TEST(HeadTextTest, WordsAndValuesOfTheHead) {
  std::string head = "CONNECT host:443 HTTP/1.1\r\nContent-Length:  10 \r\nX: y\r\n\r\n";
  EXPECT_EQ(HeadText::firstLineWord(head, 1), "CONNECT");
  EXPECT_EQ(HeadText::firstLineWord(head, 2), "host:443");
  // Words are counted from 1, and a number past the last word gives an empty text rather than an
  // error.
  EXPECT_EQ(HeadText::firstLineWord(head, 4), "");
  bool found = false;
  EXPECT_EQ(HeadText::headerValue(head, "content-length", found), "10");
  EXPECT_TRUE(found);
  // The flag is still true from the call before, so this also shows that a missing header resets
  // it. Callers need the flag to tell an absent header from an empty one.
  HeadText::headerValue(head, "transfer-encoding", found);
  EXPECT_FALSE(found);
  // Only the second word changes; the odd spacing around the 10 is kept byte for byte.
  EXPECT_EQ(HeadText::withURL(head, "https://host:443/"),
            "CONNECT https://host:443/ HTTP/1.1\r\nContent-Length:  10 \r\nX: y\r\n\r\n");
}

// The closing line is added last, after the kept headers. A folded header goes with its
// continuation, so " b" does not end up attached to the line before it. Bare LF ends come out as
// CR LF, and an empty head stays empty instead of gaining a lone Connection line.
TEST(BrowserHeadTest, HopHeadersGiveWayToConnectionClose) {
  struct Case {
    const char* head;
    const char* browser;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nKeep-Alive: timeout=5\r\n"
       "Proxy-Connection: keep-alive\r\nContent-Type: text/plain\r\n\r\n",
       "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n"},
      {"HTTP/1.1 404 Not Found\n\n", "HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n"},
      {"HTTP/1.0 200 OK\r\nKeep-Alive: a,\r\n b\r\nX: 1\r\n\r\n",
       "HTTP/1.0 200 OK\r\nX: 1\r\nConnection: close\r\n\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(browserHead(c.head), c.browser) << c.head;
}

TEST(DefaultHandlersTest, WithoutALibraryEveryDefaultPassesTheRequestOn) {
  DefaultHandlers handlers("no-such-library", nullptr);
  EXPECT_EQ(handlers.getHandler(5, ""), nullptr);
  std::unique_ptr<DLLRequestModule> http = handlers.getHandler(DefaultHandlers::HTTP, "");
  // A known protocol yields a module even when its library can't be loaded, and its generator then
  // returns 1. Only the unknown kind 5 gives null, so callers must check both the pointer and the
  // result.
  ASSERT_NE(http, nullptr);
  EXPECT_FALSE(http->loaded());
  EXPECT_EQ(http->invokeGenerator(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(handlers.switchHandlers("other", nullptr), 1);
  EXPECT_EQ(handlers.currentHandler(""), "other");
}

TEST(DefaultHandlersTest, ProcessBindingNamesTheRegisteredLibrary) {
  EXPECT_EQ(DefaultHTTPGenerator(nullptr, nullptr, nullptr), 1);
  _defaultProtocolHandlers = new DefaultHandlers("no-such-library", nullptr);
  // Registering replaces the library name held by the global handlers, and the query reads it back
  // from there.
  EXPECT_EQ(RegisterMIQDefaultHandler("another", nullptr), 1);
  EXPECT_EQ(QueryMIQDefaultHandler(nullptr), "another");
  EXPECT_EQ(DefaultFTPGenerator(nullptr, nullptr, nullptr), 1);
  delete _defaultProtocolHandlers;
  // The pointer is process-wide, so it is cleared after the delete; a later test would otherwise
  // reach freed handlers.
  _defaultProtocolHandlers = nullptr;
}

TEST(DefaultHandlersTest, ConnectWithoutAHandlerAnswersBadGateway) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  MIQSocket browser(pair[0]);
  _defaultProtocolHandlers = new DefaultHandlers("no-such-library", nullptr);
  EXPECT_EQ(HandleHTTPSRequest(&browser, "CONNECT a:443 HTTP/1.0\r\n\r\n", "a:443"), 1);
  delete _defaultProtocolHandlers;
  _defaultProtocolHandlers = nullptr;
  // Zero filled, and recv gets one byte less than the size, so the answer is always terminated
  // when it is made into a string.
  char answer[64] = {};
  ASSERT_GT(recv(pair[1], answer, sizeof answer - 1, 0), 0);
  // A match at position 0 makes this a prefix test; whatever follows the status line is left open.
  EXPECT_EQ(std::string(answer).rfind("HTTP/1.0 502 Bad Gateway\r\n", 0), 0u) << answer;
  close(pair[1]);
}

}  // namespace
