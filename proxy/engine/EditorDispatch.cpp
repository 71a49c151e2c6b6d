#include "EditorDispatch.h"

#include "EditorRule.h"
#include "MEGMetaKind.h"
#include "MEGTrace.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

EditorDispatch::EditorDispatch(BaseClientRequest* request, _DataBufferWrite* output,
                               _DataBufferRead* input, _DataBufferRead* monitorReader,
                               std::shared_ptr<EditorRule> rule)
    : MEGDispatch(request),
      output_(std::make_unique<WriterHandle>(output, true)),
      input_(std::make_unique<ReaderHandle>(input, true)),
      monitorReader_(monitorReader ? std::make_unique<ReaderHandle>(monitorReader, true) : nullptr),
      rule_(std::move(rule)) {}

EditorDispatch::~EditorDispatch() {
  finish();
}

void EditorDispatch::run() {
  guardedStage("Exception running Editor", [this] {
    MEGTrace("id=%s EditorDispatch::run() condition (%s) firing editor %s with data: %s",
             requestId(), rule_->condition().text().getStr(), rule_->name().getStr(),
             rule_->data().getStr());
    // The head of the stream before is waited for here, not by the request's worker: that
    // worker may be the one writing the response, and an editor before may read part of the
    // body before it writes its head.
    *output_->object()->docInfo() = *input_->object()->docInfo(1);
    _EditorMeta descriptor(rule_->data(), input_->object());
    _miqexception status{};
    _megmeta meta{&descriptor, &status};
    rule_->run(input_->get(), output_->get(), &meta,
               monitorReader_ ? monitorReader_->get() : nullptr);
  });
}

void EditorDispatch::release() {
  monitorReader_.reset();
  // A page whose origin failed mid-body leaves the editor cut short as well.
  bool cut = input_ && input_->object()->isAbort();
  input_.reset();
  if (output_ && cut) output_->object()->setAbort();
  if (output_) output_->object()->allDataWritten();
  output_.reset();
  rule_.reset();
}
