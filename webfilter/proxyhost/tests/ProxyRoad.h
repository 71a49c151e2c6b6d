// What the tests of the road through jvproxy share: the proxy host started as the browser
// starts it, Debian's headless Chromium, and plain exchanges on the loopback.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whether something accepts connections on the loopback port.
bool AcceptsOnLoopback(unsigned short port);

// Sends the request to the loopback port and reads the answer up to the close (ten seconds at
// most); empty when nothing answered.
std::string ExchangeOnLoopback(unsigned short port, std::string_view request);

// jvproxy of the build, started in the data root of JOYVALE_ROOT as the browser starts it (with
// "/a" in adult mode); running and listening on `port` once made. Closed with the host's close
// command; killed when it does not end.
class ProxyHostProcess {
 public:
  ProxyHostProcess(bool adult, unsigned short port);
  ~ProxyHostProcess();
  ProxyHostProcess(const ProxyHostProcess&) = delete;
  ProxyHostProcess& operator=(const ProxyHostProcess&) = delete;

  // Whether it came to run and listen.
  bool started() const { return started_; }

 private:
  pid_t pid_ = -1;
  bool started_ = false;
};

// Debian's Chromium, headless, each run with a new profile in `folder`.
class HeadlessChromium {
 public:
  static bool Installed();
  explicit HeadlessChromium(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The DOM Chromium builds for the URL, fetched through the proxy on the loopback port, after
  // its scripts ran; empty when it failed (errors() says why).
  std::string dom(const std::string& url, unsigned short proxyPort);
  // Runs a program in the folder, bounded in time: its exit code; output in output() and
  // errors().
  int run(std::vector<std::string> argv);
  std::string output() const;
  std::string errors() const;

 private:
  std::filesystem::path folder_;
  int runs_ = 0;
};
