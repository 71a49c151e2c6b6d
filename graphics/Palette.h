// A palette of 256 entries, such as the desk palette. It exists, as a palette with a handle
// does, once it has been created; palette realisation has nothing to do on a true-colour
// display, so a palette is only its colours.
#pragma once

#include <QList>
#include <QRgb>
#include <span>

#include "PictureFormats.h"

namespace jv {

class Palette {
 public:
  bool IsCreated() const { return created_; }
  void Create(const PaletteEntries& entries);
  // Sets `entries` from `first` on; false when the palette does not exist yet or the
  // entries would pass its end.
  bool SetEntries(int first, std::span<const PaletteEntry> entries);
  const PaletteEntries& Entries() const { return entries_; }
  // The entries as a picture's colour table.
  QList<QRgb> ColorTable() const;

 private:
  bool created_ = false;
  PaletteEntries entries_{};
};

}  // namespace jv
