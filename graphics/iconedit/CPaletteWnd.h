// The icon editor's colour palette: 48 swatches in 3 columns and 16 rows, and below them the
// box of the current colour. A click on a swatch makes its colour current.
#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QWidget>
#include <array>

#include "EditorColours.h"

class CPaletteWnd : public QWidget {
  Q_OBJECT
 public:
  // Swatches show as they draw on a picture of `colourTable`.
  CPaletteWnd(const QList<QRgb>& colourTable, const QRect& geometry, QWidget* parent);

  jv::ColorRef Colour() const { return m_colour; }
  void SetColour(jv::ColorRef colour);
  const QRect& SwatchRect(int i) const { return m_swatches[size_t(i)]; }
  const QRect& CurrentColourBox() const { return m_currentBox; }

 signals:
  void colourChosen(uint colour);  // a jv::ColorRef

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::array<QRect, jv::iconedit::kSwatchCount> m_swatches;
  QRect m_currentBox;
  QImage m_table;  // an empty picture that only carries the colour table
  jv::ColorRef m_colour = jv::iconedit::kEraserWhite;
};
