/*
 * Hands text out in two ways: copied into a buffer the caller owns, or as a new array that is
 * delivered whole or not at all.
 */
#include "InterfaceText.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "MIQStringFunctions.h"

int copyText(const char* text, char* buffer, int size) {
  if (!text) text = "";
  size_t needed = std::strlen(text) + 1;
  // The count includes the NUL: "abc" needs 4, so size 4 gets the copy and size 3 gets 4 back.
  if (size > 0 && buffer && needed <= static_cast<size_t>(size)) {
    std::memcpy(buffer, text, needed);
    return 0;
  }
  return needed > static_cast<size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(needed);
}

void fillStringList(const List<LiteString>& values, _miqstringlist* out) {
  out->count = 0;
  out->strings = nullptr;
  if (values.empty()) return;
  auto** strings = static_cast<char**>(std::calloc(values.size(), sizeof(char*)));
  if (!strings) return;
  int count = 0;
  for (const LiteString& value : values) {
    strings[count] = strdup(value);
    if (!strings[count]) {
      // Only the entries already filled are counted; out keeps its empty state.
      _miqstringlist made{count, strings};
      MIQ_freeStringList(&made);
      return;
    }
    ++count;
  }
  out->count = count;
  out->strings = strings;
}
