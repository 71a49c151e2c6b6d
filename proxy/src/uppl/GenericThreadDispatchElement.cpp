/*
 * Carries work in one of two forms, a plain function with its argument or an owned work object,
 * and run() picks whichever was given. The handle mutex is shared property, so it lives at least
 * as long as the unit. The destructor and postWaiters() expect the caller to hold it.
 */
#include "GenericThreadDispatchElement.h"

#include "FrameworkLog.h"
#include "TMHandle.h"

GenericThreadDispatchElement::GenericThreadDispatchElement(GTDEFunction function, void* argument,
                                                           int maxWorkers, int persistentWorkers,
                                                           std::shared_ptr<AMutex> handleMutex)
    : function_(function),
      argument_(argument),
      maxWorkers_(maxWorkers),
      persistentWorkers_(persistentWorkers),
      handleMutex_(std::move(handleMutex)) {}

GenericThreadDispatchElement::GenericThreadDispatchElement(TMMemberFunctionBase* work,
                                                           int maxWorkers, int persistentWorkers,
                                                           std::shared_ptr<AMutex> handleMutex)
    : work_(work),
      maxWorkers_(maxWorkers),
      persistentWorkers_(persistentWorkers),
      handleMutex_(std::move(handleMutex)) {}

GenericThreadDispatchElement::~GenericThreadDispatchElement() {
  // The check only logs; it neither takes the mutex nor stops the destruction.
  if (!handleMutex_->amIowner()) {
    LogError(
        "GenericThreadDispatchElement::~GenericThreadDispatchElement called without holding "
        "mutex!!!!",
        nullptr);
  }
  // Without this the handle would keep a pointer to a deleted unit.
  if (handle_) handle_->forgetUnit();
}

long GenericThreadDispatchElement::run() {
  return work_ ? work_->run() : function_(argument_);
}

void GenericThreadDispatchElement::postWaiters() {
  if (!handleMutex_->amIowner()) {
    LogError("GenericThreadDispatchElement::postWaiters called without holding mutex!!!!", nullptr);
  }
  // Posts only; the status is left as it is, so the caller sets that itself.
  if (finish_) finish_->post();
}
