#include "VideoFrameWidget.h"

#include <QPainter>
#include <QVideoFrame>

namespace {

// The frame as an opaque picture. The player's frames come as ABGR, in memory the bytes alpha,
// blue, green and red, an order no picture format holds; their alpha is not set. They are
// read from the mapped plane; any other format goes through Qt's own conversion.
QImage PictureOf(QVideoFrame frame) {
  if (frame.pixelFormat() != QVideoFrameFormat::Format_ABGR8888 ||
      !frame.map(QVideoFrame::ReadOnly)) {
    return frame.toImage();
  }
  QImage picture(frame.width(), frame.height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    const uchar* in = frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0);
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x, in += 4) out[x] = qRgb(in[3], in[2], in[1]);
  }
  frame.unmap();
  return picture;
}

}  // namespace

VideoFrameWidget::VideoFrameWidget(QWidget* parent) : QWidget(parent) {
  connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    m_frame = PictureOf(frame);
    update();
  });
}

void VideoFrameWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (m_frame.isNull()) return;
  QRect area(QPoint(0, 0), m_frame.size().scaled(size(), Qt::KeepAspectRatio));
  area.moveCenter(rect().center());
  painter.drawImage(area, m_frame);
}
