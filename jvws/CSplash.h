// The still picture shown at start-up (picture 129, for five seconds) and as the about box
// (picture 130, without a timer): a bordered popup of the picture's size, centred on the
// screen, that closes on a left click or when its time is up. It deletes itself when it
// closes; the start-up picture, whose parent is the main window, then asks the main window
// for the child-selection screen.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

class CSplash : public QWidget {
 public:
  static constexpr int kTimerId = 255;
  static constexpr int kShowTime = 5000;
  static constexpr unsigned kStartPicture = 129;
  static constexpr unsigned kAboutPicture = 130;
  // The border around the picture, in pixels.
  static constexpr int kBorder = 1;

  // Makes and shows the window, from the program's PCX resource `picture`. `backPointer` is
  // the owner's member that tracks the window: set now, cleared when it closes.
  CSplash(CSplash** backPointer, QWidget* parent, unsigned picture, bool noTimer);
  ~CSplash() override;

  bool HasTimer() const { return m_timer.isActive(); }
  // Timer 255: the window closes.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QImage m_picture;
  CSplash** m_backPointer;
  QWidget* m_parent;
  QBasicTimer m_timer;
};
