/*
 * Drives the adapter's exports against a fake server whose requests and responses are plain
 * structs passed as the handle. One engine is started for the whole program and stopped after the
 * last test, so the tests share its client request list. Pre-exit tests send a browser request and
 * look at the code, the stored variables and the bytes written; filter tests open, write and close
 * a response stream the same way. What comes back is shaped by the test plug-in's generators and
 * editors. Many tests end by waiting for the request list to empty, so that nothing left over
 * reaches the next one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AAutoMutex.h"
#include "AdapterRoot.h"
#include "MIQServer.h"
#include "XSAPIClientRequest.h"
#include "XSAPIExports.h"
#include "XSAPIVariable.h"

namespace fs = std::filesystem;

namespace {

// One request or response as the fake server sees it.
struct FakeRequest {
  // What the server offers at the start; the fake never changes it, so whatever the adapter sets
  // shows up in the map below alone.
  std::map<std::string, std::string> variables;
  std::map<std::string, std::string> stored;
  // Each element is handed out by one read, which lets a test choose where the body is cut.
  std::vector<std::string> body;
  size_t nextPiece = 0;
  // The code of the read after the last piece; XSAPI_END is the normal end, other values would be
  // an error.
  unsigned long bodyEnd = XSAPI_END;
  bool refuseStores = false;
  std::string written;
  // Counts get-variable calls, failed ones too, to show whether a value needed a second call.
  int gets = 0;
};

FakeRequest& fake(void* handle) {
  return *static_cast<FakeRequest*>(handle);
}

void fakeGet(void* handle, const char* name, unsigned long*, char* buffer, unsigned long* capacity,
             unsigned long* rc) {
  FakeRequest& r = fake(handle);
  ++r.gets;
  auto it = r.stored.find(name);
  // Stored values win over the offered ones, so the adapter reads back what it set, such as the
  // filter's handle.
  if (it == r.stored.end()) it = r.variables.find(name);
  if (it == r.variables.end()) {
    *rc = 1;
    return;
  }
  // Follows the table's rule for a short buffer: nothing is copied, and capacity reports the size
  // needed so the caller can grow and ask again.
  if (it->second.size() > *capacity) {
    *capacity = it->second.size();
    *rc = XSAPI_TOO_SMALL;
    return;
  }
  std::memcpy(buffer, it->second.data(), it->second.size());
  *capacity = it->second.size();
  *rc = XSAPI_OK;
}

void fakeSet(void* handle, const char* name, unsigned long*, const char* value,
             unsigned long* length, unsigned long* rc) {
  FakeRequest& r = fake(handle);
  if (r.refuseStores) {
    *rc = 1;
    return;
  }
  r.stored[name] = std::string(value, *length);
  *rc = XSAPI_OK;
}

void fakeRead(void* handle, char* buffer, unsigned long* length, unsigned long* rc) {
  FakeRequest& r = fake(handle);
  if (r.nextPiece >= r.body.size()) {
    *length = 0;
    *rc = r.bodyEnd;
    return;
  }
  const std::string& piece = r.body[r.nextPiece++];
  std::memcpy(buffer, piece.data(), piece.size());
  *length = piece.size();
  *rc = XSAPI_OK;
}

void fakeWrite(void* handle, const char* data, unsigned long* length, unsigned long* rc) {
  fake(handle).written.append(data, *length);
  *rc = XSAPI_OK;
}

// The final 1 is rawHeads: filter streams in these tests carry the response head as bytes before
// the body.
const XSAPIServerCalls kRawCalls{fakeGet, fakeSet, fakeRead, fakeWrite, 1};

// REQHDR mixes CRLF, bare LF and an empty line on purpose; the head tests expect even CRLF lines
// out of it. The address ends in 255 so that its hex form, 0a0102ff, shows a full byte as well as
// padded ones.
FakeRequest browserRequest(const std::string& method, const std::string& url) {
  FakeRequest r;
  r.variables = {
      {"REQUEST_METHOD", method},      {"URL", url},
      {"SERVER_NAME", "www"},          {"SERVER_PORT", "80"},
      {"SERVER_PROTOCOL", "HTTP/1.0"}, {"REQHDR", "Host: www\r\nUser-Agent: test\n\nAccept: */*"},
      {"REMOTE_HOST", "client"},       {"REMOTE_ADDR", "10.1.2.255"}};
  return r;
}

// These variables are enough to build a head from when the stream brings none: protocol, code,
// reason, type and server name.
FakeRequest response(const std::string& type) {
  FakeRequest r;
  r.variables = {{"SERVER_PROTOCOL", "HTTP/1.0"},
                 {"HTTP_RESPONSE", "200"},
                 {"HTTP_REASON", "OK"},
                 {"CONTENT_TYPE", type},
                 {"SERVER_SOFTWARE", "fake"}};
  return r;
}

// Opens a filter, feeds the pieces and closes it; the codes of the calls.
std::vector<unsigned long> filter(FakeRequest& r, const std::vector<std::string>& pieces) {
  std::vector<unsigned long> codes;
  unsigned long rc = 0;
  MIQ_XSAPI_FilterOpen(&r, &rc);
  codes.push_back(rc);
  for (const std::string& piece : pieces) {
    // The length is passed by pointer and may be changed by the call, so each piece gets its own
    // variable.
    unsigned long length = piece.size();
    MIQ_XSAPI_FilterWrite(&r, piece.data(), &length, &rc);
    codes.push_back(rc);
  }
  MIQ_XSAPI_FilterClose(&r, &rc);
  codes.push_back(rc);
  return codes;
}

// Requests may leave the list a little after the call that ended them, so this polls: up to 100
// looks, 100 ms apart, about ten seconds before it gives up.
bool requestsReaped() {
  for (int i = 0; i < 100; ++i) {
    {
      mtxClientRequests.lock();
      // The guard lives only in the inner block, so the mutex is free during the sleep and other
      // threads can take requests off the list.
      AAutoMutex unlock(&mtxClientRequests);
      if (clientRequests.empty()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// One engine for the tests of this program, started as the server starts it.
class AdapterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Kept so that TearDown can leave the root before deleting it.
    previous_ = fs::current_path();
    root_ = MakeAdapterRoot();
    fs::current_path(root_);
    // The calls must be in place before the engine starts.
    MIQ_XSAPI_SetServerCalls(&kRawCalls);
    unsigned long rc = 0;
    MIQ_XSAPI_Init(nullptr, nullptr, nullptr, &rc);
    ASSERT_EQ(rc, 200u);
  }
  void TearDown() override {
    unsigned long rc = 0;
    // The engine stops first, while its data root still exists; only then is the folder left and
    // removed.
    MIQ_XSAPI_Term(nullptr, &rc);
    EXPECT_EQ(rc, 200u);
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

 private:
  fs::path previous_;
  fs::path root_;
};

// Registered while globals are initialised, so it is known before the tests run. GoogleTest takes
// ownership and deletes the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new AdapterEnvironment);

}  // namespace

TEST(AdapterTest, VariablesRegrowWhenTheServerAsksForMore) {
  FakeRequest r;
  r.variables["LONG"] = std::string(1000, 'x');
  XSAPIVariable variable(kRawCalls);
  std::string value;
  EXPECT_EQ(variable.retrieve(&r, "LONG", value), XSAPI_OK);
  EXPECT_EQ(value, std::string(1000, 'x'));
  // 1000 bytes do not fit the first 255, so one call learns the size and one fetches the value.
  EXPECT_EQ(r.gets, 2);
  EXPECT_NE(variable.retrieve(&r, "MISSING", value), XSAPI_OK);
  // The earlier 1000 characters must be gone: a failed read clears the value.
  EXPECT_EQ(value, "");
}

// The generator's head is split up: type and length go to variables of their own, X-Generated
// becomes HTTP_X_GENERATED, and the body alone is written to the client.
TEST(AdapterTest, PreExitAnswersWithTheGeneratorsHeadInVariables) {
  FakeRequest r = browserRequest("GET", "/generated");
  unsigned long rc = 0;
  MIQ_XSAPI_PreExit(&r, &rc);
  EXPECT_EQ(rc, 200u);
  EXPECT_EQ(r.written, "generated");
  EXPECT_EQ(r.stored["CONTENT_TYPE"], "text/plain");
  EXPECT_EQ(r.stored["CONTENT_LENGTH"], "9");
  EXPECT_EQ(r.stored["HTTP_X_GENERATED"], "yes");
  // The plug-in does send these four fields, so their absence here shows that they are held back
  // from the HTTP_ variables.
  for (const char* skipped :
       {"HTTP_CONTENT_TYPE", "HTTP_CONTENT_LENGTH", "HTTP_SERVER", "HTTP_DATE"}) {
    EXPECT_EQ(r.stored.count(skipped), 0u) << skipped;
  }
  EXPECT_TRUE(requestsReaped());
}

TEST(AdapterTest, PreExitRedirectsAfterARequestEditorMovedTheURL) {
  FakeRequest moved = browserRequest("GET", "/old.html");
  unsigned long rc = 0;
  MIQ_XSAPI_PreExit(&moved, &rc);
  EXPECT_EQ(rc, 302u);
  // The plug-in changes only the path in the request head; host and port in the full address match
  // SERVER_NAME and SERVER_PORT.
  EXPECT_EQ(moved.stored["HTTP_LOCATION"], "http://www:80/new.html");
  EXPECT_EQ(moved.written, "");

  FakeRequest untouched = browserRequest("GET", "/index.html");
  MIQ_XSAPI_PreExit(&untouched, &rc);
  // rc still holds 302 from the call before, so 0 proves that this call set it.
  EXPECT_EQ(rc, 0u);
  EXPECT_TRUE(untouched.stored.empty());
  EXPECT_TRUE(requestsReaped());
}

TEST(AdapterTest, APostBodyArrivesWhole) {
  FakeRequest r = browserRequest("POST", "/echo");
  std::string body;
  for (int i = 0; i < 10000; ++i) body += static_cast<char>('a' + i % 26);
  // Three reads of 4096, 4096 and 1808 bytes; the repeating alphabet would show a lost or swapped
  // piece.
  r.body = {body.substr(0, 4096), body.substr(4096, 4096), body.substr(8192)};
  unsigned long rc = 0;
  MIQ_XSAPI_PreExit(&r, &rc);
  EXPECT_EQ(rc, 200u);
  EXPECT_EQ(r.nextPiece, 3u);
  EXPECT_EQ(r.written, body);
  EXPECT_EQ(r.stored["CONTENT_LENGTH"], "10000");
}

// The /head generator answers with the client text and request head it was given, so the written
// bytes show what the adapter built from the variables.
TEST(AdapterTest, TheRequestHeadIsBuiltFromTheVariables) {
  const std::string lines = "Host: www\r\nUser-Agent: test\r\nAccept: */*\r\n\r\n";
  struct Case {
    const char* url;
    std::map<std::string, std::string> changes;
    std::vector<std::string> missing;
    std::string expected;
  };
  // In order: the plain case, no port (the colon goes too), a URL that is already absolute and
  // stays as it is, no protocol (the space before it remains), an address that is not dotted IPv4
  // with no host name, and no address. Without a usable address the hex becomes 00000000, and
  // without a host name the client is "_unknown".
  const Case cases[] = {
      {"/head", {}, {}, "client 0a0102ff\nGET http://www:80/head HTTP/1.0\r\n" + lines},
      {"/head", {}, {"SERVER_PORT"}, "client 0a0102ff\nGET http://www/head HTTP/1.0\r\n" + lines},
      {"http://other/head", {}, {}, "client 0a0102ff\nGET http://other/head HTTP/1.0\r\n" + lines},
      {"/head", {}, {"SERVER_PROTOCOL"}, "client 0a0102ff\nGET http://www:80/head \r\n" + lines},
      {"/head",
       {{"REMOTE_ADDR", "::1"}},
       {"REMOTE_HOST"},
       "_unknown 00000000\nGET http://www:80/head HTTP/1.0\r\n" + lines},
      {"/head",
       {},
       {"REMOTE_ADDR"},
       "client 00000000\nGET http://www:80/head HTTP/1.0\r\n" + lines},
  };
  for (const Case& c : cases) {
    FakeRequest r = browserRequest("GET", c.url);
    for (const std::string& name : c.missing) r.variables.erase(name);
    for (const auto& [name, value] : c.changes) r.variables[name] = value;
    unsigned long rc = 0;
    MIQ_XSAPI_PreExit(&r, &rc);
    EXPECT_EQ(rc, 200u) << c.url;
    EXPECT_EQ(r.written, c.expected);
  }
}

TEST(AdapterTest, HeadEndIsTheEarliestMarker) {
  struct Case {
    const char* text;
    size_t end;
  };
  // The end counts the marker itself: "HTTP/1.0 200 OK" is 15 bytes, so LF LF ends at 17 and CRLF
  // CRLF at 19. The third text has a later LF LF that must not win, the fifth has no empty line
  // and gives 0, and the last mixes LF with CRLF for 18.
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody", 25}, {"HTTP/1.0 200 OK\n\nbody", 17},
      {"HTTP/1.0 200 OK\r\n\r\n\n\nx", 19},        {"HTTP/1.0 200 OK\r\r", 17},
      {"HTTP/1.0 200 OK\r\nA: b\r\n", 0},          {"HTTP/1.0 200 OK\n\r\nx", 18},
  };
  for (const Case& c : cases) EXPECT_EQ(XSAPIClientRequest::headEnd(c.text), c.end) << c.text;
}

TEST(AdapterTest, AHeadSplitAnywhereIsFound) {
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nX-Page: 1\r\n\r\n";
  const std::string page = head + "<p>hello</p>";
  // The head is 55 bytes, so its closing CRLF CRLF starts at 51.
  size_t marker = head.size() - 4;
  for (size_t cut = 1; cut < page.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Only the telling cuts run: 1 to 20, inside the status line and just past it, and 50 to 55,
    // around and within the end marker.
    if (cut > 20 && (cut < marker - 1 || cut > marker + 4)) continue;
    FakeRequest r = response("text/html");
    std::vector<unsigned long> codes = filter(r, {page.substr(0, cut), page.substr(cut)});
    // Open and close report 200, while a write taken by a working filter reports 0.
    EXPECT_EQ(codes, (std::vector<unsigned long>{200, 0, 0, 200}));
    EXPECT_EQ(r.written, head + "<P>HELLO</P>");
    EXPECT_EQ(r.stored["HTTP_X_PAGE"], "1");
    EXPECT_EQ(r.stored["CONTENT_TYPE"], "text/html");
  }
  EXPECT_TRUE(requestsReaped());
}

TEST(AdapterTest, AResponseWithoutAHeadIsBodyWithTheServersHead) {
  FakeRequest r = response("text/html");
  // "<p>" cannot begin a status line, so the stream is all body and the head comes from the
  // server's variables.
  filter(r, {"<p>", "no head</p>"});
  EXPECT_EQ(r.written,
            "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nServer: fake\r\n\r\n"
            "<P>NO HEAD</P>");
  // Short pieces that cannot decide yet are kept, not lost.
  FakeRequest picture = response("image/gif");
  // The type is image/gif, which the upper-casing editor does not match, so the bytes must come
  // out joined but unchanged.
  filter(picture, {"GI", "F89a", "data"});
  EXPECT_EQ(picture.written,
            "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nServer: fake\r\n\r\nGIF89adata");
  // A head that never ends is passed on as it came.
  FakeRequest unfinished = response("text/html");
  // Closing the filter is what releases these bytes; no empty line ever arrived to end the head.
  filter(unfinished, {"HTTP/1.0 200 OK\r\nA: b"});
  EXPECT_EQ(unfinished.written, "HTTP/1.0 200 OK\r\nA: b");
  EXPECT_TRUE(requestsReaped());
}

// Opening a filter stores its number as eight hex digits in MIQ_XSAPI_HANDLE, and later calls find
// the filter by reading that variable back.
TEST(AdapterTest, FiltersAreNumberedAndUnknownOnesPassThrough) {
  FakeRequest first = response("text/plain");
  FakeRequest second = response("text/plain");
  unsigned long rc = 0;
  MIQ_XSAPI_FilterOpen(&first, &rc);
  MIQ_XSAPI_FilterOpen(&second, &rc);
  unsigned long a = std::stoul(first.stored["MIQ_XSAPI_HANDLE"], nullptr, 16);
  EXPECT_EQ(second.stored["MIQ_XSAPI_HANDLE"].size(), 8u);
  // Consecutive opens get consecutive numbers, which holds here because no other thread opens a
  // filter meanwhile.
  EXPECT_EQ(std::stoul(second.stored["MIQ_XSAPI_HANDLE"], nullptr, 16), a + 1);
  MIQ_XSAPI_FilterClose(&first, &rc);
  MIQ_XSAPI_FilterClose(&second, &rc);

  struct Case {
    const char* label;
    const char* handle;  // null: none
    unsigned long code;
  };
  // No handle counts as a stream without a filter and reports 200; a handle that names no open
  // filter reports 500. In both cases the data still reaches the client.
  const Case cases[] = {{"no handle", nullptr, 200}, {"unknown handle", "FFFFFFF0", 500}};
  for (const Case& c : cases) {
    FakeRequest r = response("text/html");
    if (c.handle) r.stored["MIQ_XSAPI_HANDLE"] = c.handle;
    std::string data = "<p>as is</p>";
    unsigned long length = data.size();
    MIQ_XSAPI_FilterWrite(&r, data.data(), &length, &rc);
    EXPECT_EQ(rc, c.code) << c.label;
    EXPECT_EQ(r.written, data) << c.label;
    MIQ_XSAPI_FilterClose(&r, &rc);
    EXPECT_EQ(rc, c.code) << c.label;
  }

  // A server that cannot keep the handle gets no filter: its data passes unchanged.
  FakeRequest refusing = response("text/html");
  refusing.refuseStores = true;
  // The writes report 200, as with no handle, not the 0 of a working filter.
  EXPECT_EQ(filter(refusing, {"<p>x</p>"}), (std::vector<unsigned long>{200, 200, 200}));
  EXPECT_EQ(refusing.written, "<p>x</p>");
  EXPECT_TRUE(requestsReaped());
}

TEST(AdapterTest, ParallelFiltersKeepTheirResponsesApart) {
  constexpr int kThreads = 8;
  constexpr int kResponses = 20;
  std::vector<std::thread> threads;
  // One slot per thread, so the threads count without a lock; the slots are read after the joins.
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kResponses; ++i) {
        FakeRequest r = response("text/html");
        // Thread and page number make each text unique, so bytes from another response would show
        // as a mismatch.
        std::string text = "<p>thread " + std::to_string(t) + " page " + std::to_string(i) + "</p>";
        filter(r, {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n", text});
        std::string upper = text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Only the tail is compared, since the head comes before the body; the size check keeps
        // the subtraction from wrapping below zero.
        if (r.written.size() < upper.size() ||
            r.written.compare(r.written.size() - upper.size(), upper.size(), upper) != 0) {
          ++failures[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  EXPECT_TRUE(requestsReaped());
}
