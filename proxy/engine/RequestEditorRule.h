// RequestEditorRule: a MEG that rewrites the request before the generators see it.
#pragma once

#include "MEGRule.h"

class UPQMEGL_EXPORT RequestEditorRule final : public MEGRule {
 public:
  // Runs the MEG from the input stream into the output stream. An aborted input aborts the
  // output; the output is complete afterwards, whatever the MEG did. The MEG's result.
  int run(_databufferread* in, _databufferwrite* out, _megmeta* meta);
};
