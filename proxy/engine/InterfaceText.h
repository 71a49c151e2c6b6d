// How the plain function interface hands texts to plug-ins.
#pragma once

#include "List.h"
#include "LiteString.h"
#include "MIQHandles.h"

// Copies the text with its NUL into the buffer when it fits (size > 0, buffer given, text
// shorter than size): 0. Otherwise copies nothing and returns the size the buffer needs.
int copyText(const char* text, char* buffer, int size);
// Fills the list with malloc'd copies of the values; count 0 and no array when there are none
// (or when memory runs out).
void fillStringList(const List<LiteString>& values, _miqstringlist* out);
