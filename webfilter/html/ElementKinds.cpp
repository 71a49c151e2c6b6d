#include "ElementKinds.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "HtmlChars.h"

namespace ElementKind {
namespace {

struct Row {
  std::string_view name;
  uint16_t kinds;
};

constexpr uint16_t V = kVoid, F = kFormatting, S = kSpecial, P = kClosesP, B = kBreakout,
                   C = kScope, T = kTable, E = kOwnEndRules, X = kTextContents, I = kImpliedEnd,
                   L = kListItem, H = kHeading;

// Sorted by name.
constexpr Row kRows[] = {
    {"a", F | E},
    {"address", S | P | E},
    {"applet", S | C | E},
    {"area", S | V},
    {"article", S | P | E},
    {"aside", S | P | E},
    {"b", F | B | E},
    {"base", S | V},
    {"basefont", S | V},
    {"bgsound", S | V},
    {"big", F | B | E},
    {"blockquote", S | P | B | E},
    {"body", S | B | E},
    {"br", S | V | B | E},
    {"button", S | E},
    {"caption", S | C | T | E},
    {"center", S | P | B | E},
    {"code", F | B | E},
    {"col", S | V | T},
    {"colgroup", S | T | E},
    {"dd", S | P | B | E | I | L},
    {"details", S | P | E},
    {"dialog", P | E},
    {"dir", S | P | E},
    {"div", S | P | B | E},
    {"dl", S | P | B | E},
    {"dt", S | P | B | E | I | L},
    {"em", F | B | E},
    {"embed", S | V | B},
    {"fieldset", S | P | E},
    {"figcaption", S | P | E},
    {"figure", S | P | E},
    {"font", F | E},
    {"footer", S | P | E},
    {"form", S | P | E},
    {"frame", S | V},
    {"frameset", S | T | E},
    {"h1", S | P | B | E | H},
    {"h2", S | P | B | E | H},
    {"h3", S | P | B | E | H},
    {"h4", S | P | B | E | H},
    {"h5", S | P | B | E | H},
    {"h6", S | P | B | E | H},
    {"head", S | B | E},
    {"header", S | P | E},
    {"hgroup", S | P | E},
    {"hr", S | V | P | B},
    {"html", S | C | E},
    {"i", F | B | E},
    {"iframe", S | X},
    {"image", V},
    {"img", S | V | B},
    {"input", S | V},
    {"keygen", S | V},
    {"li", S | P | B | E | I | L},
    {"link", S | V},
    {"listing", S | P | B | E},
    {"main", S | P | E},
    {"marquee", S | C | E},
    {"menu", S | P | B | E},
    {"meta", S | V | B},
    {"nav", S | P | E},
    {"nobr", F | B | E},
    {"noembed", S | X},
    {"noframes", S | X},
    {"noscript", S | X},
    {"object", S | C | E},
    {"ol", S | P | B | E},
    {"optgroup", I},
    {"option", I},
    {"p", S | P | B | E | I},
    {"param", S | V},
    {"plaintext", S | P | X},
    {"pre", S | P | B | E},
    {"rb", I},
    {"rp", I},
    {"rt", I},
    {"rtc", I},
    {"ruby", B},
    {"s", F | B | E},
    {"script", S | X},
    {"search", S | P | E},
    {"section", S | P | E},
    {"select", S | E},
    {"small", F | B | E},
    {"source", S | V},
    {"span", B},
    {"strike", F | B | E},
    {"strong", F | B | E},
    {"style", S | X},
    {"sub", B},
    {"summary", S | P | E},
    {"sup", B},
    {"table", S | P | B | C | T | E},
    {"tbody", S | T | E},
    {"td", S | C | T | E},
    {"template", S | C | T | E},
    {"textarea", S | X},
    {"tfoot", S | T | E},
    {"th", S | C | T | E},
    {"thead", S | T | E},
    {"title", S | X},
    {"tr", S | T | E},
    {"track", S | V},
    {"tt", F | B | E},
    {"u", F | B | E},
    {"ul", S | P | B | E},
    {"var", B},
    {"wbr", S | V},
    {"xmp", S | P | X},
};

constexpr size_t kLongestName = 10;  // "blockquote", "figcaption"

constexpr bool Sorted() {
  for (size_t i = 1; i < std::size(kRows); ++i) {
    if (!(kRows[i - 1].name < kRows[i].name)) return false;
  }
  return true;
}
static_assert(Sorted());

}  // namespace

uint16_t Of(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return 0;
  std::array<char, kLongestName> lowered;
  for (size_t i = 0; i < name.size(); ++i) lowered[i] = AsciiLowerChar(name[i]);
  const std::string_view key(lowered.data(), name.size());
  const Row* row = std::lower_bound(std::begin(kRows), std::end(kRows), key,
                                    [](const Row& r, std::string_view k) { return r.name < k; });
  return row != std::end(kRows) && row->name == key ? row->kinds : 0;
}

}  // namespace ElementKind
