// A scripted server for the answers real servers do not give (malformed replies, answers cut
// short): it listens on a free loopback port and runs its script on a thread of its own with
// the first connection that comes within a few seconds, or with every connection, one after
// the other, until it is destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

class FakeServer {
 public:
  using Script = std::function<void(int fd)>;
  enum class Serves { FirstConnection, EveryConnection };

  explicit FakeServer(Script script, Serves serves = Serves::FirstConnection);
  // Waits for the script to end.
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  unsigned short port() const { return port_; }

  // Script helpers. Reads until the empty line that ends an HTTP head (or the end).
  static std::string readHead(int fd);
  // Reads n bytes (fewer when the peer closes first).
  static std::string readBytes(int fd, size_t n);
  // Reads until the peer closes.
  static std::string readAll(int fd);
  static void send(int fd, std::string_view bytes);
  // Lets the bytes sent so far reach the peer in a read of their own.
  static void pause();
  // A socket listening on a free loopback port, which goes to `port`.
  static int listenOnLoopback(int backlog, unsigned short& port);

 private:
  // Waits up to `milliseconds` for a connection and runs the script with it: false when none
  // came.
  bool serveOne(const Script& script, int milliseconds);

  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
