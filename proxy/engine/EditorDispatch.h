// EditorDispatch: one editor of the response chain, reading the stream before it and writing
// the next one (or the browser). The task owns its input, its output and the reader of the
// attached monitor, if any. Whether the editor takes the response is asked of its start once the
// head of the input is known, unless the one who dispatched the task asked already.
#pragma once

#include "MEGDispatch.h"
#include "StreamHandle.h"

class EditorRule;
class _DataBufferRead;
class _DataBufferWrite;

class EditorDispatch final : public MEGDispatch {
 public:
  // What is known of the editor's start when the task is made.
  enum class Start { Unasked, Takes, Passes };

  EditorDispatch(BaseClientRequest* request, _DataBufferWrite* output, _DataBufferRead* input,
                 _DataBufferRead* monitorReader, std::shared_ptr<EditorRule> rule, Start start);
  ~EditorDispatch() override;

  void run() override;

 private:
  void release() override;

  // The input outlives the output, which may look at it as it ends.
  std::unique_ptr<ReaderHandle> input_;
  std::unique_ptr<WriterHandle> output_;
  std::unique_ptr<ReaderHandle> monitorReader_;
  std::shared_ptr<EditorRule> rule_;
  Start start_;
};
