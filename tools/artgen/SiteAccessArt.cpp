#include "SiteAccessArt.h"

#include <QPainter>

#include "PictureArt.h"

namespace artgen {
namespace {

const QSize kSize(96, 72);
const QColor kOpen(76, 175, 80);      // what a child may open
const QColor kClosed(189, 189, 189);  // what stays shut
const QColor kLine(97, 97, 97);
const QColor kBackground(255, 255, 255);

enum class Access { StartPage, Folder, Tree };

void DrawFolder(QPainter& painter, QPoint at, bool open) {
  painter.setPen(kLine);
  painter.setBrush(open ? kOpen : kClosed);
  painter.drawRect(at.x(), at.y() + 2, 17, 11);
  painter.drawRect(at.x(), at.y(), 7, 2);
}

void DrawPage(QPainter& painter, QPoint at, bool open, bool start) {
  painter.setPen(start ? QPen(QColor(230, 81, 0), 2) : QPen(kLine));
  painter.setBrush(open ? kOpen : kClosed);
  painter.drawRect(at.x(), at.y(), 9, 12);
}

// The root folder with two pages and a folder below it; the start page sits in that folder,
// which holds another page and a sub-folder of its own.
Drawing SiteTree(Access access) {
  return [access](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kBackground);
    painter.setPen(kLine);
    // The branches.
    painter.drawLine(12, 16, 12, 62);
    painter.drawLine(12, 24, 22, 24);
    painter.drawLine(12, 44, 22, 44);
    painter.drawLine(12, 62, 22, 62);
    painter.drawLine(30, 50, 30, 66);
    painter.drawLine(30, 58, 40, 58);
    painter.drawLine(30, 66, 60, 66);
    const bool tree = access == Access::Tree;
    const bool folder = access != Access::StartPage;
    DrawFolder(painter, QPoint(4, 2), tree);
    DrawPage(painter, QPoint(24, 18), tree, false);
    DrawFolder(painter, QPoint(22, 37), folder);
    DrawPage(painter, QPoint(24, 56), tree, false);
    DrawPage(painter, QPoint(42, 52), true, true);
    DrawPage(painter, QPoint(56, 52), folder, false);
    DrawFolder(painter, QPoint(62, 59), tree);
  };
}

}  // namespace

std::vector<ArtItem> siteAccessArt() {
  return {
      pictureResource("Joyvale", 202, kSize, PictureFile::Bitmap, SiteTree(Access::StartPage)),
      pictureResource("Joyvale", 201, kSize, PictureFile::Bitmap, SiteTree(Access::Folder)),
      pictureResource("Joyvale", 203, kSize, PictureFile::Bitmap, SiteTree(Access::Tree)),
  };
}

}  // namespace artgen
