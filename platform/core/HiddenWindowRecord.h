// The windows that the window control hid, in the order it hid them. The record is mirrored in
// a file so that the next start after a crash can show them again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "WindowControl.h"

namespace jv {

class HiddenWindowRecord {
 public:
  // Kept in `file` for X display `display`. What an earlier run on the same display left in
  // the file is taken over; a record of another display is dropped at the next change.
  HiddenWindowRecord(std::filesystem::path file, std::string display);

  // Appends `window`; false when it is already recorded.
  bool add(WindowId window);
  // False when `window` was not recorded.
  bool remove(WindowId window);
  const std::vector<WindowId>& windows() const { return windows_; }
  // The whole record, in hiding order; the record and its file are emptied.
  std::vector<WindowId> takeAll();

 private:
  void load();
  void save() const;

  std::filesystem::path file_;
  std::string display_;
  std::vector<WindowId> windows_;
};

}  // namespace jv
