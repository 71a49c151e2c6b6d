// A MEG binding for tests that counts its calls and answers with a fixed result.
#pragma once

#include <atomic>

#include "RequestModule.h"

// Lets a test see whether and how often a binding was called: each override ignores its arguments,
// adds one to the caller's counter and returns the result given at construction, 0 by default. The
// counter is held by reference, so it must outlive the module.
class CountingModule : public RequestModule {
 public:
  explicit CountingModule(std::atomic<int>& calls, int result = 0)
      : RequestModule("counting"), calls_(calls), result_(result) {}

  int invokeGenerator(_databufferread*, _databufferwrite*, _megmeta*) override { return count(); }
  int invokeRequestEditor(_databufferread*, _databufferwrite*, _megmeta*) override {
    return count();
  }
  int invokeEditor(_databufferread*, _databufferwrite*, _megmeta*) override { return count(); }
  int invokeEditorStart(_documentinfo*, _megmeta*) override { return count(); }
  int invokeMonitor(_databufferread*, _megmeta*) override { return count(); }
  int invokePeriodic(_megmeta*) override { return count(); }

 private:
  int count() {
    ++calls_;
    return result_;
  }

  std::atomic<int>& calls_;
  int result_;
};
