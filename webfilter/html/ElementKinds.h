// What an HTML5 browser's tree builder does with the start and end tags of the HTML elements
// it knows, as far as it matters to how the tokenizer reads what follows: which elements never
// stay open, which it reopens by itself, which start tags close an open paragraph, which leave
// SVG and MathML, and which end tags it treats by rules of their own.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

// The name of an element as the tree builder compares names (ASCII letters in lower case),
// packed into two words, so that names compare without a call: up to 16 bytes as they are, a
// longer name by a hash of it (two long names may then meet, which only makes the filter more
// careful).
struct ElementName {
  uint64_t first = 0;   // bytes 0 to 7, the first in the lowest bits
  uint64_t second = 0;  // bytes 8 to 15; all ones for a long name

  static constexpr ElementName Of(std::string_view name);
  constexpr bool operator==(const ElementName&) const = default;
};

constexpr ElementName ElementName::Of(std::string_view name) {
  static_assert(std::endian::native == std::endian::little);
  auto lower = [](char c) -> uint64_t {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  };
  ElementName key;
  if (name.size() > 16) {
    key.first = 14695981039346656037ull;  // FNV-1a
    for (char c : name) key.first = (key.first ^ lower(c)) * 1099511628211ull;
    key.second = ~uint64_t{0};
    return key;
  }
  if (std::is_constant_evaluated()) {
    for (size_t i = 0; i < name.size(); ++i) {
      (i < 8 ? key.first : key.second) |= lower(name[i]) << (8 * (i % 8));
    }
    return key;
  }
  // Eight bytes at a time: a byte from 'A' to 'Z' gains 0x20.
  uint64_t words[2] = {0, 0};
  for (size_t i = 0; i < name.size(); ++i) {
    words[i / 8] |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i % 8));
  }
  for (uint64_t& word : words) {
    uint64_t low = word & 0x7F7F7F7F7F7F7F7Full;
    uint64_t upper = (low + 0x3F3F3F3F3F3F3F3Full) & ~(low + 0x2525252525252525ull) & ~word &
                     0x8080808080808080ull;
    word |= upper >> 2;
  }
  key.first = words[0];
  key.second = words[1];
  return key;
}

namespace ElementKind {

enum : uint16_t {
  kVoid = 1 << 0,          // never stays open (no contents, no end tag)
  kFormatting = 1 << 1,    // kept in the list of formatting elements that the builder reopens
  kSpecial = 1 << 2,       // the "special" category: a generic end tag never closes past it
  kClosesP = 1 << 3,       // its start tag closes a paragraph open in button scope
  kBreakout = 1 << 4,      // its start tag leaves SVG and MathML ("font" only with attributes)
  kScope = 1 << 5,         // bounds an element's scope
  kTable = 1 << 6,         // its tags may close elements across the stack in table modes
  kOwnEndRules = 1 << 7,   // its end tag has rules of its own (not the generic one)
  kTextContents = 1 << 8,  // raw text, RCDATA, script data or plaintext follow its start tag
  kImpliedEnd = 1 << 9,    // closed by "generate implied end tags"
  kListItem = 1 << 10,     // li, dd, dt: a start tag closes an open one of its kind
  kHeading = 1 << 11,      // h1 to h6
  // For the filter's own use: names it compares one by one (a start tag with rules of its own
  // outside SVG and MathML), and names whose open elements it counts.
  kNamed = 1 << 12,
  kCounted = 1 << 13,
  // What makes a start tag outside SVG and MathML more than the opening of an element.
  kOutsideRules = kNamed | kListItem | kClosesP | kTable | kImpliedEnd | kVoid | kTextContents,
};

// The kinds of the HTML element with that name; 0 for one it does not know.
uint16_t Of(ElementName name);

}  // namespace ElementKind

// An element's name and the kinds of the HTML element of that name, found once for a tag.
struct KnownElement {
  ElementName name;
  uint16_t kinds = 0;

  static KnownElement Of(std::string_view name) {
    ElementName key = ElementName::Of(name);
    return {key, ElementKind::Of(key)};
  }
};
