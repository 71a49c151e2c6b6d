/*
 * Lays out the swatches once from the widget's size, paints them, and turns a click on one into
 * the current colour and a signal. Colours are resolved through a one-pixel indexed image that
 * carries the table.
 */
#include "CPaletteWnd.h"

#include <QMouseEvent>
#include <QPainter>

using jv::iconedit::Swatches;
using jv::iconedit::ToQColor;

CPaletteWnd::CPaletteWnd(const QList<QRgb>& colourTable, const QRect& geometry, QWidget* parent)
    : QWidget(parent), m_table(1, 1, QImage::Format_Indexed8) {
  setObjectName(QStringLiteral("Color Pallete"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(geometry);
  m_table.setColorTable(colourTable);
  // Whole-pixel division: 55 × 317 gives columns and rows of 18, and the current colour's box
  // takes the remaining 317 - 288 = 29 rows.
  const int column = width() / 3;
  const int row = height() / 17;
  for (int i = 0; i < jv::iconedit::kSwatchCount; ++i) {
    m_swatches[size_t(i)] = QRect((i % 3) * column, (i / 3) * row, column, row);
  }
  m_currentBox = QRect(0, 16 * row, width(), height() - 16 * row);
}

// Emits nothing, so the editor can set the colour without hearing it back.
void CPaletteWnd::SetColour(jv::ColorRef colour) {
  m_colour = colour;
  update(m_currentBox);
}

void CPaletteWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const auto frame = [&painter](const QRect& r, const QColor& fill) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The pen's outline adds a pixel to the size, hence the -1; the fill then leaves a white ring
    // inside the black line.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.fillRect(r.adjusted(2, 2, -2, -2), fill);
  };
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
  for (int i = 0; i < jv::iconedit::kSwatchCount; ++i) {
    frame(m_swatches[size_t(i)], ToQColor(Swatches()[size_t(i)], m_table));
  }
  frame(m_currentBox, ToQColor(m_colour, m_table));
}

void CPaletteWnd::mousePressEvent(QMouseEvent* event) {
  for (int i = 0; i < jv::iconedit::kSwatchCount; ++i) {
    if (m_swatches[size_t(i)].contains(event->position().toPoint())) {
      SetColour(Swatches()[size_t(i)]);
      emit colourChosen(m_colour);
      return;
    }
  }
}
