// The framing of a server's answer body: chunked bodies decoded whatever the pieces they come
// in, lengths kept to, and framing the proxy does not take refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnswerBody.h"
#include "ChunkedDecoder.h"
#include "ProtocolException.h"
#include "_ParseMime.h"

namespace {

// One encoded body with what must come out of it. data holds the bytes decoded before status was
// reached, so a body that breaks late still has some.
struct ChunkedCase {
  const char* name;
  std::string bytes;
  std::string data;
  ChunkedDecoder::Status status;
};

// Sizes are hexadecimal: "A" announces ten bytes. In "data longer than its size" the five bytes
// are delivered before the "!" stands where the line end is due, hence "hello" with BROKEN. "in
// the trailers" has its last chunk but not the empty line that closes the trailers, so it is still
// MORE.
const std::vector<ChunkedCase>& chunkedCases() {
  using S = ChunkedDecoder::Status;
  static const std::vector<ChunkedCase> cases = {
      {"one chunk", "5\r\nhello\r\n0\r\n\r\n", "hello", S::END},
      {"extensions and trailers", "5;a=1\r\nhello\r\n6 ; b\r\n world\r\n0\r\nX-T: 1\r\n\r\n",
       "hello world", S::END},
      {"upper-case size", "A\r\n0123456789\r\n0\r\n\r\n", "0123456789", S::END},
      {"lone LF line ends", "3\n<sc\n3\nrip\n2\nt>\n0\n\n", "<script>", S::END},
      {"bytes after the end", "0\r\n\r\nGET / HTTP/1.1\r\n", "", S::END},
      {"no last chunk yet", "5\r\nhello\r\n", "hello", S::MORE},
      {"in the trailers", "2\r\nab\r\n0\r\nX-T: 1\r\n", "ab", S::MORE},
      {"size not hexadecimal", "zz\r\nhello\r\n", "", S::BROKEN},
      {"empty size", "\r\nhello\r\n", "", S::BROKEN},
      {"blank before the size", " 5\r\nhello\r\n", "", S::BROKEN},
      {"text after the size", "5 x\r\nhello\r\n", "", S::BROKEN},
      {"size too large", "1000000000000000\r\n", "", S::BROKEN},
      {"lone CR in the size line", "5\rhello\r\n", "", S::BROKEN},
      {"data longer than its size", "5\r\nhello!\r\n0\r\n\r\n", "hello", S::BROKEN},
      {"CR without LF after the data", "2\r\nab\rX", "ab", S::BROKEN},
      {"size line too long", "5;" + std::string(5000, 'x') + "\r\n", "", S::BROKEN},
  };
  return cases;
}

// Feeds the remaining pieces even after END or BROKEN and returns the last status. Both must
// therefore stick, and later bytes must add no data: cut into single bytes, "bytes after the end"
// calls take for each letter of the next request and still expects END.
ChunkedDecoder::Status decode(const std::vector<std::string_view>& pieces, std::string& data) {
  ChunkedDecoder decoder;
  ChunkedDecoder::Status status = ChunkedDecoder::Status::MORE;
  for (std::string_view piece : pieces) status = decoder.take(piece, data);
  return status;
}

// A decoder that loses its state between two calls, say inside a size or between CR and LF, fails
// at some cut. A body of n bytes is decoded n + 1 times: whole, in single bytes, and in n - 1
// pairs.
TEST(ChunkedDecoderTest, DecodesTheSameWhereverTheBytesAreCut) {
  for (const ChunkedCase& c : chunkedCases()) {
    std::string_view bytes = c.bytes;
    // Whole, byte by byte, and cut in two at every place.
    std::vector<std::vector<std::string_view>> cuts = {{bytes}, {}};
    for (size_t i = 0; i < bytes.size(); ++i) cuts[1].push_back(bytes.substr(i, 1));
    // Starts at 1 and stops before the size, so neither half is empty.
    for (size_t at = 1; at < bytes.size(); ++at)
      cuts.push_back({bytes.substr(0, at), bytes.substr(at)});
    for (const auto& pieces : cuts) {
      // Fresh for each cut, because the decoder adds to the string across the calls of one run.
      std::string data;
      EXPECT_EQ(decode(pieces, data), c.status) << c.name << " in " << pieces.size() << " pieces";
      EXPECT_EQ(data, c.data) << c.name << " in " << pieces.size() << " pieces";
    }
  }
}

// One answer head with the bytes that follow it. status is the state after those bytes;
// wholeAtClose is whether the body counts as complete if the server closes the connection then.
struct BodyCase {
  const char* name;
  std::string head;
  bool headRequest;
  std::string bytes;
  std::string body;
  AnswerBody::Status status;
  bool wholeAtClose;
};

// The two expectations differ on purpose. A body without a length reports MORE, since more may
// come, yet is whole at the close that ends it; five bytes of an announced ten also report MORE,
// but a close then means a cut body. Statuses 204 and 304 and the answer to a HEAD have no body
// whatever the length says, and chunked framing wins over a Content-Length.
TEST(AnswerBodyTest, ReadsTheBodyAsTheHeadFramesIt) {
  using S = AnswerBody::Status;
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const BodyCase cases[] = {
      {"length", ok + "Content-Length: 5\r\n\r\n", false, "hello world", "hello", S::WHOLE, true},
      {"length not reached", ok + "Content-Length: 10\r\n\r\n", false, "hello", "hello", S::MORE,
       false},
      {"zero length", ok + "Content-Length: 0\r\n\r\n", false, "junk", "", S::WHOLE, true},
      {"same length twice", ok + "Content-Length: 3, 3\r\nContent-Length: 3\r\n\r\n", false,
       "abcdef", "abc", S::WHOLE, true},
      {"chunked", ok + "Transfer-Encoding: chunked\r\n\r\n", false, "3\r\nabc\r\n0\r\n\r\n", "abc",
       S::WHOLE, true},
      {"chunked cut", ok + "Transfer-Encoding: chunked\r\n\r\n", false, "3\r\nabc\r\n", "abc",
       S::MORE, false},
      {"chunked broken", ok + "Transfer-Encoding: chunked\r\n\r\n", false, "x\r\n", "", S::BROKEN,
       false},
      {"chunked over a length", ok + "Content-Length: 2\r\ntransfer-encoding: Chunked\r\n\r\n",
       false, "3\r\nabc\r\n0\r\n\r\n", "abc", S::WHOLE, true},
      {"identity beside chunked", ok + "Transfer-Encoding: identity, chunked\r\n\r\n", false,
       "1\r\na\r\n0\r\n\r\n", "a", S::WHOLE, true},
      {"until the end", ok + "Content-Type: text/plain\r\n\r\n", false, "all of it", "all of it",
       S::MORE, true},
      {"no status line", "", false, "bare bytes", "bare bytes", S::MORE, true},
      {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 4\r\n\r\n", false, "body", "",
       S::WHOLE, true},
      {"not modified", "HTTP/1.1 304 Not Modified\r\n\r\n", false, "body", "", S::WHOLE, true},
      {"answer to HEAD", ok + "Content-Length: 40\r\n\r\n", true, "body", "", S::WHOLE, true},
  };
  for (const BodyCase& c : cases) {
    // The head alone fixes the framing; the bytes come only with take, and wholeAtClose is asked
    // after it because its answer depends on what has arrived.
    AnswerBody framing(c.head, c.headRequest);
    std::string body;
    EXPECT_EQ(framing.take(c.bytes, body), c.status) << c.name;
    EXPECT_EQ(body, c.body) << c.name;
    EXPECT_EQ(framing.wholeAtClose(), c.wholeAtClose) << c.name;
  }
}

// Once the chunks are decoded, the Transfer-Encoding line would describe a framing that is gone,
// and the 99 was never the body's length. Both lines must go, while the others keep their order
// and text.
TEST(AnswerBodyTest, ADecodedBodyLosesItsFramingLines) {
  const std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
      "Content-Length: 99\r\nX-Other: 1\r\n\r\n";
  _ParseMime parsed(head.c_str());
  AnswerBody(head, false).reframe(parsed);
  EXPECT_STREQ(parsed.getRawMime(),
               "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX-Other: 1\r\n\r\n");
  // A length that frames the body stays.
  const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
  _ParseMime kept(sized.c_str());
  AnswerBody(sized, false).reframe(kept);
  EXPECT_STREQ(kept.getRawMime(), sized.c_str());
}

// The constructor itself must throw, before body bytes are seen. Repeated lengths are refused only
// when they differ: "5, 6" fails here, while "3, 3" is taken in the test above. A coding other
// than chunked is refused even with chunked last, and the length of twenty nines does not fit in
// 64 bits.
TEST(AnswerBodyTest, FramingTheProxyDoesNotTakeIsABadGateway) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  for (const std::string& lines :
       {std::string("Transfer-Encoding: gzip\r\n"),
        std::string("Transfer-Encoding: chunked, gzip\r\n"),
        std::string("Transfer-Encoding: gzip, chunked\r\n"),
        std::string("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"),
        std::string("Transfer-Encoding:\r\n"), std::string("Content-Length: 5, 6\r\n"),
        std::string("Content-Length: 5\r\nContent-Length: 6\r\n"),
        std::string("Content-Length: -1\r\n"), std::string("Content-Length: 1e3\r\n"),
        std::string("Content-Length: 99999999999999999999\r\n")}) {
    try {
      AnswerBody framing(ok + lines + "\r\n", false);
      // Records the failure without leaving the loop, so the remaining heads are still tried.
      ADD_FAILURE() << "taken: " << lines;
    } catch (const ProtocolException& e) {
      EXPECT_STREQ(e.status(), "502 Bad Gateway") << lines;
    }
  }
}

}  // namespace
