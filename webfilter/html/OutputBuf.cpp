/*
 * One virtual call per byte, which a block-storing sink avoids by overriding putString.
 */
#include "OutputBuf.h"

void OutputBuf::putString(std::string_view text) {
  for (char c : text) putChar(c);
}
