// A percentage bar for children: "37%" centred, the done part in inverted colours. Driven
// through its methods or through its messages (ids below, wParam the 16-bit value).
#pragma once

#include <QWidget>

#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT CArtProgressCtrl : public QWidget {
 public:
  static constexpr int kSetRange = 21601;
  static constexpr int kGetRange = 21602;
  static constexpr int kSetPos = 21603;
  static constexpr int kGetPos = 21604;

  explicit CArtProgressCtrl(QWidget* parent = nullptr);

  void SetRange(int range);
  int GetRange() const { return m_range; }
  void SetPos(int position);
  int GetPos() const { return m_position; }
  // The percentage shown: position × 100 / range, a range of 0 counting as 1.
  int Percent() const;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_range = 100;
  int m_position = 0;
};
