// A raw origin for the answers no real server gives: it listens on a free loopback port, reads
// the request head of every connection (up to its empty line), keeps it, and sends back the
// bytes its answer function gives for it exactly as they are, then closes the connection.
// Each connection has a thread of its own, so a browser's idle spare connections hold up none.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RawOrigin {
 public:
  using Answer = std::function<std::string(const std::string& head)>;

  explicit RawOrigin(Answer answer);
  // Stops listening and waits for the connections under way.
  ~RawOrigin();
  RawOrigin(const RawOrigin&) = delete;
  RawOrigin& operator=(const RawOrigin&) = delete;

  unsigned short port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string authority() const;
  // The request heads received so far, in the order they ended.
  std::vector<std::string> heads() const;

 private:
  void acceptLoop();
  void serve(int fd);

  Answer answer_;
  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};
