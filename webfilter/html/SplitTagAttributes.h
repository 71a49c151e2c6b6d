// Splitting a collected tag ("<name …>" or "</name …>") into its attributes, the way a
// browser's tokenizer reads them. The text is not changed: every piece is a view into it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct TagAttribute {
  std::string_view name;   // as written
  std::string_view value;  // without its quotes; character references not decoded
  size_t start = 0;        // offset of the name in the tag text
  size_t end = 0;          // offset just past the attribute (past a closing quote)
};

// The tag's name as written: after '<' (and '/' for an end tag) up to white space, '/', '>' or
// the end of the text.
std::string_view TagNameOf(std::string_view tag);

// The name without its namespace prefix: the part after the last ':' ("svg:script" gives
// "script").
inline std::string_view LocalName(std::string_view name) {
  return name.substr(name.rfind(':') + 1);
}

// True for "</…".
inline bool IsEndTag(std::string_view tag) {
  return tag.size() > 1 && tag[1] == '/';
}

// Whether the tag's closing '>' comes right after a '/' that ends no attribute value ("<br/>",
// "<a b='c'/>", not "<a href=x/>").
bool IsSelfClosingTag(std::string_view tag);

// Every attribute of the tag, in order. An attribute without '=' has an empty value; so has
// one whose '=' is followed by '>'. A tag cut off at the end of the text gives the attributes
// read so far, the last one ending with the text.
std::vector<TagAttribute> SplitTagAttributes(std::string_view tag);
// The same into `attributes` (emptied first), so that a caller may keep its allocation.
void SplitTagAttributes(std::string_view tag, std::vector<TagAttribute>& attributes);
