/*
 * Turns clicks with modifier keys into changes of the item flags, and reports which other items to
 * repaint and whether the selection as a whole became empty or non-empty. Resize has to set the
 * item count first, since Select ignores an index outside the flags.
 */
#include "GridSelection.h"

#include <algorithm>

bool GridSelection::IsSelected(int index) const {
  return index >= 0 && index < flags_.size() && flags_[index] != 0;
}

bool GridSelection::Any() const {
  return std::any_of(flags_.begin(), flags_.end(), [](unsigned short flag) { return flag != 0; });
}

void GridSelection::Resize(int count, bool clear) {
  count = std::max(0, count);
  if (clear) flags_.fill(0);
  flags_.resize(count, 0);
  // An anchor past the end would make a later range click index outside the flags.
  if (anchor_ >= count) anchor_ = -1;
}

bool GridSelection::Clear() {
  anchor_ = -1;
  if (!Any()) return false;
  flags_.fill(0);
  return true;
}

void GridSelection::Set(int index, bool on, int except, Change* change) {
  if ((flags_[index] != 0) == on) return;
  flags_[index] = on ? 1 : 0;
  if (index != except) change->redraw.append(index);
}

GridSelection::Change GridSelection::Select(int index, unsigned keys) {
  Change change;
  if (index < 0 || index >= flags_.size()) return change;
  const bool before = Any();
  const bool shift = keys & kShift, control = keys & kControl;
  if (anchor_ >= 0 && shift && control) {
    for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) {
      Set(i, true, index, &change);
    }
    anchor_ = index;
  } else if (control) {
    flags_[index] = flags_[index] ? 0 : 1;
    // Toggling an item off also drops the anchor, so a following Shift click selects its item
    // alone.
    anchor_ = flags_[index] ? index : -1;
  } else if (anchor_ >= 0 && shift) {
    if (index == anchor_) return change;
    // With items 2 to 4 selected and the anchor at 4, the run starts at 2: Shift on 6 selects 2 to
    // 6, Shift on 0 selects 0 to 2.
    int start = anchor_;
    while (start > 0 && flags_[start - 1]) --start;
    const int low = std::min(start, index), high = std::max(start, index);
    for (int i = 0; i < flags_.size(); ++i) Set(i, i >= low && i <= high, index, &change);
    anchor_ = index;
  } else {
    for (int i = 0; i < flags_.size(); ++i) Set(i, false, index, &change);
    anchor_ = index;
    flags_[index] = 1;
  }
  const bool after = Any();
  if (before != after) change.notice = after ? 1 : 0;
  return change;
}
