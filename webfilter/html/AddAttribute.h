// Writing a tag with one attribute more.
#pragma once

#include <string_view>

class OutputBuf;

// Writes the complete tag with `attribute="value"` right after its name. A double-quoted value
// followed by what came after the name changes nothing of how the rest of the tag reads: the
// tokenizer is after a quoted value there, where white space, '/' and '>' act as they did after
// the name (an author's "=x" stays an attribute of its own, "/>" still closes the tag).
void PutWithAttribute(OutputBuf& output, std::string_view tag, std::string_view attribute,
                      std::string_view value = "");
