/*
 * Turns a path into a list of small images, choosing the route by the file's extension. Picture
 * files go straight to ReadPictures, while a desktop entry is first resolved through its icon name
 * to a picture file that takes the same route. A failure at any step gives an empty list rather
 * than an error.
 */
#include "IconFile.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "DesktopEntry.h"
#include "IconFinder.h"

namespace jv::pictures {
namespace {

QString Extension(const QString& path) {
  // The folders are cut off first, so "/a.d/readme" has no extension instead of "d/readme".
  const QString name = path.section(QLatin1Char('/'), -1);
  return name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1).toLower() : QString();
}

QImage ToIconSize(const QImage& image) {
  // The proportions are kept, so 64 × 32 becomes 32 × 16 and an icon may be under 32 on one side.
  return image.convertToFormat(QImage::Format_ARGB32)
      .scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage DrawSvg(const QString& file) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return {};
  QImage image(kIconSide, kIconSide, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, which would show wherever the drawing is transparent.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

std::vector<QImage> ReadPictures(const QString& file) {
  std::vector<QImage> icons;
  // Tested again here because the file may come from the icon finder, not from the path ReadIcons
  // examined.
  if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    if (QImage icon = DrawSvg(file); !icon.isNull()) icons.push_back(icon);
    return icons;
  }
  QImageReader reader(file);
  // imageCount may be 0 when the format gives no count, yet one read is still tried. The first
  // image needs no jump, which some formats do not support.
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    // An image that cannot be decoded is skipped and the later ones are still tried.
    if (QImage image = reader.read(); !image.isNull()) icons.push_back(ToIconSize(image));
  }
  return icons;
}

}  // namespace

bool IsIconFile(const QString& path) {
  const QString extension = Extension(path);
  return extension == QLatin1String("exe") || extension == QLatin1String("dll") ||
         extension == QLatin1String("ico") || extension == QLatin1String("svg") ||
         extension == QLatin1String("desktop");
}

std::vector<QImage> ReadIcons(const QString& path) {
  const QString extension = Extension(path);
  if (extension == QLatin1String("ico") || extension == QLatin1String("svg")) {
    return ReadPictures(path);
  }
  if (extension != QLatin1String("desktop")) return {};
  const std::optional<jv::DesktopEntry> entry = jv::DesktopEntry::load(path.toStdString());
  if (!entry || entry->icon().empty()) return {};
  const std::filesystem::path file = jv::IconFinder().find(entry->icon(), kIconSide);
  if (file.empty()) return {};
  return ReadPictures(QString::fromStdString(file.string()));
}

}  // namespace jv::pictures
