// The selection of a picture grid: one flag per item and the anchor, changed by clicks with
// Shift and Ctrl as the grids take them.
#pragma once

#include <QList>

#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT GridSelection {
 public:
  static constexpr unsigned kShift = 4;
  static constexpr unsigned kControl = 8;

  // What a change did: the items whose flag changed (not the clicked one) and whether the
  // selection became non-empty (1), empty (0) or neither (−1).
  struct Change {
    QList<int> redraw;
    int notice = -1;
  };

  int Count() const { return int(flags_.size()); }
  int Anchor() const { return anchor_; }
  void SetAnchor(int anchor) { anchor_ = anchor; }
  bool IsSelected(int index) const;
  bool Any() const;
  // One flag per item: new flags cleared, with `clear` every flag.
  void Resize(int count, bool clear);
  // Clears every flag and the anchor; true when any item was selected.
  bool Clear();
  // Item `index` clicked with `keys` (kShift, kControl): Shift+Ctrl adds the range from the
  // anchor, Ctrl toggles, Shift selects the range from the anchor's run, otherwise the item alone.
  Change Select(int index, unsigned keys);

 private:
  void Set(int index, bool on, int except, Change* change);

  QList<unsigned short> flags_;
  int anchor_ = -1;
};
