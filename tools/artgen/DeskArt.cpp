#include "DeskArt.h"

#include "PictureArt.h"

namespace artgen {

std::vector<ArtItem> deskArt() {
  return {
      pictureResource("Joyvale", 1000, QSize(1, 1), PictureFile::Pcx, [](QPainter&, QSize) {}),
  };
}

}  // namespace artgen
