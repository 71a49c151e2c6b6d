/*
 * Makes three image files that skip the desk palette: a JPEG background and two GIF check boxes.
 * Each item draws through drawPicture when its function runs, then converts the canvas to the form
 * its encoder takes.
 */
#include "ProxyDataArt.h"

#include <QImageWriter>
#include <stdexcept>

#include "GifWriter.h"
#include "PictureArt.h"

namespace artgen {
namespace {

void drawBackground(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(232, 244, 255));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255));
  for (int i = 0; i < 6; ++i) {
    // The remainders scatter the clouds the same way on every run: in a 320 × 200 picture, cloud 4
    // lands at x 388 - 320 = 68, y 20 + 52 = 72. The height must be above 40, or the divisor is
    // not positive.
    const int x = (i * 97) % size.width();
    const int y = 20 + (i * 53) % (size.height() - 40);
    painter.drawEllipse(QRect(x, y, 60, 22));
    painter.drawEllipse(QRect(x + 18, y - 10, 40, 26));
  }
}

// The check box's frame and, when on, its tick.
Drawing checkBox(bool on) {
  return [on](QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255));
    painter.setPen(QColor(51, 51, 102));
    painter.setBrush(Qt::NoBrush);
    // An outline covers one pixel more than its rectangle's size, so 11 × 11 fills the 12 × 12 box
    // to its edge.
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    if (!on) return;
    painter.setPen(QPen(QColor(0, 153, 0), 2));
    painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 8), QPoint(9, 3)}));
  };
}

ArtItem checkBoxItem(const char* name, bool on) {
  return {name, [on](const std::string& path) {
            // Threshold dithering spreads no error, so the flat colours stay free of speckles.
            QImage indexed = drawPicture(QSize(12, 12), checkBox(on))
                                 .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            writeBytes(path, encodeGif(indexed, -1));
          }};
}

}  // namespace

std::vector<ArtItem> proxyDataArt() {
  return {
      {"backgrnd.jpg",
       [](const std::string& path) {
         QImage picture =
             drawPicture(QSize(320, 200), drawBackground).convertToFormat(QImage::Format_RGB32);
         QImageWriter writer(QString::fromStdString(path), "jpg");
         writer.setQuality(85);
         if (!writer.write(picture)) throw std::runtime_error("cannot write " + path);
       }},
      checkBoxItem("checkon.gif", true),
      checkBoxItem("checkoff.gif", false),
  };
}

}  // namespace artgen
