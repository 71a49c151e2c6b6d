// MEGDispatch: one MEG stage of a request, run on a "MEG Pool" worker. A task counts as one
// running MEG of its request from its creation until it reports its end, which it does exactly
// once and as the very last thing it does with the request: after that the request may be
// deleted. Whatever happens (a MEG that throws, a pool that refuses or discards the work) the
// task is finished, so the request's count stays balanced.
#pragma once

#include <memory>
#include <string>

class BaseClientRequest;

class MEGDispatch {
 public:
  // Counts the task as a running MEG of the request.
  explicit MEGDispatch(BaseClientRequest* request);
  // Each task's own destructor finishes it, when run did not.
  virtual ~MEGDispatch();
  MEGDispatch(const MEGDispatch&) = delete;
  MEGDispatch& operator=(const MEGDispatch&) = delete;

  // Hands the task to the "MEG Pool"; when it cannot run there it is finished at once.
  static void dispatch(std::unique_ptr<MEGDispatch> task);

  virtual void run() = 0;

 protected:
  // Releases what the task holds, then reports the end; later calls do nothing.
  void finish();
  // What the task holds, released once by finish before the end is reported.
  virtual void release() = 0;
  // Request id, for messages.
  const char* requestId() const { return id_.c_str(); }
  // Runs the stage; an exception is reported on standard error under `what` and stopped.
  template <typename Stage>
  void guardedStage(const char* what, Stage stage);

 private:
  static void reportException(const char* what);

  BaseClientRequest* request_;
  std::string id_;
  int done_ = 0;
};

template <typename Stage>
void MEGDispatch::guardedStage(const char* what, Stage stage) {
  try {
    stage();
  } catch (...) {
    reportException(what);
  }
  finish();
}
