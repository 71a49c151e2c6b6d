// The desk-item list that is made: built from the base list folder, and changed by inserting
// and removing items so that each item's stored order stays its index.
#pragma once

#include <memory>

#include "CDeskItemList.h"

class JVWSSHARED_EXPORT CJVShortcutList : public CDeskItemList {
 public:
  // With `build`, the list of the base list folder (see Build); otherwise an empty list.
  explicit CJVShortcutList(bool build);

  // Puts `item` before the item at `index` (which, with every item after it, moves one place
  // on), or at the end when no item stands there or `index` is below 0. Returns its index,
  // -1 for a null item.
  int InsertAt(std::unique_ptr<CJVShortcut> item, int index);
  // As InsertAt, but a site whose address the list holds already (ContainsSiteUrl) is
  // refused: its files are deleted from the base list and the result is -1.
  int InsertSite(std::unique_ptr<CJVShortcut> item, int index);
  int Append(std::unique_ptr<CJVShortcut> item);
  // Takes the item at `index` out (the items after it move one place back) and hands it to
  // the caller; null when there is none.
  std::unique_ptr<CJVShortcut> RemoveAt(int index);
  // Deletes the item at `index`; nothing when there is none.
  void DeleteAt(int index);
  // The index of `item`; -1 when it is not in the list.
  int Find(const CJVShortcut* item) const;

 private:
  // Deletes the side files whose item is gone, reads the item files (at most kMaxItems)
  // behind a progress window and places each at its stored order; an item whose order is
  // outside 0 … kMaxItems - 1 or taken already comes after all placed ones. Items whose
  // index differs from their stored order write their new order. A program file that gives
  // no program and a second site of an address are deleted from the base list.
  void Build();
  // The item of one base list file; null (its files deleted) for a program file that gives
  // no program; null (its files kept) for a file that does not read or a site file that gives
  // no address.
  static std::unique_ptr<CJVShortcut> ReadItem(const std::string& path);
};
