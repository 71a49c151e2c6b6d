// Pictures of the desk's palette as the adults' widgets show them.
#pragma once

#include <QPixmap>
#include <memory>

class CImage;
class CKid;
class QWidget;

namespace jv {
class CJoyvaleApp;
}

namespace jv::adults {

// The picture with its transparent colour (palette index 10) see-through.
QPixmap PicturePixmap(const CImage& picture);

// The picture chooser over the children's pictures of the icon editor's library, starting
// from `current`: a copy of the chosen picture, or null when the adult cancelled or the
// library is missing.
std::unique_ptr<CImage> ChooseKidPicture(CJoyvaleApp& app, QWidget* parent, const CImage* current);
// The same over the desk items' built-in pictures, five rows of five.
std::unique_ptr<CImage> ChooseItemPicture(CJoyvaleApp& app, QWidget* parent, const CImage* current);
// Writes `picture` into the child's folder as its picture file and makes it the child's
// picture (no stock picture, the cached one dropped).
void SaveKidPicture(CKid& kid, const CImage& picture);

}  // namespace jv::adults
