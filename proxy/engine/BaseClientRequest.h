// BaseClientRequest: one request in the proxy pipeline, whatever it came from. It holds the
// current request stream, runs the request editors that the active rules choose, starts the
// generator chain and the chain of editors and monitors over the response, and counts the
// MEG work still running for it: the reaper deletes it only once it is done (state 3).
//
// The request lock guards the state, the MEG count and the two stream pointers; no other lock
// is taken while it is held, except those inside the data buffers and the socket.
#pragma once

#include <chrono>

#include "AMutex.h"
#include "LiteString.h"
#include "UpqmeglExport.h"

class MIQSocket;
class _DataBufferRead;
class _DataBufferWrite;

class UPQMEGL_EXPORT BaseClientRequest {
 public:
  enum State : unsigned long { NEW = 0, PROCESSING = 1, PROCESSED = 2, DONE = 3 };

  // Takes the next request id and makes the first request stream.
  BaseClientRequest();
  // Deletes the read stream, then the write stream.
  virtual ~BaseClientRequest();
  BaseClientRequest(const BaseClientRequest&) = delete;
  BaseClientRequest& operator=(const BaseClientRequest&) = delete;

  // Called by the reaper four times a second: 1 when it aborted the request. The base never
  // does.
  virtual int checkForAbort();
  // Aborts the request at termination: its request stream is aborted.
  virtual void abort();

  long getReqId() const { return id_; }
  LiteString getReqIdString() const;
  unsigned long state();

  // One more, or one less, MEG running for the request; the last one ending after the
  // request was processed makes it done.
  void megStarted();
  void megDone();

  // Request ids, shared with the hosts that feed their own requests into the engine.
  static long nextRid;
  static AMutex ridMutex;

 protected:
  // How far a stage of the response may run ahead of the slowest stage reading it: a request
  // holds little of its answer, whatever its size, and when the browser reads slowly the
  // stages before it, the origin's included, wait for it.
  static constexpr int kResponseLead = 32 * 1024;

  static long nextReqId();

  // Runs the request editors the active rules choose, each at most once, one after another on
  // this thread; each sees the request as the one before left it. 0.
  virtual int runRequestEditors();
  // Starts the generator chain over the request on the "MEG Pool". 0.
  int runGenerators(_DataBufferRead* request, _DataBufferWrite* response, int defaultsAllowed);
  // Runs the generator chain on this thread, a "MEG Pool" worker that would otherwise only
  // wait for it; the response writer becomes the chain's.
  void runGeneratorsHere(_DataBufferRead* request, _DataBufferWrite* response);
  // Starts the monitors and the chain of editors over the response; the last editor writes to
  // the socket when there is one. The reader of the final stream: the given one when no editor
  // was chosen, a new one (the caller deletes both), or null when the last editor writes
  // straight to the browser.
  _DataBufferRead* runEditorsAndMonitors(_DataBufferRead* response, MIQSocket* socket);

  void setState(State state);
  // The current request stream.
  _DataBufferRead* readStream();
  _DataBufferWrite* writeStream();
  // Makes the writer and its reader the current request stream, deleting the old one.
  void replaceStreams(_DataBufferWrite* writer, _DataBufferRead* reader);
  // A new request stream whose facts start as a copy of the current request's.
  static _DataBufferWrite* copyStream(_DataBufferRead& from, _DataBufferRead*& reader);

  AMutex& lock() { return lock_; }
  // The state and the read stream for a caller that holds the lock.
  State stateLocked() const { return state_; }
  _DataBufferRead* readStreamLocked() const { return read_; }

 private:
  // The timing record of the request, once done.
  void traceTimings();

  AMutex lock_;
  State state_ = NEW;
  long megCount_ = 0;
  _DataBufferWrite* write_ = nullptr;
  _DataBufferRead* read_ = nullptr;
  const std::chrono::steady_clock::time_point start_;
  const long id_;
};
