// ResponseStart: the response writer of a generator that runs on the request's own worker.
// When the generator first writes, marks its head ready or ends its answer, the start is run
// once: it dispatches the editors and monitors the response head calls for and, when no
// editor takes the response, gives the writer to the browser's socket. From then on the
// writer sends every byte straight to the browser as well as into its buffer (which only the
// monitors read), so the worker never waits for a generator on another thread.
#pragma once

#include <functional>
#include <memory>

#include "_DataBufferWrite.h"

class ResponseStart final : public _DataBufferWrite {
 public:
  // The writer to the browser, or null when editors send the response.
  using Start = std::function<std::unique_ptr<_DataBufferWrite>()>;

  ResponseStart(_DataBufferRead** first, Start start);
  ~ResponseStart() override;

  int write(const char* data, int len) override;
  void allDataWritten() override;
  void setAbort() override;
  int setReady() override;

 private:
  void begin();

  Start start_;
  bool begun_ = false;
  std::unique_ptr<_DataBufferWrite> browser_;
};
