// EditorRule: a MEG that rewrites a response stream, possibly with a monitor attached that
// watches its output on the same thread once the editor is done.
#pragma once

#include <memory>

#include "MEGRule.h"

class MonitorRule;

class UPQMEGL_EXPORT EditorRule final : public MEGRule {
 public:
  unsigned long init(_megregistration* registration,
                     std::unique_ptr<RequestModule> module) override;
  // As init, attaching the monitor (none when null). The editor does not keep the monitor
  // alive: a monitor deregistered later is no longer attached.
  unsigned long init(_megregistration* registration, std::unique_ptr<RequestModule> module,
                     const std::shared_ptr<MonitorRule>& monitor);

  // Runs the MEG from the input stream into the output stream; an aborted input aborts the
  // output, which is complete afterwards. With a reader of the output and a monitor attached,
  // the output may run any length ahead of its readers (the monitor reads only after the
  // editor), and the monitor then runs over that reader with this editor's data text. The
  // editor's result.
  int run(_databufferread* in, _databufferwrite* out, _megmeta* meta,
          _databufferread* monitorReader);

  std::shared_ptr<MonitorRule> attachedMonitor() const { return monitor_.lock(); }

 private:
  std::weak_ptr<MonitorRule> monitor_;
};
