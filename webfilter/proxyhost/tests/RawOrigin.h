// RawOrigin: a web server on the loopback that answers each path with the bytes a test gives
// it, exactly as given, and closes the connection: heads and bodies no real server would send.
// It serves a request in origin form and one in absolute form alike, so that it can stand as
// the upstream proxy behind which every host name lives (a host then needs no name service,
// and is no loopback host to a browser). It keeps every request head it got.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class RawOrigin {
 public:
  RawOrigin();
  // Stops serving and waits for the connections being served.
  ~RawOrigin();
  RawOrigin(const RawOrigin&) = delete;
  RawOrigin& operator=(const RawOrigin&) = delete;

  unsigned short port() const { return port_; }

  // The answer to a request for `target` (the path and query of its URL, whatever the host);
  // a path without an answer gets a 404 page.
  void answer(const std::string& target, std::string bytes);
  // The request heads received so far, and whether a request line named `target`.
  std::vector<std::string> requests() const;
  bool asked(std::string_view target) const;
  // The head of the last request for `target`; empty when none came.
  std::string requestFor(std::string_view target) const;

 private:
  void serve();
  void respond(int fd);

  int listener_ = -1;
  int wake_[2] = {-1, -1};  // written to end serve()
  unsigned short port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread thread_;
};
