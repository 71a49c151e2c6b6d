// The desk window's theme and accessories: the theme library that the child's desk number
// names, its layout, the desk picture, and the accessory objects placed where the theme says,
// in the order of the accessory libraries' indexes (which decides painting and hit testing).
#pragma once

#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

#include "CAccessory.h"
#include "CImage.h"
#include "DeskLayout.h"
#include "RasterDC.h"
#include "ResourceLibrary.h"

class CKid;
class QWidget;

namespace jv {
class CJoyvaleApp;
}

class DeskTheme {
 public:
  DeskTheme();
  ~DeskTheme();
  DeskTheme(const DeskTheme&) = delete;
  DeskTheme& operator=(const DeskTheme&) = delete;

  // Frees the theme library held so far and loads the one named by "Desk<n>" of "Desks" (at
  // most 31 characters; a name that leaves the install path is refused). Whether one loaded.
  bool LoadThemeLibrary(int deskNumber);
  // Loads the theme of `deskNumber`, its layout and desk picture, then every accessory
  // switched on for the child whose library names an id the theme places. Without a theme
  // nothing changes. True.
  bool LoadDeskAndAccessories(QWidget* deskWindow, int deskNumber, jv::CJoyvaleApp& app,
                              const CKid& kid);

  bool HasTheme() const { return theme_ && theme_->isLoaded(); }
  // The theme library's module, empty without a theme.
  jv::ResourceModule ThemeModule() const;
  const DeskLayout& Layout() const { return layout_; }
  CImage* Background() const { return background_.get(); }
  const std::vector<std::unique_ptr<CAccessory>>& Accessories() const { return accessories_; }

  // The first accessory in list order that holds the desk-window point; null when none.
  CAccessory* AccessoryAt(QPoint point) const;
  // Paints every accessory whose rectangle meets `area`, in list order; `dimmed` (the one
  // pressed while the desk is in its accessory mode, or none) is painted dimmed.
  void PaintAccessories(jv::RasterDC* dc, const QRect& area, const CAccessory* dimmed,
                        QWidget* deskWindow, int scale) const;

 private:
  void LoadAccessory(int index, QWidget* deskWindow, jv::CJoyvaleApp& app, const CKid& kid);

  std::unique_ptr<jv::ResourceLibrary> theme_;
  DeskLayout layout_;
  std::unique_ptr<CImage> background_;
  // Last, so the accessories go before the theme library their pictures came from.
  std::vector<std::unique_ptr<CAccessory>> accessories_;
};
