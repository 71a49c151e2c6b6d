/*
 * Runs one monitor rule on a response stream inside a guarded stage, lending it a descriptor and a
 * status that last only for the call. The shared pointer keeps the rule alive even if its rule set
 * drops it meanwhile.
 */
#include "MonitorDispatch.h"

#include "MEGMetaKind.h"
#include "MEGTrace.h"
#include "MonitorRule.h"
#include "SysPriority.h"
#include "_DataBufferRead.h"

MonitorDispatch::MonitorDispatch(BaseClientRequest* request, _DataBufferRead* reader,
                                 std::shared_ptr<MonitorRule> rule)
    : MEGDispatch(request),
      reader_(std::make_unique<ReaderHandle>(reader, true)),
      rule_(std::move(rule)) {}

MonitorDispatch::~MonitorDispatch() {
  // Needed here: once the base destructor runs, a virtual call no longer reaches this class's
  // release().
  finish();
}

void MonitorDispatch::run() {
  SysChangeThreadPriority(SYS_THREAD_KIND_1);
  guardedStage("Exception running Monitor", [this] {
    MEGTrace("id=%s MonitorDispatch::run() condition (%s) firing monitor %s with data: %s",
             requestId(), rule_->condition().text().getStr(), rule_->name().getStr(),
             rule_->data().getStr());
    _MonitorMeta descriptor(rule_->data(), reader_->object());
    _miqexception status{};
    _megmeta meta{&descriptor, &status};
    rule_->run(reader_->get(), &meta);
  });
}

void MonitorDispatch::release() {
  reader_.reset();
  rule_.reset();
}
