// Runs the web filter's HTML tokenizer over a file only to hand its tags to a handler table:
// the pages a parent drops and the browser's site lists are read with the same rules as the
// pages a child gets (comments, script bodies and quoted '>' as a browser reads them).
#pragma once

#include <cstddef>
#include <limits>
#include <string>

struct TagHandler;

namespace jv {

// Scans the file at `path` (at most `limit` bytes of it) with `table` and `context`; false when
// it cannot be opened.
bool ScanHtmlFile(const std::string& path, const TagHandler* table, void* context,
                  size_t limit = std::numeric_limits<size_t>::max());

}  // namespace jv
