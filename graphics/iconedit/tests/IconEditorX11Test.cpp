// The icon editor on the test X server, as an adult uses it: a colour chosen on the palette,
// a pencil stroke and a fill drawn with the mouse on the grid, the tool cursors, then OK.
// Screenshot build/screenshots/adults-icon-editor.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "CEditIcon.h"
#include "CIconFrame.h"
#include "CImageButton.h"
#include "CPaletteWnd.h"
#include "CToolPal.h"
#include "EditorColours.h"
#include "EditorTestSupport.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"

using namespace jv::iconedit;

namespace {

using jv::test::WaitExposed;

QPoint CellCentre(const CIconGrid* grid, QPoint cell) {
  const int size = grid->CellSize();
  return cell * size + QPoint(size / 2, size / 2);
}

TEST(IconEditorX11Test, DrawFillAndKeepWithOk) {
  jv::test::TestRoot root;
  jv::test::InstallIconEditorLibrary(root.root());
  const jv::ResourceLibrary library = jv::ResourceLibrary::load(kEditorLibrary);
  ASSERT_TRUE(library.isLoaded()) << library.error();
  const CImage picture(1702, library.module());  // a cat
  ASSERT_TRUE(picture.IsLoaded());

  CEditIcon editor(&picture, nullptr, true, library.module(), nullptr);
  editor.show();
  ASSERT_TRUE(WaitExposed(editor));
  CIconGrid* grid = editor.IconFrame()->Grid();
  EXPECT_EQ(grid->cursor().shape(), Qt::BitmapCursor);  // the pencil's own cursor

  // Blue from the palette, then a stroke along row 44, below the cat.
  CPaletteWnd* colours = editor.ColourPalette();
  QTest::mouseClick(colours, Qt::LeftButton, {}, colours->SwatchRect(28).center());
  QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(grid, QPoint(4, 44)));
  for (int x = 5; x <= 43; x += 3) QTest::mouseMove(grid, CellCentre(grid, QPoint(x, 44)));
  QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(grid, QPoint(43, 44)));
  QTest::qWait(100);

  // Yellow poured into the transparent corner above the cat's head.
  QTest::mouseClick(editor.ToolPalette()->Button(kPaint), Qt::LeftButton);
  QTest::mouseClick(colours, Qt::LeftButton, {}, colours->SwatchRect(10).center());
  QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(grid, QPoint(24, 1)));
  QTest::qWait(300);

  const QImage& bits = editor.GetWorkingCopy().Bitmap();
  const int blue = IndexOf(bits, PALETTERGB(0, 123, 237));
  const int yellow = IndexOf(bits, PALETTERGB(255, 255, 0));
  for (int x = 4; x <= 43; ++x) EXPECT_EQ(bits.pixelIndex(x, 44), blue) << x;
  EXPECT_EQ(bits.pixelIndex(24, 0), yellow);
  EXPECT_EQ(bits.pixelIndex(0, 0), yellow);
  EXPECT_EQ(bits.pixelIndex(24, 26), picture.Bitmap().pixelIndex(24, 26));  // the face stays

  // What the adult sees: the grid and the preview show the new picture.
  const QImage shot = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  ASSERT_TRUE(shot.save(QStringLiteral(JV_BUILD_DIR "/screenshots/adults-icon-editor.png")));
  const QColor shownYellow = QColor(bits.color(yellow));
  EXPECT_EQ(QColor(shot.pixel(editor.PreviewRect().topLeft() + QPoint(24, 0))), shownYellow);
  const QPoint gridCorner = grid->mapTo(&editor, CellCentre(grid, QPoint(0, 0)));
  EXPECT_EQ(QColor(shot.pixel(gridCorner)), shownYellow);

  QTest::mouseClick(editor.findChildren<QPushButton*>().at(0), Qt::LeftButton);
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_FALSE(editor.GetWorkingCopy().IsFromResource());
}

}  // namespace
