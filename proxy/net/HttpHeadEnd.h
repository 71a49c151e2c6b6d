// Where an HTTP head ends in the text read so far. Servers end heads with any mix of CR and LF,
// so these are recognised at each CR or LF, tried in this order: CR CR, CR LF CR LF, CR LF CR,
// CR LF LF, LF LF, LF CR LF, LF CR CR LF, LF CR CR.
#pragma once

#include <cstddef>
#include <string_view>

#include "UpqprtclExport.h"

// The offset just after the end of the head, or npos when it has not ended yet. An end that
// stops at a CR on the last byte read could still grow by a LF; it counts only when no more
// data will come (final).
UPQPRTCL_EXPORT size_t FindHeadEnd(std::string_view text, bool final);
