#include "EditorRule.h"

#include "MEGMetaKind.h"
#include "MonitorRule.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

unsigned long EditorRule::init(_megregistration* registration,
                               std::unique_ptr<RequestModule> module) {
  return init(registration, std::move(module), nullptr);
}

unsigned long EditorRule::init(_megregistration* registration,
                               std::unique_ptr<RequestModule> module,
                               const std::shared_ptr<MonitorRule>& monitor) {
  monitor_ = monitor;
  return MEGRule::init(registration, std::move(module));
}

int EditorRule::run(_databufferread* in, _databufferwrite* out, _megmeta* meta,
                    _databufferread* monitorReader) {
  std::shared_ptr<MonitorRule> monitor = monitorReader ? monitor_.lock() : nullptr;
  if (monitor) out->object->setMaxLeadLength(0);
  int result = module().invokeEditor(in, out, meta);
  if (in->object->isAbort()) out->object->setAbort();
  out->object->allDataWritten();
  if (monitor) {
    _MonitorMeta descriptor(data(), monitorReader->object);
    _miqexception status{};
    _megmeta handle{&descriptor, &status};
    monitor->run(monitorReader, &handle);
  }
  return result;
}
