#include "EditorDispatch.h"

#include "EditorRule.h"
#include "MEGMetaKind.h"
#include "MEGTrace.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

EditorDispatch::EditorDispatch(BaseClientRequest* request, _DataBufferWrite* output,
                               _DataBufferRead* input, _DataBufferRead* monitorReader,
                               std::shared_ptr<EditorRule> rule, Start start)
    : MEGDispatch(request),
      input_(std::make_unique<ReaderHandle>(input, true)),
      output_(std::make_unique<WriterHandle>(output, true)),
      monitorReader_(monitorReader ? std::make_unique<ReaderHandle>(monitorReader, true) : nullptr),
      rule_(std::move(rule)),
      start_(start) {}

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
    bool edit = start_ == Start::Unasked ? rule_->takes(*input_->object()) : start_ == Start::Takes;
    if (!edit) {
      MEGTrace("id=%s EditorDispatch::run() editor %s passes the response", requestId(),
               rule_->name().getStr());
    }
    _EditorMeta descriptor(rule_->data(), input_->object());
    _miqexception status{};
    _megmeta meta{&descriptor, &status};
    rule_->runEditor(input_->get(), output_->get(), &meta, monitorReader_ != nullptr, edit);
    if (!monitorReader_) return;
    // The attached monitor reads to the end of the output, which a writer to the browser shows
    // only once it is gone.
    output_.reset();
    rule_->runAttachedMonitor(monitorReader_->get());
  });
}

void EditorDispatch::release() {
  monitorReader_.reset();
  // A page whose origin failed mid-body leaves the editor cut short as well. The output may
  // look at its input as it ends, so it goes first.
  if (output_) {
    if (input_ && input_->object()->isAbort()) output_->object()->setAbort();
    output_->object()->allDataWritten();
  }
  output_.reset();
  input_.reset();
  rule_.reset();
}
