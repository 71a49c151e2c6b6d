#include "HiddenWindowRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "AtomicFile.h"

// File layout, one item a line:
//   display <X display, as ":0" or "host:1">
//   <window id in hexadecimal, as 0x1c00007>   (one line per window, in hiding order)

namespace jv {
namespace {

constexpr const char* kDisplayTag = "display ";

}  // namespace

HiddenWindowRecord::HiddenWindowRecord(std::filesystem::path file, std::string display)
    : file_(std::move(file)), display_(std::move(display)) {
  load();
}

bool HiddenWindowRecord::add(WindowId window) {
  if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return false;
  windows_.push_back(window);
  save();
  return true;
}

bool HiddenWindowRecord::remove(WindowId window) {
  auto it = std::find(windows_.begin(), windows_.end(), window);
  if (it == windows_.end()) return false;
  windows_.erase(it);
  save();
  return true;
}

std::vector<WindowId> HiddenWindowRecord::takeAll() {
  std::vector<WindowId> taken = std::exchange(windows_, {});
  save();
  return taken;
}

void HiddenWindowRecord::load() {
  std::ifstream in(file_);
  std::string line;
  if (!std::getline(in, line) || line != kDisplayTag + display_) return;
  while (std::getline(in, line)) {
    char* end = nullptr;
    unsigned long id = std::strtoul(line.c_str(), &end, 16);
    if (end != line.c_str() && *end == '\0' && id != 0 && id <= UINT32_MAX &&
        std::find(windows_.begin(), windows_.end(), id) == windows_.end()) {
      windows_.push_back(static_cast<WindowId>(id));
    }
  }
}

// Replaced whole (AtomicFile.h), so a crash while saving leaves the former record intact.
void HiddenWindowRecord::save() const {
  if (windows_.empty()) {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    return;
  }
  std::string text = kDisplayTag + display_ + '\n';
  char id[16];
  for (WindowId window : windows_) {
    std::snprintf(id, sizeof id, "0x%x\n", window);
    text += id;
  }
  WriteFileAtomically(file_, text);
}

}  // namespace jv
