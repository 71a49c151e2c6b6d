// Writing a tag with one attribute more.
#pragma once

#include <string_view>

class OutputBuf;

// Writes the complete tag with `attribute` (white space, a name, '=' and a double-quoted value,
// such as ` disabled=""`) right after its name. After a quoted value the tokenizer stands where
// it stood after the name: white space, '/' and '>' act as they did there, so nothing of how
// the rest of the tag reads changes (an author's "=x" stays an attribute of its own, "/>" still
// closes the tag).
void PutWithAttribute(OutputBuf& output, std::string_view tag, std::string_view attribute);
