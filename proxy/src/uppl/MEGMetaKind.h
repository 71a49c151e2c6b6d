// The five kinds of MEG call descriptor. Each differs from the others only in its type(); a
// periodic call has no stream, so its descriptor takes no reader.
#pragma once

#include "_MEGMeta.h"

template <int Kind>
class MEGMetaKind final : public _MEGMeta {
 public:
  MEGMetaKind() = default;
  MEGMetaKind(const char* ruleData, _DataBufferRead* reader) requires(Kind != PERIODIC_META) {
    initialize(ruleData, reader);
  }
  explicit MEGMetaKind(const char* ruleData) requires(Kind == PERIODIC_META) {
    initialize(ruleData, nullptr);
  }

  int type() const override { return Kind; }
};

using _RequestEditorMeta = MEGMetaKind<_MEGMeta::REQUESTEDITOR_META>;
using _GeneratorMeta = MEGMetaKind<_MEGMeta::GENERATOR_META>;
using _EditorMeta = MEGMetaKind<_MEGMeta::EDITOR_META>;
using _MonitorMeta = MEGMetaKind<_MEGMeta::MONITOR_META>;
using _PeriodicMeta = MEGMetaKind<_MEGMeta::PERIODIC_META>;
