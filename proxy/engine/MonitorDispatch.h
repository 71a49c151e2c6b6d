// MonitorDispatch: one monitor watching a response stream through a reader of its own, at
// below-normal priority so that it never competes with the stages that feed the browser.
#pragma once

#include "MEGDispatch.h"
#include "StreamHandle.h"

class MonitorRule;
class _DataBufferRead;

class MonitorDispatch final : public MEGDispatch {
 public:
  MonitorDispatch(BaseClientRequest* request, _DataBufferRead* reader,
                  std::shared_ptr<MonitorRule> rule);
  ~MonitorDispatch() override;

  void run() override;

 private:
  void release() override;

  std::unique_ptr<ReaderHandle> reader_;
  std::shared_ptr<MonitorRule> rule_;
};
