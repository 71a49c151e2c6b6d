// The small label that shows the whole caption of the tile under the pointer: a frameless
// window of its own that takes no focus, placed in screen coordinates by its shelf.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "LOGFONTA.h"

class CTextWnd : public QWidget {
 public:
  CTextWnd(const LOGFONTA* font, int scale, QWidget* owner);
  void SetText(const QString& text);
  const QString& Text() const { return m_text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_textColour = Qt::black;
  QColor m_backgroundColour = Qt::white;
  QString m_text;
  QFont m_font;
};
