/*
 * Checks a header parser that can also change headers and rebuild the text. Lookups return a value
 * as written when their last argument is 0 and lowered when it is 1. putByKey() replaces, adds or
 * removes a header, and getRawMime() then shows that the other lines kept their order and
 * spelling. Most tests compare this raw text in full, so a lost or moved line fails them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_ParseMime.h"

namespace {

constexpr const char* kResponse = "HTTP/1.0 200 OK\r\nContent-Type: Text/HTML\r\nDate: x\r\n\r\n";

// A null list gives an empty vector, so tests for an absent header compare the pointer itself with
// nullptr.
std::vector<std::string> texts(const List<LiteString>* list) {
  std::vector<std::string> result;
  if (list) {
    for (const LiteString& value : *list) result.emplace_back(value.getStr());
  }
  return result;
}

TEST(ParseMime, GetsValuesAsWrittenOrLowered) {
  _ParseMime mime(kResponse);
  EXPECT_STREQ(mime.getContentType(0), "Text/HTML");
  EXPECT_STREQ(mime.getContentType(1), "text/html");
  EXPECT_STREQ(mime.getByKey("content-type", 0), "Text/HTML");
  // Names match in any case, and a colon after the name is accepted.
  EXPECT_STREQ(mime.getByKey("CONTENT-TYPE:", 1), "text/html");
  EXPECT_STREQ(mime.getByKey("Date", 0), "x");
  EXPECT_STREQ(mime.getRawMime(), kResponse);
}

TEST(ParseMime, ShortcutsReadTheirHeaders) {
  _ParseMime mime(
      LiteString("GET / HTTP/1.0\r\nContent-Length: 3\r\nFrom: A@B\r\nHost: H\r\nUser-Agent: U\r\n"
                 "Content-Type: T\r\nExpires: E\r\nLast-Modified: L\r\n\r\n"));
  EXPECT_STREQ(mime.getContentLength(0), "3");
  EXPECT_STREQ(mime.getFrom(1), "a@b");
  EXPECT_STREQ(mime.getHost(0), "H");
  EXPECT_STREQ(mime.getUserAgent(0), "U");
  EXPECT_STREQ(mime.getContentType(0), "T");
  EXPECT_STREQ(mime.getExpires(0), "E");
  EXPECT_STREQ(mime.getLastModified(1), "l");
}

TEST(ParseMime, AbsentHeaders) {
  _ParseMime mime(kResponse);
  EXPECT_EQ(mime.getAllByKey("Set-Cookie", 0), nullptr);
  EXPECT_STREQ(mime.getByKey("Set-Cookie", 0), "");
  // "Content" is only the beginning of a header's name, which is not a match.
  EXPECT_STREQ(mime.getByKey("Content", 0), "");
}

TEST(ParseMime, NamesCountOnlyAtTheStartOfAHeaderLine) {
  // The name appears in four places that must not count: in the status line, at the end of a
  // longer name, inside another header's value, and after the blank line that ends the headers.
  _ParseMime mime(
      "HTTP/1.0 200 Content-Type: a\r\nX-Content-Type: b\r\nX-Note: Content-Type: c\r\n"
      "\r\nContent-Type: d\r\n");
  EXPECT_EQ(mime.getAllByKey("Content-Type", 0), nullptr);
}

TEST(ParseMime, RepeatedHeadersNewestFirstButRebuiltInTheirOrder) {
  _ParseMime mime("HTTP/1.0 200 OK\r\nSet-Cookie: a\r\nX: 1\r\nset-cookie: b\r\n\r\n");
  EXPECT_STREQ(mime.getByKey("Set-Cookie", 0), "b");
  // The list runs from the last line to the first, and getByKey() gives its head. The raw text
  // below still has the lines in their first order.
  EXPECT_EQ(texts(mime.getAllByKey("Set-Cookie", 0)), (std::vector<std::string>{"b", "a"}));
  mime.putByKey("X", "2");
  EXPECT_STREQ(mime.getRawMime(),
               "HTTP/1.0 200 OK\r\nSet-Cookie: a\r\nX: 2\r\nset-cookie: b\r\n\r\n");
}

TEST(ParseMime, PutReplacesInPlaceAndKeepsEveryOtherLine) {
  _ParseMime mime(
      "GET http://h/ HTTP/1.0\r\nHost: h\r\nDate: d\r\nVia: v\r\nAge: 1\r\nFrom: f\r\n"
      "content-type:Text/HTML\r\nAccept:*/*\r\n\r\n");
  mime.putByKey("Content-Type", "text/plain");
  EXPECT_STREQ(mime.getRawMime(),
               "GET http://h/ HTTP/1.0\r\nHost: h\r\nDate: d\r\nVia: v\r\nAge: 1\r\nFrom: f\r\n"
               "Content-Type: text/plain\r\nAccept:*/*\r\n\r\n");
  EXPECT_STREQ(mime.getContentType(0), "text/plain");
}

TEST(ParseMime, PutOfTheResponseTypeKeepsTheDate) {
  _ParseMime mime(kResponse);
  mime.putByKey("Content-Type", "text/plain");
  EXPECT_STREQ(mime.getRawMime(), "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nDate: x\r\n\r\n");
}

TEST(ParseMime, PutOfANewHeaderGoesLast) {
  // The input ends its lines with a bare LF; the rebuilt text has CR LF throughout. The colon
  // passed with the name is not doubled.
  _ParseMime mime("HTTP/1.0 200 OK\nServer: s\n\n");
  mime.putByKey("Content-Type:", "text/html");
  EXPECT_STREQ(mime.getRawMime(),
               "HTTP/1.0 200 OK\r\nServer: s\r\nContent-Type: text/html\r\n\r\n");
}

TEST(ParseMime, NullValueRemovesEveryLineOfTheHeaderAndItsContinuations) {
  // Three lines must go: one plain, one in lower case with a continuation line, and one with a
  // blank before its colon. A continuation left behind would become part of the Accept header.
  _ParseMime mime(
      "GET http://h/ HTTP/1.0\r\nProxy-Authorization: Basic one\r\nAccept: a\r\n"
      "proxy-authorization: Basic\r\n dHdv\r\nHost: h\r\nProxy-Authorization : Basic x\r\n\r\n");
  mime.putByKey("Proxy-Authorization", nullptr);
  EXPECT_STREQ(mime.getRawMime(), "GET http://h/ HTTP/1.0\r\nAccept: a\r\nHost: h\r\n\r\n");
  EXPECT_EQ(mime.getAllByKey("Proxy-Authorization", 0), nullptr);
  EXPECT_STREQ(mime.getByKey("Accept", 0), "a");
}

TEST(ParseMime, PutCannotAddFurtherLines) {
  _ParseMime mime("HTTP/1.0 200 OK\r\n\r\n");
  mime.putByKey("X-A", "1\r\nSet-Cookie: evil");
  // The CR and the LF each turn into a blank, so the value stays on one line and no second header
  // arises.
  EXPECT_STREQ(mime.getRawMime(), "HTTP/1.0 200 OK\r\nX-A: 1  Set-Cookie: evil\r\n\r\n");
  EXPECT_EQ(mime.getAllByKey("Set-Cookie", 0), nullptr);
}

TEST(ParseMime, ValuesStayValidWhileOtherHeadersChange) {
  _ParseMime mime(kResponse);
  // These pointers are used after a put of another header, which must not free or move what they
  // point to. After the put of Content-Type itself, the value is fetched anew.
  const char* date = mime.getByKey("Date", 0);
  List<LiteString>* types = mime.getAllByKey("Content-Type", 1);
  mime.putByKey("Server", "s");
  EXPECT_STREQ(date, "x");
  EXPECT_EQ(texts(types), (std::vector<std::string>{"text/html"}));
  mime.putByKey("Content-Type", "image/png");
  EXPECT_STREQ(mime.getContentType(1), "image/png");
}

TEST(ParseMime, EmptyTextGetsAnEmptyFirstLine) {
  // The cast selects the constructor that takes a C string; there is also one for LiteString.
  _ParseMime mime(static_cast<const char*>(nullptr));
  EXPECT_STREQ(mime.getRawMime(), "");
  mime.putByKey("X", "y");
  EXPECT_STREQ(mime.getRawMime(), "\r\nX: y\r\n\r\n");
}

TEST(ParseMime, ContinuedValuesJoinWithOneBlank) {
  _ParseMime mime("HTTP/1.0 200 OK\r\nX-Long: a\r\n\t b\r\n  c\r\nY: z\r\n\r\n");
  // Lookups see the joined value, but the raw text keeps the folded lines even after another
  // header has changed.
  EXPECT_STREQ(mime.getByKey("X-Long", 0), "a b c");
  mime.putByKey("Y", "w");
  EXPECT_STREQ(mime.getRawMime(), "HTTP/1.0 200 OK\r\nX-Long: a\r\n\t b\r\n  c\r\nY: w\r\n\r\n");
}

}  // namespace
