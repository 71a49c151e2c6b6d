/*
 * Calls the file generator directly, with no sockets or running engine, and compares the pages,
 * redirects and refusals it writes. Each fixture builds a fresh data folder in a temporary place,
 * and get() wraps a request line in a buffer, runs filegen on it and returns the head and body it
 * wrote. The requests then try the folder's boundaries: parent steps, backslashes, links that
 * leave it and a file that is not regular. A last test covers the exception type by itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FileExtException.h"
#include "FileServer.h"
#include "MIQHandles.h"
#include "StreamText.h"
#include "TempWorkFolder.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace fs = std::filesystem;

namespace {

// Holds copies of the text, so it stays valid after get() has deleted the buffers it came from.
struct Answer {
  std::string head;
  std::string body;
};

// A data folder with pages, a sub-folder, a folder of its own index, and links in and out.
class FileServerTest : public ::testing::Test {
 protected:
  FileServerTest() {
    data_ = work_.path() / "data";
    fs::create_directories(data_ / "sub");
    fs::create_directories(data_ / "site");
    fs::create_directories(work_.path() / "outside");
    // The length is given because the third byte is NUL and a plain literal would stop there:
    // three bytes and "jpeg" make 7.
    TempWorkFolder::write(data_ / "backgrnd.jpg", std::string("\xff\xd8\x00jpeg", 7));
    TempWorkFolder::write(data_ / "readme", "read me");
    TempWorkFolder::write(data_ / "page.HTM", "<p>page</p>");
    TempWorkFolder::write(data_ / "file.xyz", "xyz");
    TempWorkFolder::write(data_ / "x", "x");
    TempWorkFolder::write(data_ / "site" / "index.html", "<p>index</p>");
    TempWorkFolder::write(work_.path() / "outside" / "secret.txt", "secret");
    // Two links lead out of the data folder, one to a file and one to a folder, and the third
    // stays inside. A generator that refused links altogether would fail on the third, and one
    // that checked just the requested path would pass the first two.
    fs::create_symlink(work_.path() / "outside" / "secret.txt", data_ / "leak.txt");
    fs::create_symlink(work_.path() / "outside", data_ / "out");
    fs::create_symlink(data_ / "x", data_ / "inner");
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a generator
    // that opened it before checking its type could hang the test.
    mkfifo((data_ / "fifo").c_str(), 0600);
  }

  // Runs the generator entry for a request to the proxy's own host.
  Answer get(const std::string& path, const char* method = "GET") {
    // Filled in through the writer constructed next, which is given the pointer's address. The
    // response below is set up the same way.
    _DataBufferRead* request = nullptr;
    _DataBufferWrite requestWriter(&request, 8100);
    std::string head = std::string(method) + " http://_miq" + path + " HTTP/1.0\r\n\r\n";
    requestWriter.docInfo()->setRequest(head.c_str());
    // The request has no body, so it is declared complete before the generator can look for one.
    requestWriter.allDataWritten();
    _DataBufferRead* response = nullptr;
    auto* responseWriter = new _DataBufferWrite(&response, 8100);
    _miqexception status{};
    _databufferread in{request, nullptr, &status};
    _databufferwrite out{responseWriter, nullptr, &status};
    EXPECT_EQ(filegen(&in, &out, nullptr), 0);
    // The writer must go before ReadToEnd: everything runs on this one thread, so nobody could
    // finish the response while the reader waits for its end.
    delete responseWriter;
    Answer answer{response->docInfo(1)->header(), ReadToEnd(*response)};
    delete response;
    delete request;
    return answer;
  }

  TempWorkFolder work_;
  fs::path data_;
};

std::string contentType(const Answer& answer) {
  // Served files and error pages do not agree on the header's spelling, so both are tried. Each
  // spelling is 14 characters long with its colon and space, which is the offset added below.
  size_t at = answer.head.find("Content-type: ");
  if (at == std::string::npos) at = answer.head.find("Content-Type: ");
  if (at == std::string::npos) return "";
  at += 14;
  return answer.head.substr(at, answer.head.find('\r', at) - at);
}

}  // namespace

TEST_F(FileServerTest, ServesFilesWithTheirContentTypes) {
  struct Case {
    const char* path;
    const char* type;
    std::string body;
  };
  // The folder "a" does not exist, yet "/a/../x" is served, so parent steps are resolved in the
  // path's text. A backslash counts as a separator, the extension is matched regardless of case, a
  // name without one is text/plain, and a folder with its slash gives its index.html.
  const Case cases[] = {
      {"/backgrnd.jpg", "image/jpeg", std::string("\xff\xd8\x00jpeg", 7)},
      {"/readme", "text/plain", "read me"},
      {"/page.HTM", "text/html", "<p>page</p>"},
      {"/file.xyz", "application/octet-stream", "xyz"},
      {"/a/../x", "text/plain", "x"},
      {"/.\\x", "text/plain", "x"},
      {"/inner", "text/plain", "x"},
      {"/site/", "text/html", "<p>index</p>"},
  };
  for (const Case& c : cases) {
    Answer answer = get(c.path);
    EXPECT_EQ(answer.head.rfind("HTTP/1.0 200", 0), 0u) << c.path << answer.head;
    EXPECT_EQ(contentType(answer), c.type) << c.path;
    EXPECT_EQ(answer.body, c.body) << c.path;
    EXPECT_EQ(answer.head.find("Server: MIQ Proxy Server 3.0\r\n") != std::string::npos, true)
        << answer.head;
  }
}

TEST_F(FileServerTest, RefusalsAnswerTheErrorPage) {
  struct Case {
    const char* path;
    const char* method;
    const char* shown;
    const char* reason;
  };
  // "/a/../../x" goes one level down and two up, ending above the data folder like "/../x". The
  // path is shown as requested, unresolved and with backslashes, and its markup is escaped so that
  // "<b>" cannot become part of the page. "/sub/" exists but has no index, so it counts as not
  // found.
  const Case cases[] = {
      {"/../x", "GET", "\\..\\x", "Not Authorized for directory"},
      {"/a/../../x", "GET", "\\a\\..\\..\\x", "Not Authorized for directory"},
      {"/leak.txt", "GET", "\\leak.txt", "Not Authorized for directory"},
      {"/out/secret.txt", "GET", "\\out\\secret.txt", "Not Authorized for directory"},
      {"/missing.html", "GET", "\\missing.html", "HEAD: File Not Found"},
      {"/sub/", "GET", "\\sub\\", "HEAD: File Not Found"},
      {"/fifo", "GET", "\\fifo", "HEAD: Not a regular file"},
      {"/x", "POST", "\\x", "POST is not supported"},
      {"/<b>", "GET", "\\&lt;b&gt;", "HEAD: File Not Found"},
  };
  for (const Case& c : cases) {
    Answer answer = get(c.path, c.method);
    EXPECT_EQ(answer.body, std::string("<TITLE>MIQ File Server Error</TITLE>\n<body>\n"
                                       "Could Not Access File: ") +
                               c.shown + "<br>\n" + c.reason + "\n</body>")
        << c.path;
    EXPECT_NE(answer.head.find("Server: Corvex MIQ"), std::string::npos) << answer.head;
    EXPECT_EQ(contentType(answer), "text/html");
  }
}

// Without the slash a browser would resolve the page's relative links against the parent folder,
// so it is sent to the address that ends in one. Head and body are compared whole, so an added
// header fails the test.
TEST_F(FileServerTest, AFolderWithoutItsSlashIsRedirected) {
  Answer answer = get("/site");
  EXPECT_EQ(answer.head,
            "HTTP/1.0 301 Moved Permanently\r\nLocation: http://_miq/site/\r\n"
            "Content-Type: text/html\r\n\r\n");
  EXPECT_EQ(answer.body,
            "<TITLE>Document Moved</TITLE>\r\n<BODY>\r\nMoved to<br>\r\n<a href = "
            "\"http://_miq/site/\">http://_miq/site/</a></body>");
}

TEST(FileExtExceptionTest, CopiesKeepTheMessage) {
  FileExtException original(FileExtException::FILE_ERROR, "Unable to open file");
  FileExtException copy(original);
  EXPECT_STREQ(copy.message(), "Unable to open file");
  EXPECT_EQ(copy.type(), FileExtException::FILE_ERROR);
  // The constructor is called with its arguments in the opposite order here, and an empty message
  // must come back as an empty string and not as null.
  EXPECT_STREQ(FileExtException("", FileExtException::FILE_ERROR).message(), "");
}
