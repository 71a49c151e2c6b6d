// Debian's Chromium, headless, for the tests that judge what a browser builds of a page: each
// run has a new profile in the folder given and a bounded time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class HeadlessChromium {
 public:
  static bool Installed();
  explicit HeadlessChromium(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The DOM Chromium builds for the URL, fetched through the proxy on the loopback port, after
  // its scripts ran: empty when the page did not load (a refused tunnel, an error status without
  // a body), none when Chromium itself failed (errors() says why).
  std::optional<std::string> dom(const std::string& url, unsigned short proxyPort);
  // Runs a program in the folder, bounded in time: its exit code; output in output() and
  // errors().
  int run(std::vector<std::string> argv);
  std::string output() const;
  std::string errors() const;

 private:
  std::filesystem::path folder_;
  int runs_ = 0;
};
