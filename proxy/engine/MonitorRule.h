// MonitorRule: a MEG that watches a response stream without changing it.
#pragma once

#include "MEGRule.h"

class UPQMEGL_EXPORT MonitorRule final : public MEGRule {
 public:
  // The MEG's result.
  int run(_databufferread* reader, _megmeta* meta);
};
