/*
 * Feeds request and response heads as plain text to a _DocumentInfo and checks what its getters
 * read from them. Tables of heads cover the request line, the status code and the content type;
 * single tests cover replaced heads, header lookup by key, assignment and use from several
 * threads. The setters supply the text, and a later setter call must also discard what getters had
 * already read from the older text. Text getters return an empty string, not null, when there is
 * nothing to report, while the path falls back to "/".
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "_DocumentInfo.h"

namespace {

// One request head with the result expected from each getter. Parts that the head lacks are
// expected as "", a missing port as 0 and a missing path as "/".
struct RequestCase {
  const char* head;
  const char* method;
  const char* protocol;
  const char* server;
  int port;
  const char* path;
  const char* query;
  // The request target exactly as written, with its upper-case letters, user part and port,
  // whereas method, protocol and server are expected in lower case.
  const char* url;
  int type;
};

class RequestLineTest : public testing::TestWithParam<RequestCase> {};

// The getters all run on one object after a single setRequest, so reading one part must not
// disturb the others.
TEST_P(RequestLineTest, ParsesTheRequestLine) {
  const RequestCase& c = GetParam();
  _DocumentInfo info;
  info.setRequest(c.head);
  EXPECT_STREQ(info.method(), c.method);
  EXPECT_STREQ(info.protocol(), c.protocol);
  EXPECT_STREQ(info.server(), c.server);
  EXPECT_EQ(info.port(), c.port);
  EXPECT_STREQ(info.path(), c.path);
  EXPECT_STREQ(info.query(), c.query);
  EXPECT_STREQ(info.URL(), c.url);
  EXPECT_EQ(info.requestType(), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, RequestLineTest,
    testing::Values(
        RequestCase{"GET http://u@HOST:8080/a/b?x=1 HTTP/1.0\r\n", "get", "http", "host", 8080,
                    "/a/b", "?x=1", "http://u@HOST:8080/a/b?x=1", _DocumentInfo::REQUESTTYPE_PROXY},
        RequestCase{"GET /index.html HTTP/1.0\r\n", "get", "", "", 0, "/index.html", "",
                    "/index.html", _DocumentInfo::REQUESTTYPE_SERVER},
        RequestCase{"GET http://h HTTP/1.0\r\n", "get", "http", "h", 0, "/", "", "http://h",
                    _DocumentInfo::REQUESTTYPE_PROXY},
        // A server request keeps its query apart from the path too.
        RequestCase{"POST /cgi-bin/f?a=b HTTP/1.0\r\n", "post", "", "", 0, "/cgi-bin/f", "?a=b",
                    "/cgi-bin/f?a=b", _DocumentInfo::REQUESTTYPE_SERVER},
        // The host ends where the query starts when the URL has no path.
        RequestCase{"GET HTTP://Example.COM?q=/x HTTP/1.0\r\n", "get", "http", "example.com", 0,
                    "/", "?q=/x", "HTTP://Example.COM?q=/x", _DocumentInfo::REQUESTTYPE_PROXY},
        RequestCase{"CONNECT host:443 HTTP/1.0\r\n", "connect", "", "", 0, "/", "", "host:443",
                    _DocumentInfo::REQUESTTYPE_PROXY},
        RequestCase{"GET ftp://a:b@ftp.example.com:21/pub/ HTTP/1.0\n", "get", "ftp",
                    "ftp.example.com", 21, "/pub/", "", "ftp://a:b@ftp.example.com:21/pub/",
                    _DocumentInfo::REQUESTTYPE_PROXY},
        // An IPv6 address literal: the host without its brackets, the port after "]:".
        RequestCase{"GET http://[::1]:8080/a HTTP/1.0\r\n", "get", "http", "::1", 8080, "/a", "",
                    "http://[::1]:8080/a", _DocumentInfo::REQUESTTYPE_PROXY},
        RequestCase{"GET http://u@[FE80::1:21]?q HTTP/1.0\r\n", "get", "http", "fe80::1:21", 0, "/",
                    "?q", "http://u@[FE80::1:21]?q", _DocumentInfo::REQUESTTYPE_PROXY},
        RequestCase{"GET ftp://[2001:db8::7]:2121/pub/ HTTP/1.0\r\n", "get", "ftp", "2001:db8::7",
                    2121, "/pub/", "", "ftp://[2001:db8::7]:2121/pub/",
                    _DocumentInfo::REQUESTTYPE_PROXY},
        // A port that is no number, or too large for one, reads as none.
        RequestCase{"GET http://h:x/ HTTP/1.0\r\n", "get", "http", "h", 0, "/", "", "http://h:x/",
                    _DocumentInfo::REQUESTTYPE_PROXY},
        RequestCase{"GET http://h:99999999999/ HTTP/1.0\r\n", "get", "http", "h", 0, "/", "",
                    "http://h:99999999999/", _DocumentInfo::REQUESTTYPE_PROXY},
        // Without a second blank on the request line nothing but the method is read, even
        // when later header lines have blanks.
        RequestCase{"GET /x\r\nHost: a b\r\n\r\n", "get", "", "", 0, "/", "", "",
                    _DocumentInfo::REQUESTTYPE_UNKNOWN},
        RequestCase{"GET\r\nHost: a b c\r\n\r\n", "", "", "", 0, "/", "", "",
                    _DocumentInfo::REQUESTTYPE_UNKNOWN},
        RequestCase{"", "", "", "", 0, "/", "", "", _DocumentInfo::REQUESTTYPE_UNKNOWN}));

// None of these getters may return null before a setter has run, because callers can treat the
// results as C strings straight away.
TEST(DocumentInfo, UnsetObjectReadsEmpty) {
  _DocumentInfo info;
  for (const char* text :
       {info.client(), info.userid(), info.data(), info.request(), info.header(),
        info.clientNumber(), info.method(), info.URL(), info.contentType(), info.userAgent()}) {
    EXPECT_STREQ(text, "");
  }
  EXPECT_STREQ(info.path(), "/");
  EXPECT_EQ(info.port(), 0);
  EXPECT_EQ(info.responseCode(), 0);
  EXPECT_EQ(info.requestType(), _DocumentInfo::REQUESTTYPE_UNKNOWN);
}

TEST(DocumentInfo, NewRequestDropsEverythingParsedFromTheOldOne) {
  _DocumentInfo info;
  info.setRequest("GET http://a:81/p?q HTTP/1.0\r\nUser-Agent: A\r\n\r\n");
  // Reading values here makes the object parse the first request; without that, the checks after
  // the second setRequest could not reveal stale results.
  ASSERT_EQ(info.port(), 81);
  ASSERT_STREQ(info.userAgent(), "A");
  // This request has neither a query nor a User-Agent line, so "?q" or "A" showing up below would
  // be left over from the first one.
  info.setRequest("PUT http://b:82/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(info.port(), 82);
  EXPECT_STREQ(info.method(), "put");
  EXPECT_STREQ(info.server(), "b");
  EXPECT_STREQ(info.query(), "");
  EXPECT_STREQ(info.userAgent(), "");
  // Null acts as an empty request: it clears the text and the type goes back to unknown.
  info.setRequest(nullptr);
  EXPECT_STREQ(info.request(), "");
  EXPECT_EQ(info.requestType(), _DocumentInfo::REQUESTTYPE_UNKNOWN);
}

// The client text itself stays whole; the number is a view of its second part and is empty when
// there is no blank.
TEST(DocumentInfo, ClientNumberIsTheTextAfterTheFirstBlank) {
  _DocumentInfo info;
  info.setClient("localhost 7f000001");
  EXPECT_STREQ(info.client(), "localhost 7f000001");
  EXPECT_STREQ(info.clientNumber(), "7f000001");
  info.setClient("localhost");
  EXPECT_STREQ(info.clientNumber(), "");
}

// A response head and the status code expected from it, with 0 standing for a code that can't be
// read.
struct ResponseCase {
  const char* head;
  int code;
};

class ResponseCodeTest : public testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseCodeTest, ReadsTheStatusLine) {
  _DocumentInfo info;
  info.setHeader(GetParam().head);
  EXPECT_EQ(info.responseCode(), GetParam().code);
}

// The code is the number after the first blank. It may end at a blank, as in "404 Not Found", or
// at the line end, as in "200\r\n", and a bare line feed ends the line as well. 12345678901
// doesn't fit a 32-bit int and gives 0 rather than a truncated number, as do letters and a line
// without blanks.
INSTANTIATE_TEST_SUITE_P(Heads, ResponseCodeTest,
                         testing::Values(ResponseCase{"HTTP/1.0 404 Not Found\r\n\r\n", 404},
                                         ResponseCase{"HTTP/1.0 200\r\n\r\n", 200},
                                         ResponseCase{"HTTP/1.1 302 Found\nLocation: /\n\n", 302},
                                         ResponseCase{"HTTP/1.0 12345678901 X\r\n\r\n", 0},
                                         ResponseCase{"HTTP/1.0 abc def ghi\r\n\r\n", 0},
                                         ResponseCase{"HTTP/1.0_no_blank_at_all\r\n", 0}));

// A text that setHeader rejects must leave the stored head and the code read from it as they were.
// The prefix is compared with case, so "http/1.0 404 Gone" is rejected although its code is
// readable.
TEST(DocumentInfo, SetHeaderIgnoresTextsThatAreNoStatusLine) {
  _DocumentInfo info;
  info.setHeader("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
  ASSERT_STREQ(info.contentType(), "text/html");
  // The cast on the null entry is needed because a braced list deduces one element type, and a
  // plain nullptr would conflict with the strings.
  for (const char* ignored : {"HTTP/1.0", "Status: 200 OK here\r\n", "http/1.0 404 Gone\r\n",
                              static_cast<const char*>(nullptr)}) {
    info.setHeader(ignored);
    EXPECT_STREQ(info.header(), "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
    EXPECT_EQ(info.responseCode(), 200);
  }
  // An accepted head replaces the old one completely. It has no Content-Type line, so the
  // "text/html" read earlier must be gone.
  info.setResponseHeader("HTTP/1.0 404 Not Found\r\n\r\n");
  EXPECT_STREQ(info.responseHeader(), "HTTP/1.0 404 Not Found\r\n\r\n");
  EXPECT_EQ(info.responseCode(), 404);
  EXPECT_STREQ(info.contentType(), "");
}

struct HeaderCase {
  // Becomes part of the test's name through the lambda at the end of the table, so it has to be
  // unique and made of letters, digits or underscores.
  const char* name;
  const char* head;
  const char* contentType;
};

class ContentTypeTest : public testing::TestWithParam<HeaderCase> {};

// The name has to start a header line after the status line and before the blank line that ends
// the head, in any letter case and with blanks allowed before the colon. That is why
// "X-Content-type: a", a match inside the X-Note value and one in the body don't count. The value
// comes back in lower case. A continuation line is joined on: "text/html;" followed by "
// charset=x" reads "text/html; charset=x".
TEST_P(ContentTypeTest, TakesTheFirstHeaderLineOfThatName) {
  _DocumentInfo info;
  info.setHeader(GetParam().head);
  EXPECT_STREQ(info.contentType(), GetParam().contentType);
}

// An origin server must not be able to hide the real type of a page from the filter.
INSTANTIATE_TEST_SUITE_P(
    Heads, ContentTypeTest,
    testing::Values(
        HeaderCase{"Plain", "HTTP/1.0 200 OK\r\nContent-Type: Text/HTML\r\n\r\n", "text/html"},
        HeaderCase{"LongerNameBefore",
                   "HTTP/1.0 200 OK\r\nX-Content-type: a\r\nContent-Type: Text/HTML\r\n\r\n",
                   "text/html"},
        HeaderCase{"InsideAnEarlierValue",
                   "HTTP/1.0 200 OK\r\nX-Note: content-type: image/png\r\n"
                   "content-TYPE:text/html\r\n\r\n",
                   "text/html"},
        HeaderCase{"BlankBeforeTheColon", "HTTP/1.0 200 OK\r\nContent-Type \t: text/html\r\n\r\n",
                   "text/html"},
        HeaderCase{"InTheStatusLine", "HTTP/1.0 200 Content-Type: image/png\r\n\r\n", ""},
        HeaderCase{"FirstOfTwo",
                   "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Type: image/gif\r\n\r\n",
                   "text/html"},
        HeaderCase{"InTheBody", "HTTP/1.0 200 OK\r\n\r\nContent-Type: text/html\r\n", ""},
        HeaderCase{"LastLineWithoutLineEnd", "HTTP/1.0 200 OK\r\nContent-Type: text/html",
                   "text/html"},
        HeaderCase{"LoneCarriageReturns", "HTTP/1.0 200 OK\rX-A: b\rContent-Type: text/html\r\r",
                   "text/html"},
        HeaderCase{"Continued", "HTTP/1.0 200 OK\r\nContent-Type: text/html;\r\n charset=x\r\n\r\n",
                   "text/html; charset=x"}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

// Two decoys come before the real line: the text in the URL of the request line, and a longer name
// that ends in "User-Agent". Blanks before the value are dropped, but unlike the content type its
// letter case is kept.
TEST(DocumentInfo, UserAgentIsTheFirstHeaderLineAsWritten) {
  _DocumentInfo info;
  info.setRequest(
      "GET http://h/User-Agent: x HTTP/1.0\r\nX-User-Agent: fake\r\nuser-agent:   Mozilla/3.0 "
      "(X11)\r\nUser-Agent: second\r\n\r\n");
  EXPECT_STREQ(info.userAgent(), "Mozilla/3.0 (X11)");
}

// The last argument picks the head to search: 1 is the request, 0 the response, and 2 finds
// nothing. The return value is the number of values found, and the list is emptied before it is
// filled.
TEST(DocumentInfo, GetValueByKeyFindsEveryHeaderLineInOrder) {
  _DocumentInfo info;
  info.setRequest(
      "GET / HTTP/1.0\r\nProxy-Authorization: Basic one\r\nX-Proxy-Authorization: no\r\n"
      "PROXY-AUTHORIZATION:Basic two\r\nHost: h\r\n\r\nProxy-Authorization: body\r\n");
  info.setHeader("HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n");
  // The entry already in the list shows that results replace old content: two matches must leave
  // two values, not three. The X- line and the line after the blank line don't match.
  List<LiteString> values{LiteString("stale")};
  EXPECT_EQ(info.getValueByKey("Proxy-Authorization:", values, 1), 2);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_STREQ(values.front(), "Basic one");
  EXPECT_STREQ(values.back(), "Basic two");

  EXPECT_EQ(info.getValueByKey("content-length:", values, 0), 1);
  EXPECT_STREQ(values.front(), "12");
  // The key works with or without its colon.
  EXPECT_EQ(info.getValueByKey("Content-Length", values, 0), 1);
  // The response has this line and the request doesn't, so the two heads are searched apart.
  // Finding nothing still empties the list.
  EXPECT_EQ(info.getValueByKey("content-length:", values, 1), 0);
  EXPECT_TRUE(values.empty());
  // The list is empty by now, so it needs a new entry for the next check to prove anything.
  values.emplace_back("stale");
  EXPECT_EQ(info.getValueByKey("Host:", values, 2), 0);
  EXPECT_TRUE(values.empty());
}

TEST(DocumentInfo, AssignmentCopiesEverythingButTheData) {
  _DocumentInfo source;
  source.setClient("h 01020304");
  source.setUserid("anna");
  source.setData("source data");
  source.setRequest("GET http://h:8/p HTTP/1.0\r\nUser-Agent: U\r\n\r\n");
  source.setHeader("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
  source.setCached();
  source.setBrowserNoCache();
  // The port is read before the copy and the other parts are not, so the target must be right for
  // parsed and still unparsed parts alike.
  ASSERT_EQ(source.port(), 8);  // parsed before the copy

  _DocumentInfo target;
  // The data is the one field that assignment leaves alone, so the target's own text has to
  // survive.
  target.setData("target data");
  target = source;
  EXPECT_STREQ(target.client(), "h 01020304");
  EXPECT_STREQ(target.userid(), "anna");
  EXPECT_STREQ(target.data(), "target data");
  EXPECT_STREQ(target.request(), source.request());
  EXPECT_STREQ(target.header(), source.header());
  EXPECT_EQ(target.port(), 8);
  EXPECT_STREQ(target.server(), "h");
  EXPECT_STREQ(target.userAgent(), "U");
  EXPECT_STREQ(target.contentType(), "text/html");
  EXPECT_EQ(target.responseCode(), 200);
  EXPECT_EQ(target.wasCached(), 1);
  EXPECT_EQ(target.getBrowserNoCache(), 1);

  _DocumentInfo& self = target;
  // Self-assignment must keep the texts; an assignment that freed or cleared its target before
  // copying would lose them here.
  target = self;
  EXPECT_STREQ(target.client(), "h 01020304");
  EXPECT_STREQ(target.data(), "target data");
}

// Each assignment involves both objects, in opposite roles in the two threads. If each thread
// locked its own target first and then waited for the other's, both would wait forever and the
// joins below would hang instead of reporting a failure.
TEST(DocumentInfo, CrosswiseAssignmentsDoNotDeadlock) {
  _DocumentInfo a, b;
  a.setRequest("GET http://a/ HTTP/1.0\r\n\r\n");
  b.setRequest("GET http://b/ HTTP/1.0\r\n\r\n");
  std::thread one([&] {
    for (int i = 0; i < 2000; ++i) a = b;
  });
  std::thread two([&] {
    for (int i = 0; i < 2000; ++i) b = a;
  });
  one.join();
  two.join();
  // Which text wins depends on timing, but the assignment that finishes last leaves both objects
  // with the same one.
  EXPECT_STREQ(a.request(), b.request());
}

// No getter runs before the threads start, so they may all meet a request that is not parsed yet,
// and each must still get the complete result.
TEST(DocumentInfo, ThreadsParsingAtOnceSeeOneResult) {
  _DocumentInfo info;
  info.setRequest("GET http://Host:8080/a?b HTTP/1.0\r\n\r\n");
  std::vector<std::thread> threads;
  // Sized before the threads start and not resized later. Each thread writes its own slot, so the
  // results need no lock, and they are read after all joins.
  std::vector<std::string> servers(8);
  std::vector<int> ports(8);
  for (size_t i = 0; i < servers.size(); ++i) {
    // The index is captured by value because the loop changes it while earlier threads may still
    // be running.
    threads.emplace_back([&, i] {
      servers[i] = info.server();
      ports[i] = info.port();
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < servers.size(); ++i) {
    EXPECT_EQ(servers[i], "host");
    EXPECT_EQ(ports[i], 8080);
  }
}

}  // namespace
