// Pictures of the desk's palette as the adults' widgets show them.
#pragma once

#include <QPixmap>

class CImage;

namespace jv::adults {

// The picture with its transparent colour (palette index 10) see-through.
QPixmap PicturePixmap(const CImage& picture);

}  // namespace jv::adults
