// A start or end tag read whole from a stretch of input in one go, by the same states the filter
// follows character by character (TagSyntax.h), so that the filter can pass on a tag that
// needs no change without collecting it byte by byte.
#pragma once

#include <cstddef>
#include <string_view>

struct TagScan {
  // Through its closing '>'; 0 when the text ends inside the tag or the tag holds a NUL, which
  // the filter drops (the filter then reads it character by character).
  size_t length = 0;
  // An attribute of the tag may be one that can run script (StripEventAttributes); only
  // looked for when asked.
  bool mayRunScript = false;
};

// `text` starts with "<" and a letter, or "</" and a letter.
TagScan ScanTag(std::string_view text, bool lookForScript);
