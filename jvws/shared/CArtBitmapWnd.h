// A window of its own that shows one picture over its whole client area, stretched when the
// sizes differ; centred on the screen and shown when made.
#pragma once

#include <QPointer>
#include <QWidget>

#include "JvwsSharedExport.h"

class CImage;

class JVWSSHARED_EXPORT CArtBitmapWnd : public QWidget {
 public:
  // The picture is not owned; `owner` is the window disabled while this one shows.
  CArtBitmapWnd(CImage* picture, QSize size, QWidget* owner);
  // Enables the owner again and closes this window once the current event is done.
  void CloseWindow();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CImage* m_picture;
  QPointer<QWidget> m_owner;
};
