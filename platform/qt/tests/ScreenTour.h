// A walk through a program's windows for the machine check: each window is checked
// (ScreenCheck), a failure added for each fault, its picture saved under
// build/screenshots/screens/ and its name listed. The list is printed and written beside the
// pictures (<tour>.txt) when the walk ends, so that a window the walk does not open is seen in
// review.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "ScreenCheck.h"

class QWidget;

namespace jv::test {

class ScreenTour {
 public:
  // How a window checked at a display scale is named: "name@scale".
  static QString AtScale(const QString& name, int scale);

  explicit ScreenTour(QString tour);
  ~ScreenTour();
  ScreenTour(const ScreenTour&) = delete;
  ScreenTour& operator=(const ScreenTour&) = delete;

  // Checks `window`, shown first when it is not, as `name` ("section/fenêtre@2").
  void Visit(const QString& name, QWidget& window, bool englishByDesign = false);
  // The same for a window that starts its work as soon as it shows: it is laid out at its
  // size and drawn, but never shown.
  void VisitUnshown(const QString& name, QWidget& window, bool englishByDesign = false);
  // Runs `open`, which shows a modal window and waits for it to close: the window is visited
  // as soon as it is the active modal window, then rejected or closed, so `open` returns. A
  // failure when none comes within ten seconds.
  void VisitModal(const QString& name, const std::function<void()>& open,
                  bool englishByDesign = false);
  // Pictures drawn on `window` that are no widgets, by name and place: any overlap with each
  // other or with the window's widgets is a fault.
  void VisitPlaces(const QString& name, const QWidget& window,
                   const std::vector<std::pair<QString, QRect>>& places);
  // Tells the tour's picture buttons (see ScreenCheck).
  void SetPictureButtons(ScreenCheck::PictureButtons pictures) { pictures_ = std::move(pictures); }

  const QStringList& Visited() const { return visited_; }

 private:
  // Saves the window's picture and checks it.
  void Look(const QString& name, QWidget& window, bool englishByDesign);
  void Report(const QString& name, const QStringList& faults);

  QString tour_;
  QStringList visited_;
  ScreenCheck::PictureButtons pictures_;
};

}  // namespace jv::test
