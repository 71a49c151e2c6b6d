/*
 * Runs one editor over a response: its start, if bound, decides on the response head whether the
 * editor takes it, then the module rewrites the stream or the input is copied through. The output
 * is closed here either way, and an attached monitor can then read it. The rule holds its monitor
 * weakly, so each use has to lock it again.
 */
#include "EditorRule.h"

#include <iostream>

#include "MEGMetaKind.h"
#include "MIQConstants.h"
#include "MonitorRule.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

unsigned long EditorRule::init(_megregistration* registration,
                               std::unique_ptr<RequestModule> module) {
  return init(registration, std::move(module), nullptr, nullptr);
}

unsigned long EditorRule::init(_megregistration* registration,
                               std::unique_ptr<RequestModule> module,
                               const std::shared_ptr<MonitorRule>& monitor,
                               std::unique_ptr<RequestModule> start) {
  monitor_ = monitor;
  start_ = std::move(start);
  return MEGRule::init(registration, std::move(module));
}

bool EditorRule::takes(_DataBufferRead& response) {
  if (!start_) return true;
  _miqexception status{};
  _documentinfo head{response.docInfo(1), &status};
  _EditorMeta descriptor(data(), &response);
  _megmeta meta{&descriptor, &status};
  // The start runs foreign code, so whatever it throws stops here and counts as taking the
  // response.
  try {
    return start_->invokeEditorStart(&head, &meta) != PASS_RESPONSE;
  } catch (...) {
    std::cerr << "Exception running Editor start" << std::endl;
    return true;
  }
}

int EditorRule::run(_databufferread* in, _databufferwrite* out, _megmeta* meta,
                    _databufferread* monitorReader, bool edit) {
  int result = runEditor(in, out, meta, monitorReader != nullptr, edit);
  if (monitorReader) runAttachedMonitor(monitorReader);
  return result;
}

int EditorRule::runEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta,
                          bool monitored, bool edit) {
  // The monitor starts on this same thread only after the editor returns, so a limited lead could
  // leave the writer waiting for a reader that cannot run yet.
  if (monitored && attachedMonitor()) out->object->setMaxLeadLength(0);
  int result = 0;
  if (edit) {
    result = module().invokeEditor(in, out, meta);
  } else {
    out->object->writeRemaining(*in->object);
  }
  // The abort has to be marked before the output is completed, or a reader could take a cut
  // response for a whole one.
  if (in->object->isAbort()) out->object->setAbort();
  out->object->allDataWritten();
  return result;
}

void EditorRule::runAttachedMonitor(_databufferread* monitorReader) {
  // The locked pointer keeps the monitor alive for the whole run, even if it is deregistered
  // meanwhile; one already gone is skipped.
  std::shared_ptr<MonitorRule> monitor = monitor_.lock();
  if (!monitor) return;
  _MonitorMeta descriptor(data(), monitorReader->object);
  _miqexception status{};
  _megmeta handle{&descriptor, &status};
  monitor->run(monitorReader, &handle);
}
