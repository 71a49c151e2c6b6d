// AcceptQueue: the accepted connections waiting for the dispatcher, first in, first out. Once
// closed it takes no more; connections still queued then are closed and deleted.
#pragma once

#include <deque>

#include "ACondVar.h"
#include "AMutex.h"

class MIQSocket;

class AcceptQueue {
 public:
  AcceptQueue() = default;
  ~AcceptQueue();
  AcceptQueue(const AcceptQueue&) = delete;
  AcceptQueue& operator=(const AcceptQueue&) = delete;

  // Takes the socket: false (and the socket is deleted) once the queue is closed.
  bool push(MIQSocket* socket);
  // The next connection, waiting for one; null once the queue is closed.
  MIQSocket* pop();
  // Wakes the waiting dispatcher and drops what is queued.
  void close();
  // Accepts connections again, after a close.
  void reopen();

 private:
  void dropQueued();

  AMutex mutex_;
  ACondVar changed_{mutex_};
  std::deque<MIQSocket*> queue_;
  bool closed_ = false;
};
