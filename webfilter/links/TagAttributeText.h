// Small pieces the link handlers share for reading a tag's attributes and writing them again.
#pragma once

#include <string_view>
#include <vector>

#include "SplitTagAttributes.h"

class OutputBuf;

// The first attribute of that name (ignoring case), which is the one a browser uses; null when
// there is none.
const TagAttribute* FirstAttribute(const std::vector<TagAttribute>& attributes,
                                   std::string_view name);
// The attribute found points into the list: the list must outlive it.
const TagAttribute* FirstAttribute(std::vector<TagAttribute>&& attributes,
                                   std::string_view name) = delete;

// What a text to be written as a double-quoted attribute value holds: a value as written in a
// tag, whose references stay as they are (only its '"' is escaped), or plain text, whose '&',
// '<', '>' and '"' all become references.
enum class ValueText { AsWritten, Plain };

void PutQuotable(OutputBuf& output, std::string_view text, ValueText kind);
