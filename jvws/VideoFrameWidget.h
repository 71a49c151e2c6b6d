// A video window painted in software: the frames a QVideoSink receives are drawn centred on
// black, keeping their proportions. Unlike Qt's own video widget it needs no OpenGL, which on
// a computer without a graphics driver would load a whole software renderer for a few seconds
// of start-up animation.
#pragma once

#include <QImage>
#include <QVideoSink>
#include <QWidget>

class VideoFrameWidget : public QWidget {
 public:
  explicit VideoFrameWidget(QWidget* parent);

  QVideoSink* videoSink() { return &m_sink; }
  // The frame shown; null before the first one.
  const QImage& Frame() const { return m_frame; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVideoSink m_sink;
  QImage m_frame;
};
