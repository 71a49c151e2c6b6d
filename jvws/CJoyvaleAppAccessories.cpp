// The application object's accessory libraries.
#include "CJoyvaleApp.h"
#include "DeskStrings.h"
#include "Settings.h"

namespace jv {

// The number is held at INT32_MAX before it becomes an int: a stored 4294967295 gives 2147483647,
// not -1.
int CJoyvaleApp::GetAccessoryCount() const {
  uint32_t count = 0;
  ReadSettingDword(DeskString(IDS_ACCESSORIES_SECTION), DeskString(IDS_NUM_ACCESSORIES), &count, 0);
  return int(std::min<uint32_t>(count, INT32_MAX));
}

// Index 0 reads the entry numbered 1. An entry without a name gives nullptr.
const ResourceLibrary* CJoyvaleApp::LoadAccessoryLibrary(int index) {
  std::string name;
  if (ReadSettingString(DeskString(IDS_ACCESSORIES_SECTION),
                        DeskString(IDS_ACCESSORY) + std::to_string(index + 1), &name, "") != 0 ||
      name.empty()) {
    return nullptr;
  }
  // Libraries are kept by name, so entries with the same name share one; a failed load is tried
  // again at the next call.
  std::unique_ptr<ResourceLibrary>& library = accessoryLibraries_[name];
  if (!library || !library->isLoaded()) {
    library = std::make_unique<ResourceLibrary>(ResourceLibrary::load(name));
  }
  return library->isLoaded() ? library.get() : nullptr;
}

}  // namespace jv
