// EditorRule: a MEG that rewrites a response stream, possibly with a monitor attached that
// watches its output on the same thread once the editor is done, and possibly with a start that
// looks at the response head first and may let the response pass without the editor.
#pragma once

#include <memory>

#include "MEGRule.h"

class MonitorRule;
class _DataBufferRead;

class UPQMEGL_EXPORT EditorRule final : public MEGRule {
 public:
  unsigned long init(_megregistration* registration,
                     std::unique_ptr<RequestModule> module) override;
  // As init, attaching the monitor (none when null) and binding the editor's start (none when
  // null). The editor does not keep the monitor alive: a monitor deregistered later is no
  // longer attached.
  unsigned long init(_megregistration* registration, std::unique_ptr<RequestModule> module,
                     const std::shared_ptr<MonitorRule>& monitor,
                     std::unique_ptr<RequestModule> start);

  // Whether the editor takes the response whose head `response` holds (the head must be
  // ready): false only when its start passes the response. A start that throws takes it, so
  // the editor decides as it would without a start.
  bool takes(_DataBufferRead& response);

  // Runs the MEG from the input stream into the output stream, or, when `edit` is false, copies
  // the input through untouched without calling it; an aborted input aborts the output, which
  // is complete afterwards. With a reader of the output and a monitor attached, the output may
  // run any length ahead of its readers (the monitor reads only after the editor), and the
  // monitor then runs over that reader with this editor's data text. The editor's result (0
  // when it was not called).
  int run(_databufferread* in, _databufferwrite* out, _megmeta* meta,
          _databufferread* monitorReader, bool edit);
  // The two halves of run, for a caller that must let go of the output in between (a writer
  // to the browser shows its readers the end only once it is gone).
  int runEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta, bool monitored,
                bool edit);
  void runAttachedMonitor(_databufferread* monitorReader);

  std::shared_ptr<MonitorRule> attachedMonitor() const { return monitor_.lock(); }

 private:
  std::weak_ptr<MonitorRule> monitor_;
  std::unique_ptr<RequestModule> start_;
};
