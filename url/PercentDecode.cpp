/*
 * Decodes percent escapes in a single pass over the text.
 */
#include "PercentDecode.h"

namespace webfilter {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int PercentDecode(char* output, const char* text) {
  char* out = output;
  while (*text != '\0') {
    int high = -1;
    int low = -1;
    // The order matters: the terminating zero is no hex digit, so a '%' at the very end stops the
    // test before it reads past the text.
    if (text[0] == '%' && (high = HexDigitValue(text[1])) >= 0 &&
        (low = HexDigitValue(text[2])) >= 0) {
      *out++ = static_cast<char>(high << 4 | low);
      text += 3;
    } else {
      *out++ = *text++;
    }
  }
  *out = '\0';
  return static_cast<int>(out - output);
}

}  // namespace webfilter
