/*
 * Keeps a window's size in the registry between starts, and turns down sides below 1 both when
 * reading and when writing.
 */
#include "BrowserWindowSize.h"

#include "BrowserKeys.h"
#include "CRegistryKey.h"
#include "MulDiv.h"

namespace jv {

QSize defaultWindowSize(QSize screen) {
  // A screen of 800 × 600 gives 720 × 480; one exactly 640 wide takes the fixed size below.
  if (screen.width() > 640) return {720, MulDiv(screen.height(), 4, 5)};
  return {640, 400};
}

QSize readWindowSize(QSize screen) {
  CRegistryKey key;
  uint32_t width = 0, height = 0;
  if (key.Create(Hive::LocalMachine, kBrowserKey) == 0) {
    key.QueryDWordValue(&width, kWidthValue);
    key.QueryDWordValue(&height, kHeightValue);
  }
  // Compared as signed numbers, so a stored 0xFFFFFFFF counts as -1. One bad side discards both.
  if (static_cast<int32_t>(width) < 1 || static_cast<int32_t>(height) < 1)
    return defaultWindowSize(screen);
  return {static_cast<int>(width), static_cast<int>(height)};
}

void writeWindowSize(const std::optional<QRect>& normal) {
  if (!normal || normal->width() < 1 || normal->height() < 1) return;
  CRegistryKey key;
  if (key.Create(Hive::LocalMachine, kBrowserKey) != 0) return;
  key.SetDWordValue(static_cast<uint32_t>(normal->width()), kWidthValue, REG_BINARY);
  key.SetDWordValue(static_cast<uint32_t>(normal->height()), kHeightValue, REG_BINARY);
}

}  // namespace jv
