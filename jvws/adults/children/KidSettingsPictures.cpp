#include "KidSettingsPictures.h"

#include <QImage>

#include "CImage.h"

namespace jv::adults {

QPixmap PicturePixmap(const CImage& picture) {
  if (!picture.IsLoaded()) return {};
  QImage bitmap = picture.Bitmap();
  if (bitmap.format() == QImage::Format_Indexed8 &&
      bitmap.colorCount() > CImage::kTransparentIndex) {
    bitmap.setColor(CImage::kTransparentIndex, qRgba(0, 0, 0, 0));
  }
  return QPixmap::fromImage(bitmap.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace jv::adults
