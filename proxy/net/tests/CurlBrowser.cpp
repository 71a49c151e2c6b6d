/*
 * Runs a real curl against a listener that the test owns. start() opens the listener, puts its
 * port into curl's -x argument and launches curl; accept() then takes the connection and fills
 * head_ and body_, which target() reads. The test answers on the socket it gets back and calls
 * finish(), after which the files curl wrote in folder_ are complete.
 */
#include "CurlBrowser.h"

#include <string_view>

#include "NetTestFolder.h"

namespace {

// Long enough for any run; a generator that waits for a keep-alive time-out exceeds it.
constexpr const char* kCurlLimitSeconds = "60";

}  // namespace

std::unique_ptr<CurlBrowser> CurlBrowser::start(const std::filesystem::path& folder,
                                                const std::vector<std::string>& arguments) {
  std::string curl = ChildProcess::find("curl");
  if (curl.empty()) return nullptr;
  std::unique_ptr<CurlBrowser> browser(new CurlBrowser);
  browser->folder_ = folder;
  std::filesystem::create_directories(folder);
  NetTestFolder::setTcpip("ListenAddress", "127.0.0.1");
  // Port 0 lets the system choose a free port. The listener has to exist before argv is built,
  // since the proxy address names that port.
  browser->listener_ = std::make_unique<MIQServerSocket>(0);
  std::vector<std::string> argv = {
      curl,         "-sS",
      "--max-time", kCurlLimitSeconds,
      "-x",         "http://127.0.0.1:" + std::to_string(browser->listener_->port()),
      "-D",         (folder / "head.txt").string(),
      "-o",         (folder / "body.txt").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  browser->curl_ =
      std::make_unique<ChildProcess>(argv, folder / "stdout.txt", folder / "stderr.txt");
  return browser;
}

std::unique_ptr<MIQSocket> CurlBrowser::accept() {
  std::unique_ptr<MIQSocket> socket(listener_->accept());
  char line[4097];
  for (;;) {
    int got = socket->readLine(line, sizeof line - 1);
    // Tested ahead of the end check below, so that a line still on its way is waited for and not
    // taken for the end of the connection.
    if (got == MIQSocket::NO_LINE_YET) {
      socket->dataAvailable(10);
      continue;
    }
    if (got <= 0) break;
    head_ += std::string(line) + "\r\n";
    // The blank line is already appended here, so head_ keeps the line end that closes the head.
    if (line[0] == '\0') break;
  }
  std::string_view head = head_;
  // The leading line feed ties the match to the start of a header line, so "X-Content-Length:"
  // does not count.
  for (std::string_view key : {"\nContent-Length:", "\ncontent-length:"}) {
    if (size_t at = head.find(key); at != std::string_view::npos) {
      size_t length = std::stoul(std::string(head.substr(at + key.size())));
      while (body_.size() < length) {
        char piece[4096];
        // Never asks for more than the body still lacks: a length of 5000 is read as at most 4096,
        // then the remaining 904.
        int got = socket->read(
            piece, static_cast<unsigned>(std::min(sizeof piece, length - body_.size())));
        if (got <= 0) break;
        body_.append(piece, static_cast<size_t>(got));
      }
    }
  }
  return socket;
}

std::string CurlBrowser::target() const {
  size_t first = head_.find(' ');
  return head_.substr(first + 1, head_.find(' ', first + 1) - first - 1);
}

int CurlBrowser::finish() {
  return curl_->wait();
}

std::string CurlBrowser::responseHead() const {
  return NetTestFolder::read(folder_ / "head.txt");
}

std::string CurlBrowser::responseBody() const {
  return NetTestFolder::read(folder_ / "body.txt");
}

std::string CurlBrowser::errors() const {
  return NetTestFolder::read(folder_ / "stderr.txt");
}
