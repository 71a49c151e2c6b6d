// A raw origin for the answers no real server gives: it listens on a free loopback port, reads
// the request head of every connection (up to its empty line), keeps it, and sends back the
// bytes its answer function gives for it exactly as they are, then closes the connection.
// Each connection has a thread of its own, so a browser's idle spare connections hold up none.
//
// Made without an answer function, it answers each target (the path and query of the request
// line, in origin or absolute form alike) with the bytes set for it, and any other with a 404
// page: it then stands as the upstream proxy behind which every host name lives, so that a host
// needs no name service and is no loopback host to a browser.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class RawOrigin {
 public:
  using Answer = std::function<std::string(const std::string& head)>;

  explicit RawOrigin(Answer answer);
  RawOrigin();
  // Stops listening and waits for the connections under way.
  ~RawOrigin();
  RawOrigin(const RawOrigin&) = delete;
  RawOrigin& operator=(const RawOrigin&) = delete;

  unsigned short port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string authority() const;
  // The answer to a request for `target`, when made without an answer function.
  void answer(const std::string& target, std::string bytes);
  // The request heads received so far, in the order they ended.
  std::vector<std::string> heads() const;
  // The head of the last request for `target`; empty when none came.
  std::string requestFor(std::string_view target) const;
  bool asked(std::string_view target) const { return !requestFor(target).empty(); }

 private:
  void acceptLoop();
  void serve(int fd);
  std::string answerByTarget(const std::string& head) const;

  Answer answer_;
  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> answers_;
  std::vector<std::string> heads_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};
