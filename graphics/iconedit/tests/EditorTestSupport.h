// Pictures for the icon editor's tests: 8-bit pictures on the desk palette the art is drawn
// for, the icon-editor library installed in a test's data root, and the wait for a real window.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <filesystem>

#include "CImage.h"
#include "DeskPalette.h"
#include "InstallFolder.h"

namespace jv::test {

inline constexpr uchar kWhite = 255;
inline constexpr uchar kBlack = 0;

inline QList<QRgb> DeskColourTable() {
  QList<QRgb> table;
  for (const jv::PaletteEntry& e : artgen::deskPalette()) table.append(jv::toRgb(e));
  return table;
}

// A picture of one index.
inline QImage Filled(QSize size, uchar index) {
  QImage picture(size, QImage::Format_Indexed8);
  picture.setColorTable(DeskColourTable());
  picture.fill(index);
  return picture;
}

// The desk palette's index nearest to a colour (the transparent entries left out).
inline uchar DeskIndex(QRgb colour) {
  const QList<QRgb> table = DeskColourTable();
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < table.size(); ++i) {
    if (i == artgen::kTransparentIndex || i == artgen::kTransparentTwin) continue;
    const long dr = qRed(table[i]) - qRed(colour), dg = qGreen(table[i]) - qGreen(colour),
               db = qBlue(table[i]) - qBlue(colour);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return uchar(best);
}

// The built icon-editor library, under its logical name, in the data root's install folder.
inline void InstallIconEditorLibrary(const std::filesystem::path& root) {
  const std::filesystem::path folder = MakeInstallFolder(root);
  std::filesystem::create_symlink(JV_INSTALL_DIR "/libJVIcnEdt.so", folder / "libJVIcnEdt.so");
}

// Waits (at most 10 s) until the window server shows the window, then lets it paint.
inline bool WaitExposed(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) &&
         clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QTest::qWait(200);
  return widget.windowHandle() && widget.windowHandle()->isExposed();
}

}  // namespace jv::test
