// Base64 (RFC 2045 alphabet) as the Basic scheme of HTTP authentication carries credentials.
#pragma once

#include <string>
#include <string_view>

#include "UpqmeglExport.h"

// The decoded bytes; false, with `out` empty, for an empty text, a length that is not a
// multiple of 4, a character outside the alphabet, or "=" anywhere but filling the last group.
UPQMEGL_EXPORT bool Base64Decode(std::string_view text, std::string& out);
