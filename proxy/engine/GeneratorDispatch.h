// GeneratorDispatch: the generator chain of one request. The chosen generators run in order
// until one does not reject; when all reject and defaults are allowed, the default generator
// of the request's protocol answers. The response is complete when the task ends, whatever
// the generators did.
#pragma once

#include "MEGDispatch.h"
#include "RequestLists.h"
#include "StreamHandle.h"

class _DataBufferRead;
class _DataBufferWrite;

class GeneratorDispatch final : public MEGDispatch {
 public:
  // The request reader stays the request's; the response writer becomes the task's.
  GeneratorDispatch(BaseClientRequest* request, _DataBufferRead* requestReader,
                    _DataBufferWrite* response, GeneratorRequestList rules, int defaultsAllowed);
  ~GeneratorDispatch() override;

  void run() override;

 private:
  void release() override;
  // 1 when every rule rejected.
  int runRules();
  void runDefault();
  void answer(const char* head);

  ReaderHandle request_;
  std::unique_ptr<WriterHandle> response_;
  GeneratorRequestList rules_;
  int defaultsAllowed_;
};
