/*
 * Checks windows one at a time and turns what is found into test failures. The visits to shown,
 * unshown and modal windows all go through Look, which saves a picture and runs ScreenCheck; its
 * faults, like those of VisitPlaces, end in Report, which lists the name and adds the failures.
 * The names gather in visited_ until the destructor prints and writes them, so the list is
 * complete only once the tour object is gone.
 */
#include "ScreenTour.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace jv::test {
namespace {

// Windows are checked at display scale 2 too, on a screen big enough for the desk's 1280 × 960
// (ScreenCheckScreen.json): set before the application object exists, so before main().
const bool kBigScreen = [] {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" JV_SCREEN_CONFIG);
  return true;
}();

QString Folder() {
  const QString folder = QStringLiteral(JV_BUILD_DIR "/screenshots/screens");
  QDir().mkpath(folder);
  return folder;
}

// A window's name fit for a file name.
QString FileName(QString name) {
  // A slash would name a subfolder that Folder() does not create: "section/fenêtre@2" becomes
  // "section-fenêtre@2".
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  name.replace(QLatin1Char(' '), QLatin1Char('_'));
  return name;
}

// Lets the window lay itself out and paint once.
void Settle() {
  // Handling one round of events can post more, such as a layout that asks for a repaint, hence
  // several rounds.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

QString ScreenTour::AtScale(const QString& name, int scale) {
  return name + QLatin1Char('@') + QString::number(scale);
}

ScreenTour::ScreenTour(QString tour) : tour_(std::move(tour)) {}

ScreenTour::~ScreenTour() {
  QString list = QStringLiteral("Fenêtres ouvertes par la vérification « %1 » (%2) :\n")
                     .arg(tour_)
                     .arg(visited_.size());
  for (const QString& name : visited_) list += QStringLiteral("  ") + name + QLatin1Char('\n');
  std::fputs(list.toUtf8().constData(), stdout);
  QFile file(Folder() + QLatin1Char('/') + FileName(tour_) + QStringLiteral(".txt"));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(list.toUtf8());
}

void ScreenTour::Visit(const QString& name, QWidget& window, bool englishByDesign) {
  if (!window.isVisible()) window.show();
  Settle();
  Look(name, window, englishByDesign);
}

void ScreenTour::VisitUnshown(const QString& name, QWidget& window, bool englishByDesign) {
  window.adjustSize();
  Look(name, window, englishByDesign);
}

void ScreenTour::Look(const QString& name, QWidget& window, bool englishByDesign) {
  // The picture is taken before the check, so a window with faults has its picture too.
  window.grab().save(Folder() + QLatin1Char('/') + FileName(name) + QStringLiteral(".png"));
  Report(name, ScreenCheck::Check(window, englishByDesign, pictures_));
}

// `open` blocks in the modal window's own event loop, so the visit has to come from a timer which
// that loop runs. Every 20 ms the timer looks for an active modal window other than the one that
// was active before the call.
void ScreenTour::VisitModal(const QString& name, const std::function<void()>& open,
                            bool englishByDesign) {
  QPointer<QWidget> before = QApplication::activeModalWidget();
  bool seen = false;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before) {
      if (waited.elapsed() > 10000) poll.stop();
      return;
    }
    // Visit processes events; a timer still running would enter this handler again for the same
    // window.
    poll.stop();
    seen = true;
    Visit(name, *modal, englishByDesign);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  poll.start(20);
  open();
  poll.stop();
  if (!seen) {
    // Report is not reached in this case, so the name is listed here.
    visited_ << name;
    ADD_FAILURE() << name.toStdString() << " : la fenêtre ne s'est pas ouverte";
  }
}

void ScreenTour::VisitPlaces(const QString& name, const QWidget& window,
                             const std::vector<std::pair<QString, QRect>>& places) {
  Report(name, ScreenCheck::OverlappingPlaces(window, places));
}

void ScreenTour::Report(const QString& name, const QStringList& faults) {
  // A name can be reported more than once, by Visit and then VisitPlaces for example, but is
  // listed once.
  if (!visited_.contains(name)) visited_ << name;
  for (const QString& fault : faults) {
    ADD_FAILURE() << name.toStdString() << " : " << fault.toStdString();
  }
}

}  // namespace jv::test
