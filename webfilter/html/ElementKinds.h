// What an HTML5 browser's tree builder does with the start and end tags of the HTML elements
// it knows, as far as it matters to how the tokenizer reads what follows: which elements never
// stay open, which it reopens by itself, which start tags close an open paragraph, which leave
// SVG and MathML, and which end tags it treats by rules of their own.
#pragma once

#include <cstdint>
#include <string_view>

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
};

// The kinds of the HTML element with that name (any letter case); 0 for one it does not know.
uint16_t Of(std::string_view name);

}  // namespace ElementKind
