// GeneratorRule: a MEG that may answer a request.
#pragma once

#include "MEGRule.h"

class UPQMEGL_EXPORT GeneratorRule final : public MEGRule {
 public:
  // Runs the MEG on the request and response streams. An aborted request aborts the response;
  // only a handled request (result 0) completes the response, since after a rejection the
  // next generator writes it. The MEG's result.
  int run(_databufferread* request, _databufferwrite* response, _megmeta* meta);
};
