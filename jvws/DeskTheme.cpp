/*
 * Builds what a child's desk shows from a theme library and the accessory libraries. Loading runs
 * in a fixed order: the theme library, its layout, the background picture, then each accessory,
 * because an accessory needs its placement from the layout. Painting and hit testing afterwards
 * walk the resulting list.
 */
#include "DeskTheme.h"

#include <QtEndian>

#include "AccessoryEntryPoints.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "DeskStrings.h"
#include "Settings.h"

namespace {

// The registry's buffer for a theme's file name holds 31 characters and the NUL.
constexpr size_t kMaxThemeNameLength = 31;

constexpr const char* kAccessoryRecordType = "ACCINF";
constexpr const char* kAccessoryRecordName = "IDR_ACCIDRES";

// The accessory id of a library's ACCINF record; none when it has no whole record.
std::optional<int> AccessoryIdOf(const jv::ResourceLibrary& library) {
  // The id is the record's first four bytes, little-endian; further bytes are ignored.
  const std::optional<QByteArray> record = library.data(kAccessoryRecordType, kAccessoryRecordName);
  if (!record || record->size() < 4) return std::nullopt;
  return qFromLittleEndian<int32_t>(record->constData());
}

}  // namespace

DeskTheme::DeskTheme() = default;
DeskTheme::~DeskTheme() = default;

// Callers get an empty module instead of a null pointer dereference when no theme is held.
jv::ResourceModule DeskTheme::ThemeModule() const {
  return HasTheme() ? theme_->module() : jv::ResourceModule();
}

bool DeskTheme::LoadThemeLibrary(int deskNumber) {
  std::string name;
  const long error =
      jv::ReadSettingString(jv::DeskString(jv::IDS_DESKS_SECTION),
                            jv::DeskString(jv::IDS_DESK) + std::to_string(deskNumber), &name, "");
  // The old library goes before the new name is checked, so every failure below leaves no theme at
  // all.
  theme_.reset();
  // A name of 31 characters passes and one of 32 is refused.
  if (error != 0 || name.empty() || name.size() > kMaxThemeNameLength) return false;
  theme_ = std::make_unique<jv::ResourceLibrary>(jv::ResourceLibrary::load(name));
  // An object that failed to load is dropped, so a non-null theme_ means a loaded library.
  if (!theme_->isLoaded()) theme_.reset();
  return HasTheme();
}

bool DeskTheme::LoadDeskAndAccessories(QWidget* deskWindow, int deskNumber, jv::CJoyvaleApp& app,
                                       const CKid& kid) {
  if (!LoadThemeLibrary(deskNumber)) return true;
  const jv::ResourceModule theme = theme_->module();
  // Must come before the picture and the accessories: both read layout_, and its points are
  // already multiplied by the display scale here.
  ReadDeskLayout(theme, app.GetDisplayScale(), &layout_);

  background_ = std::make_unique<CImage>();
  {
    // The inner block ends this scope as soon as the picture is made, before any accessory library
    // is loaded.
    jv::ResourceModuleScope scope(theme);
    background_->Create(layout_.deskNumber, unsigned(layout_.pictureBase), 0, 0, theme,
                        jv::ResourceModule());
  }
  // Their libraries stay loaded: an accessory's code may be running still.
  accessories_.clear();
  // Going up by index fixes the list's order; an accessory that is skipped leaves no gap or null
  // entry.
  for (int n = 0; n < app.GetAccessoryCount(); ++n) LoadAccessory(n, deskWindow, app, kid);
  return true;
}

// Each early return leaves the accessory out of the list and lets the caller go on with the next
// index.
void DeskTheme::LoadAccessory(int index, QWidget* deskWindow, jv::CJoyvaleApp& app,
                              const CKid& kid) {
  const int mode = kid.GetAccessoryState(index);
  // Mode 0 means switched off for this child, tested first so that the library is not even loaded.
  // Other values are handed on to the library.
  if (mode == 0) return;
  const QString alternateProgram = QString::fromStdString(kid.GetAccessoryPath(index));
  const jv::ResourceLibrary* library = app.LoadAccessoryLibrary(index);
  if (!library) return;
  const std::optional<int> id = AccessoryIdOf(*library);
  if (!id) return;
  // Both entry points are looked up first, so an object is never made that nobody could take.
  const auto loadDA = reinterpret_cast<LoadDAFunction>(library->symbol(kLoadDAName));
  const auto createdDA = reinterpret_cast<CreatedDAFunction>(library->symbol(kCreatedDAName));
  if (!loadDA || !createdDA) return;
  // Matched by the id in the library's own record, not by index, so a theme can list its
  // placements in any order.
  const DA_PLACEMENT* placement = FindPlacement(layout_, *id);
  if (!placement) return;

  // A local: the address given to loadDA is valid only during that call.
  DA_DESKINFO info;
  info.deskNumber = layout_.deskNumber;
  info.pictureBase = uint32_t(layout_.pictureBase);
  info.soundBase = layout_.soundBase;
  info.scale = app.GetDisplayScale();
  info.font = app.GetDeskFont();
  info.reserved = 0;
  const bool loaded =
      loadDA(deskWindow, &info, QString::fromStdString(kid.m_folderName), placement->pictureOffset,
             placement->soundOffset, QPoint(placement->x, placement->y), mode, alternateProgram,
             theme_->module(), library->module());
  // Only an accessory that loaded is kept; a half-loaded one is deleted, never shown.
  std::unique_ptr<CAccessory> accessory(createdDA());
  // When loadDA failed, the unique_ptr still owns whatever createdDA returned and frees it on
  // leaving.
  if (loaded && accessory) accessories_.push_back(std::move(accessory));
}

CAccessory* DeskTheme::AccessoryAt(QPoint point) const {
  for (const auto& accessory : accessories_) {
    if (accessory->IsPtIn(&point, 0)) return accessory.get();
  }
  return nullptr;
}

void DeskTheme::PaintAccessories(jv::RasterDC* dc, const QRect& area, const CAccessory* dimmed,
                                 QWidget* deskWindow, int scale) const {
  for (const auto& accessory : accessories_) {
    // Skipping those outside the area keeps a partial repaint from drawing accessories it does not
    // touch.
    if (!accessory->GetRect().intersects(area)) continue;
    // dimmed is only compared by address, never dereferenced; null matches no accessory, so none
    // is dimmed.
    accessory->Paint(dc, accessory.get() == dimmed, scale, deskWindow);
  }
}
