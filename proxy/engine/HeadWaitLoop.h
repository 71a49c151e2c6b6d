// HeadWaitLoop: the client connections that wait for their request head, all held by one
// thread on an epoll set instead of a thread each. A complete head is handed on with its
// connection; a head that must be refused gets its answer and the connection closes; a head
// not complete in time gets "408" (a connection that never sent a byte is closed silently).
// When the engine is full, the connection that has waited longest without sending anything
// gives its place to a new client.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ConnectionSlot.h"
#include "HeadCollector.h"

class MIQSocket;

class HeadWaitLoop {
 public:
  // What a complete head becomes; runs on the loop's thread, so it only hands work on.
  using Handover = std::function<void(std::unique_ptr<MIQSocket> socket, std::string head,
                                      std::string rest, ConnectionSlot slot)>;

  HeadWaitLoop(Handover handover, std::chrono::seconds headTime);
  // Closes the connections still waiting.
  ~HeadWaitLoop();
  HeadWaitLoop(const HeadWaitLoop&) = delete;
  HeadWaitLoop& operator=(const HeadWaitLoop&) = delete;

  // Takes a new connection; from any thread.
  void add(std::unique_ptr<MIQSocket> socket, ConnectionSlot slot);
  // Makes room for a connection about to come: the waiting connection idle the longest is
  // closed. False when no connection waits to be shed; from any thread.
  bool shedOne();

 private:
  using Clock = std::chrono::steady_clock;

  struct Waiting {
    std::unique_ptr<MIQSocket> socket;
    ConnectionSlot slot;
    HeadCollector head;
    Clock::time_point deadline;
    // Refused: the answer went out and what the client still sends is read and dropped
    // until it stops, so the answer is not lost to a reset.
    bool closing = false;
    // Its place in idleOrder_.
    std::list<int>::iterator idle;
  };
  struct Deadline {
    Clock::time_point at;
    int fd;
    bool operator>(const Deadline& other) const { return at > other.at; }
  };

  void loop();
  void wake();
  void takeNew();
  void onReadable(int fd);
  void expire();
  void refuse(int fd, Waiting& waiting, const char* answer);
  void drop(int fd);
  // Leaves the connection's place in the loop: it is handed on or closed.
  void forget(std::unordered_map<int, Waiting>::iterator found);
  // Closes the connections that shedOne promised, idle longest first.
  void shed();
  int nextWaitMilliseconds() const;

  const Handover handover_;
  const std::chrono::seconds headTime_;
  const int epoll_;
  const int wake_;
  std::atomic<bool> stop_{false};
  // Connections added and not yet handed on or closed, and how many of them are to be shed.
  std::atomic<int> held_{0};
  std::atomic<int> toShed_{0};
  std::mutex incomingMutex_;
  std::vector<std::pair<std::unique_ptr<MIQSocket>, ConnectionSlot>> incoming_;
  // Only the loop's thread touches these.
  std::unordered_map<int, Waiting> waiting_;
  // The waiting connections, the one idle longest (or refused already) first.
  std::list<int> idleOrder_;
  std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
  std::thread thread_;
};
