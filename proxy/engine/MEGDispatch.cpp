#include "MEGDispatch.h"

#include <iostream>
#include <sstream>
#include <thread>

#include "BaseClientRequest.h"
#include "TMMemberFunctionBase.h"
#include "ThreadElementPools.h"

namespace {

std::string currentThreadId() {
  std::ostringstream id;
  id << std::this_thread::get_id();
  return id.str();
}

// The pool's unit of work: runs the task and deletes it. A unit the pool discards unrun is
// deleted with its task, which finishes it.
class MEGPoolTask final : public TMMemberFunctionBase {
 public:
  explicit MEGPoolTask(std::unique_ptr<MEGDispatch> task) : task_(std::move(task)) {}

  long run() override {
    try {
      task_->run();
    } catch (...) {
      std::string id = currentThreadId();
      std::cerr << id << ": Unexpected error:  Caught an exception in a MEG thread " << id
                << ": not derived from any supported exception class." << std::endl;
    }
    task_.reset();
    return 0;
  }

 private:
  std::unique_ptr<MEGDispatch> task_;
};

}  // namespace

MEGDispatch::MEGDispatch(BaseClientRequest* request)
    : request_(request), id_(request->getReqIdString().getStr()) {
  request_->megStarted();
}

MEGDispatch::~MEGDispatch() = default;

void MEGDispatch::dispatch(std::unique_ptr<MEGDispatch> task) {
  try {
    // A refused unit is deleted, and its task finished, by create.
    std::unique_ptr<TMHandle> handle(MEGThreadElement::create(new MEGPoolTask(std::move(task))));
    if (handle) handle->run();
  } catch (...) {
    // The task went with the unit that could not be made or run, finished.
    reportException("Exception dispatching a MEG");
  }
}

void MEGDispatch::finish() {
  if (done_) return;
  done_ = 1;
  release();
  request_->megDone();
}

void MEGDispatch::reportException(const char* what) {
  std::cerr << what << std::endl;
}
