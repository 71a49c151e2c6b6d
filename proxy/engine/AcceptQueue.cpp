/*
 * Passes sockets from push to pop under one mutex, which also guards closed_. A queued socket
 * belongs to the queue; pop hands it to the caller.
 */
#include "AcceptQueue.h"

#include "AAutoMutex.h"
#include "MIQSocket.h"

AcceptQueue::~AcceptQueue() {
  dropQueued();
}

bool AcceptQueue::push(MIQSocket* socket) {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  if (closed_) {
    delete socket;
    return false;
  }
  queue_.push_back(socket);
  changed_.signal();
  return true;
}

MIQSocket* AcceptQueue::pop() {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  while (queue_.empty() && !closed_) changed_.wait();
  // Tested after the wait, since close() wakes waiters with the queue empty and front() would have
  // nothing to return.
  if (closed_) return nullptr;
  MIQSocket* socket = queue_.front();
  queue_.pop_front();
  return socket;
}

void AcceptQueue::close() {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  closed_ = true;
  changed_.broadcast();
  dropQueued();
}

void AcceptQueue::reopen() {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  closed_ = false;
}

void AcceptQueue::dropQueued() {
  for (MIQSocket* socket : queue_) delete socket;
  queue_.clear();
}
