// _MEGMeta: what the engine tells a MEG about one call: the kind of call, the rule data that
// was registered with the MEG, and the reader of the stream the MEG works on (none for
// periodic calls). The reader is not owned.
#pragma once

#include "UpqExport.h"

class _DataBufferRead;

class UPQ_EXPORT _MEGMeta {
 public:
  static constexpr int REQUESTEDITOR_META = 0;
  static constexpr int GENERATOR_META = 1;
  static constexpr int EDITOR_META = 2;
  static constexpr int MONITOR_META = 3;
  static constexpr int PERIODIC_META = 4;

  // No reader, no rule data.
  _MEGMeta();
  virtual ~_MEGMeta();
  _MEGMeta(const _MEGMeta&) = delete;
  _MEGMeta& operator=(const _MEGMeta&) = delete;

  virtual int type() const = 0;
  // With a reader: waits without time-out until its stream's head is ready, then 1. Without
  // one: -1.
  virtual int ready();
  // With a reader: whether its stream's head is ready (0 or not 0). Without one: -1.
  virtual int isReady();

  // Keeps a copy of the rule data (null stays null; an earlier copy is freed) and the reader.
  void initialize(const char* ruleData, _DataBufferRead* reader);
  // Null when none was registered.
  const char* ruleData() const { return ruleData_; }

 private:
  _DataBufferRead* reader_ = nullptr;
  char* ruleData_ = nullptr;
};
