/*
 * Maps element names to bit sets of parsing properties through a hash table computed at compile
 * time. kRows is the source: Built() places each row at the slot SlotOf() gives, or at the next
 * free one, and Of() follows the same path to find it. Both must keep using the same hash and the
 * same step, or entries become unreachable. The finished table is constant, so lookups share no
 * mutable state.
 */
#include "ElementKinds.h"

#include <array>

namespace ElementKind {
namespace {

struct Row {
  std::string_view name;
  uint16_t kinds;
};

// Short aliases that let a row combine its flags on one line: "hr" with S | V | P | B is kSpecial,
// kVoid, kClosesP and kBreakout.
constexpr uint16_t V = kVoid, F = kFormatting, S = kSpecial, P = kClosesP, B = kBreakout,
                   C = kScope, T = kTable, E = kOwnEndRules, X = kTextContents, I = kImpliedEnd,
                   L = kListItem, H = kHeading, N = kNamed, K = kCounted;

// Names must be unique: a second row of the same name would land further along the probe path,
// where Of() does not get to it. Row order does not affect what a lookup returns. The X flag is
// what makes ContentModelOf() answer something other than Markup.
constexpr Row kRows[] = {
    {"a", F | E | N | K},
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
    {"body", S | B | E | N},
    {"br", S | V | B | E},
    {"button", S | E | N | K},
    {"caption", S | C | T | E},
    {"center", S | P | B | E},
    {"code", F | B | E},
    {"col", S | V | T},
    {"colgroup", S | T | E},
    {"dd", S | P | B | E | I | L | K},
    {"details", S | P | E},
    {"dialog", P | E},
    {"dir", S | P | E},
    {"div", S | P | B | E},
    {"dl", S | P | B | E},
    {"dt", S | P | B | E | I | L | K},
    {"em", F | B | E},
    {"embed", S | V | B},
    {"fieldset", S | P | E},
    {"figcaption", S | P | E},
    {"figure", S | P | E},
    {"font", F | E},
    {"footer", S | P | E},
    {"form", S | P | E},
    {"frame", S | V},
    {"frameset", S | T | E | N},
    {"h1", S | P | B | E | H},
    {"h2", S | P | B | E | H},
    {"h3", S | P | B | E | H},
    {"h4", S | P | B | E | H},
    {"h5", S | P | B | E | H},
    {"h6", S | P | B | E | H},
    {"head", S | B | E | N},
    {"header", S | P | E},
    {"hgroup", S | P | E},
    {"hr", S | V | P | B},
    {"html", S | C | E | N},
    {"i", F | B | E},
    {"iframe", S | X},
    {"image", V},
    {"img", S | V | B},
    {"input", S | V},
    {"keygen", S | V},
    {"li", S | P | B | E | I | L | K},
    {"link", S | V},
    {"listing", S | P | B | E},
    {"main", S | P | E},
    {"marquee", S | C | E},
    {"math", N},
    {"menu", S | P | B | E},
    {"meta", S | V | B},
    {"nav", S | P | E},
    {"nobr", F | B | E | N | K},
    {"noembed", S | X},
    {"noframes", S | X},
    {"noscript", S | X},
    {"object", S | C | E},
    {"ol", S | P | B | E},
    {"optgroup", I},
    {"option", I},
    {"p", S | P | B | E | I | K},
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
    {"select", S | E | N},
    {"small", F | B | E},
    {"source", S | V},
    {"span", B},
    {"strike", F | B | E},
    {"strong", F | B | E},
    {"style", S | X},
    {"sub", B},
    {"summary", S | P | E},
    {"sup", B},
    {"svg", N},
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

// The name is kept beside the kinds because different names can share a starting slot, and a
// lookup has to tell them apart.
struct Key {
  ElementName name;
  uint16_t kinds = 0;
};

// An open-addressed table, a few times larger than the list, filled at compile time.
constexpr size_t kSlotBits = 9;
// A power of two, so that & (kSlots - 1) wraps the probe: after slot 511 comes 512 & 511 = 0. The
// 112 rows fill under a quarter of the 512 slots, which keeps probe runs short.
constexpr size_t kSlots = size_t{1} << kSlotBits;

// Mixes both halves of the name and keeps the top 9 bits of the 64-bit product (a shift by 55),
// which gives a slot from 0 to 511.
constexpr size_t SlotOf(ElementName name) {
  return static_cast<size_t>(
      ((name.first ^ (name.second * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull) >>
      (64 - kSlotBits));
}

// `used` marks the filled slots, so an empty one is recognised without reserving a special name or
// kinds value.
struct Table {
  std::array<Key, kSlots> keys{};
  std::array<bool, kSlots> used{};
};

// Linear probing needs a free slot for each row, and Of() needs one left over to stop at, so the
// list must stay smaller than kSlots.
constexpr Table Built() {
  Table table;
  for (const Row& row : kRows) {
    ElementName name = ElementName::Of(row.name);
    size_t slot = SlotOf(name);
    while (table.used[slot]) slot = (slot + 1) & (kSlots - 1);
    table.keys[slot] = {name, row.kinds};
    table.used[slot] = true;
  }
  return table;
}

constexpr Table kLookup = Built();

}  // namespace

// Returns 0 for a name not in the list. Stopping at the first unused slot is enough because
// entries are not removed: had the name been inserted, it would stand before that gap.
uint16_t Of(ElementName name) {
  for (size_t slot = SlotOf(name); kLookup.used[slot]; slot = (slot + 1) & (kSlots - 1)) {
    if (kLookup.keys[slot].name == name) return kLookup.keys[slot].kinds;
  }
  return 0;
}

}  // namespace ElementKind
