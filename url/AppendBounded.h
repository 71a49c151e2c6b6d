// Bounded appending that still measures: every writer of URLs counts the full length it
// would need, so a caller learns the size of the buffer to give after one call.
#pragma once

#include <string_view>

namespace webfilter {

// Stores the characters of `text` at `position` while it is below `limit`, advances
// `position` by the whole length of the text and leaves a terminating zero at the position
// or, when the position passed it, at the limit: `output` holds limit + 1 bytes. With a
// negative limit (no room even for the zero) nothing is written. False for a null text.
bool AppendBounded(char* output, const char* text, int& position, int limit);
bool AppendBounded(char* output, std::string_view text, int& position, int limit);

}  // namespace webfilter
