#include "MinimisedWindowIcon.h"

#include <QImage>
#include <QPixmap>
#include <optional>

#include "CJVShortcut.h"
#include "WindowClassEntry.h"

namespace {

// The size of a tile's picture.
constexpr int kIconSize = 32;

}  // namespace

QIcon MinimisedWindowIcon(jv::WindowControl& windows, jv::WindowId window,
                          const std::string& windowClass) {
  const jv::WindowIcon own = windows.icon(window, kIconSize);
  if (!own.empty()) {
    // A program may give only a smaller or a bigger picture than the tile's.
    const QImage picture(reinterpret_cast<const uchar*>(own.pixels.data()), own.width, own.height,
                         QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(
        picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  const std::optional<jv::DesktopEntry> entry = jv::FindWindowClassEntry(windowClass);
  return entry ? CJVShortcut::IconAt(entry->icon(), 0) : QIcon();
}
