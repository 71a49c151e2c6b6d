/*
 * Adds to both lists together, so their positions keep matching.
 */
#include "MimeObject.h"

#include <string>

#include "AsciiLower.h"

void MimeObject::addValue(std::string_view value) {
  values_.emplace_front(std::string(value).c_str());
  loweredValues_.emplace_front(asciiLower(value).c_str());
}
