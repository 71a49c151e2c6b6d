/*
 * Holds 256 colours, replaced whole or by range, and converts them to Qt's colour table form.
 */
#include "Palette.h"

#include <algorithm>

namespace jv {

void Palette::Create(const PaletteEntries& entries) {
  entries_ = entries;
  created_ = true;
}

bool Palette::SetEntries(int first, std::span<const PaletteEntry> entries) {
  // A range that passes the end is refused whole: 10 entries from 250 on change nothing.
  if (!created_ || first < 0 || size_t(first) + entries.size() > entries_.size()) return false;
  std::copy(entries.begin(), entries.end(), entries_.begin() + first);
  return true;
}

QList<QRgb> Palette::ColorTable() const {
  QList<QRgb> table;
  table.reserve(int(entries_.size()));
  for (const PaletteEntry& e : entries_) table.append(toRgb(e));
  return table;
}

}  // namespace jv
