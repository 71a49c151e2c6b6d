// The picture chooser on the test X server, as an adult uses it: page with the scroll bar,
// pick a picture, customise it in the icon editor (pencil, fill, undo, OK), import a PNG
// through the file dialog and select a free zone of it with the mouse; and the children's
// 84 pictures in their 4 × 3 form. The chooser's result is checked pixel by pixel.
// Screenshots build/screenshots/adults-picture-chooser.png and adults-picture-import.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "CBitmapGridWnd.h"
#include "CEditIcon.h"
#include "CIconFrame.h"
#include "CImageButton.h"
#include "CImportDlg.h"
#include "CImportPictDlg.h"
#include "CJoyvaleApp.h"
#include "CPaletteWnd.h"
#include "CPictWnd.h"
#include "CToolPal.h"
#include "EditorColours.h"
#include "EditorTestSupport.h"
#include "FakeDeskPlatform.h"
#include "PictureFiles.h"
#include "PicturePlacement.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"
#include "WhenShown.h"

namespace fs = std::filesystem;
using jv::test::WhenShown;
using namespace jv::iconedit;

namespace {

using jv::test::WaitExposed;

void Screenshot(QWidget& window, const char* name) {
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  EXPECT_TRUE(
      window.grab().save(QStringLiteral(JV_BUILD_DIR "/screenshots/") + QLatin1String(name)));
}

QPushButton* OkOf(QWidget& window) {
  return window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

QPushButton* ButtonNamed(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  ADD_FAILURE() << text.toStdString();
  return nullptr;
}

QPoint CellCentre(const CIconGrid* grid, QPoint cell) {
  const int size = grid->CellSize();
  return cell * size + QPoint(size / 2, size / 2);
}

// The pixels of a picture as the chooser keeps it, flattened (index 10 where masked).
QImage Flat(const CImage& picture) {
  CImage copy(&picture, nullptr);
  copy.UnMask();
  return copy.Bitmap();
}

class PictureChooserX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    jv::test::InstallIconEditorLibrary(root_.root());
    library_ = jv::ResourceLibrary::load(kEditorLibrary);
    ASSERT_TRUE(library_.isLoaded()) << library_.error();
  }

  jv::test::TestRoot root_;
  jv::ResourceLibrary library_;
  jv::test::FakeDeskPlatform platform_;
  jv::CJoyvaleApp app_{platform_};
};

TEST_F(PictureChooserX11Test, PickCustomiseAndImport) {
  CImportDlg chooser(1800, nullptr, true, QStringLiteral("Joyvale"), 150, 5, 5, app_);
  const CImage start(1805, QStringLiteral("Joyvale"));
  chooser.SetCurrentImage(&start);
  chooser.show();
  ASSERT_TRUE(WaitExposed(chooser));

  // A click on the scroll bar below its handle shows the second page; a click on the fourth
  // picture there picks picture 28.
  QScrollBar* bar = chooser.ScrollBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() * 3 / 4));
  QTest::qWait(100);
  ASSERT_EQ(bar->value(), 1);
  CBitmapGridWnd* grid = chooser.Grid();
  ASSERT_EQ(grid->FirstVisibleItem(), 25);
  const QPoint cell = grid->CellRects().at(3).center();
  QTest::mousePress(grid, Qt::LeftButton, {}, cell);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, cell, 50);
  QTest::qWait(200);
  ASSERT_EQ(chooser.GetCurrentImage()->GetSource(), QStringLiteral("1828"));
  EXPECT_EQ(Flat(*chooser.GetCurrentImage()), CImage(1828, QStringLiteral("Joyvale")).Bitmap());

  // Customise: a black pencil line along row 30, a yellow fill of the area at (16, 16), undo
  // of the fill, OK.
  QImage edited;
  WhenShown<CEditIcon>([&edited](CEditIcon& editor) {
    ASSERT_TRUE(WaitExposed(editor));
    CIconGrid* pixels = editor.IconFrame()->Grid();
    CPaletteWnd* colours = editor.ColourPalette();
    QTest::mouseClick(colours, Qt::LeftButton, {}, colours->SwatchRect(47).center());
    QTest::mousePress(pixels, Qt::LeftButton, {}, CellCentre(pixels, QPoint(2, 30)));
    QTest::mouseMove(pixels, CellCentre(pixels, QPoint(16, 30)));
    QTest::mouseRelease(pixels, Qt::LeftButton, {}, CellCentre(pixels, QPoint(29, 30)));
    QTest::qWait(100);
    const QImage afterLine = editor.GetWorkingCopy().Bitmap().copy();
    QTest::mouseClick(editor.ToolPalette()->Button(kPaint), Qt::LeftButton);
    QTest::mouseClick(colours, Qt::LeftButton, {}, colours->SwatchRect(10).center());
    QTest::mouseClick(pixels, Qt::LeftButton, {}, CellCentre(pixels, QPoint(16, 16)));
    QTest::qWait(100);
    EXPECT_NE(editor.GetWorkingCopy().Bitmap(), afterLine);
    QTest::mouseClick(editor.UndoButton(), Qt::LeftButton);
    EXPECT_EQ(editor.GetWorkingCopy().Bitmap(), afterLine);
    edited = afterLine;
    QTest::mouseClick(ButtonNamed(editor, QStringLiteral("OK")), Qt::LeftButton);
  });
  QTest::mouseClick(ButtonNamed(chooser, QStringLiteral("P&ersonnaliser...")), Qt::LeftButton);
  ASSERT_FALSE(edited.isNull());
  EXPECT_EQ(chooser.GetCurrentImage()->GetSource(), QStringLiteral("*.BMP"));
  EXPECT_EQ(Flat(*chooser.GetCurrentImage()), edited);
  const int black = IndexOf(edited, PALETTERGB(0, 0, 0));
  for (int x = 2; x <= 29; ++x) EXPECT_EQ(edited.pixelIndex(x, 30), black) << x;
  QTest::qWait(200);
  Screenshot(chooser, "adults-picture-chooser.png");

  // Import a PNG typed into the file dialog; a free zone selected with the mouse.
  const fs::path png = root_.base() / "photo.png";
  jv::test::WriteBytes(png, jv::test::Encode(jv::test::PhotoLikePicture({400, 300}), "PNG"));
  QImage expected = Flat(*chooser.GetCurrentImage());
  WhenShown<QFileDialog>([&](QFileDialog& files) {
    ASSERT_TRUE(WaitExposed(files));
    auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    WhenShown<CImportPictDlg>([&](CImportPictDlg& importer) {
      ASSERT_TRUE(WaitExposed(importer));
      // Clicked on their boxes, at the left, as the adult does.
      const auto onBox = [](QWidget* button) { return QPoint(8, button->height() / 2); };
      auto* variable = importer.findChildren<QRadioButton*>().at(1);
      auto* proportions = importer.findChild<QCheckBox*>();
      EXPECT_FALSE(proportions->isEnabled());
      QTest::mouseClick(variable, Qt::LeftButton, {}, onBox(variable));
      EXPECT_TRUE(proportions->isEnabled());
      QTest::mouseClick(proportions, Qt::LeftButton, {}, onBox(proportions));  // checked
      QTest::mouseClick(proportions, Qt::LeftButton, {}, onBox(proportions));  // a free zone
      ASSERT_EQ(proportions->checkState(), Qt::Unchecked);
      CPictWnd* view = importer.PictureWindow();
      QTest::mousePress(view, Qt::LeftButton, {}, QPoint(250, 30));
      QTest::mouseMove(view, QPoint(200, 80));
      QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(310, 200));
      QTest::qWait(200);
      EXPECT_EQ(importer.Selection(), QRect(250, 30, 60, 170));
      Screenshot(importer, "adults-picture-import.png");
      jv::pictures::StretchOnto(expected,
                                importer.Picture()->Bitmap().convertToFormat(QImage::Format_RGB32),
                                importer.Selection());
      QTest::mouseClick(OkOf(importer), Qt::LeftButton);
    });
    QTest::keyClicks(name, QString::fromStdString(png.string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  QTest::mouseClick(ButtonNamed(chooser, QStringLiteral("&Importer...")), Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_EQ(chooser.GetCurrentImage()->GetSource(), QStringLiteral("*.BMP"));
  EXPECT_EQ(Flat(*chooser.GetCurrentImage()), expected);
  EXPECT_TRUE(fs::is_empty(root_.root() / "tmp"));

  QTest::mouseClick(OkOf(chooser), Qt::LeftButton);
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

TEST_F(PictureChooserX11Test, ChildrensPicturesFourByThree) {
  CImportDlg chooser(1700, nullptr, true, library_.module(), 84, 4, 3, app_);
  const CImage start(1748, library_.module());
  chooser.SetCurrentImage(&start);
  chooser.show();
  ASSERT_TRUE(WaitExposed(chooser));
  CBitmapGridWnd* grid = chooser.Grid();
  EXPECT_EQ(grid->GetPageSize(), 12);
  // To the last page by the scroll bar's own arrow.
  QScrollBar* bar = chooser.ScrollBar();
  for (int i = 0; i < 7; ++i) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
  }
  QTest::qWait(100);
  EXPECT_EQ(bar->value(), 6);
  EXPECT_EQ(grid->FirstVisibleItem(), 72);
  const QPoint last = grid->CellRects().at(11).center();
  QTest::mousePress(grid, Qt::LeftButton, {}, last);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, last, 50);
  QTest::qWait(200);
  ASSERT_EQ(chooser.GetCurrentImage()->GetSource(), QStringLiteral("1783"));
  EXPECT_EQ(Flat(*chooser.GetCurrentImage()), CImage(1783, library_.module()).Bitmap());
  Screenshot(chooser, "adults-children-pictures.png");
}

}  // namespace
