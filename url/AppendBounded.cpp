/*
 * Copies what fits but advances `position` by the whole text, so calls chained on one position add
 * up to the full length needed.
 */
#include "AppendBounded.h"

#include <algorithm>
#include <cstring>

namespace webfilter {

bool AppendBounded(char* output, const char* text, int& position, int limit) {
  return text != nullptr && AppendBounded(output, std::string_view(text), position, limit);
}

bool AppendBounded(char* output, std::string_view text, int& position, int limit) {
  const int length = static_cast<int>(text.size());
  if (limit >= 0) {
    // With limit 4, position 3 and "abc", one character is stored, the zero goes to index 4 and
    // position becomes 6.
    if (position < limit) {
      std::memcpy(output + position, text.data(), std::min(length, limit - position));
    }
    output[std::min(position + length, limit)] = '\0';
  }
  position += length;
  return true;
}

}  // namespace webfilter
