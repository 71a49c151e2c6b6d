/*
 * Keeps each text in a malloc buffer along with its capacity, so that an assignment reuses storage
 * that is large enough.
 */
#include "MIQStringFunctions.h"

#include <cstdlib>
#include <cstring>
#include <limits>

int MIQ_assignString(_miqstring* s, const char* text) {
  if (!text) {
    if (s->text) s->text[0] = '\0';
    return 0;
  }
  size_t size = std::strlen(text) + 1;
  // The sign is tested first because the -1 of a released string would become a huge size_t and
  // pass as large enough.
  if (s->capacity < 0 || static_cast<size_t>(s->capacity) < size) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return -1;
    char* grown = static_cast<char*>(std::malloc(size));
    if (!grown) return -1;
    std::free(s->text);
    s->text = grown;
    s->capacity = static_cast<int>(size);
  }
  std::memcpy(s->text, text, size);
  return 0;
}

void MIQ_releaseString(_miqstring* s) {
  std::free(s->text);
  s->text = nullptr;
  s->capacity = -1;
}

void MIQ_freeStringList(_miqstringlist* list) {
  if (!list->strings) return;
  for (int i = 0; i < list->count; ++i) std::free(list->strings[i]);
  std::free(list->strings);
}
