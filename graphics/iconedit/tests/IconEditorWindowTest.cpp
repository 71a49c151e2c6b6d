// The icon editor's windows offscreen: their layout over the library's background, the tool
// palette, the pen arriving through the grid, and the embedded mode the photo accessory uses.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "CEditIcon.h"
#include "CIconFrame.h"
#include "CImageButton.h"
#include "CPaletteWnd.h"
#include "CToolPal.h"
#include "EditorColours.h"
#include "EditorTestSupport.h"
#include "MessageEvent.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"

using namespace jv::iconedit;
using jv::test::Filled;
using jv::test::kWhite;

namespace {

constexpr int WM_ICONLOAD = 1042;

class IconEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jv::test::InstallIconEditorLibrary(root_.root());
    library_ = jv::ResourceLibrary::load(kEditorLibrary);
    ASSERT_TRUE(library_.isLoaded()) << library_.error();
    picture_.Create(Filled(QSize(48, 48), kWhite));
  }

  // Presses, drags and releases over the grid's cells, and lets the posted pen arrive.
  static void DrawOnGrid(CEditIcon& editor, QPoint from, QPoint to) {
    CIconGrid* grid = editor.IconFrame()->Grid();
    const int cell = grid->CellSize();
    const auto centre = [cell](QPoint c) { return c * cell + QPoint(cell / 2, cell / 2); };
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(from));
    QTest::mouseMove(grid, centre(to));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(to));
    QCoreApplication::processEvents();
  }

  jv::test::TestRoot root_;
  jv::ResourceLibrary library_;
  CImage picture_;
};

TEST_F(IconEditorWindowTest, LaysItsWindowsOutOnTheBackground) {
  CEditIcon editor(&picture_, nullptr, true, library_.module(), nullptr);
  editor.show();
  EXPECT_EQ(editor.size(), QSize(458, 340));
  EXPECT_EQ(editor.ColourPalette()->geometry(), QRect(20, 14, 55, 317));
  EXPECT_EQ(editor.IconFrame()->geometry(), QRect(98, 50, 252, 247));
  EXPECT_EQ(editor.ToolPalette()->geometry(), QRect(376, 109, 58, 188));
  EXPECT_EQ(editor.PreviewRect(), QRect(382, 23, 48, 48));
  // A 48 × 48 picture gets 4-pixel cells: a 193 × 193 grid, centred in the frame.
  CIconGrid* grid = editor.IconFrame()->Grid();
  EXPECT_EQ(grid->CellSize(), 4);
  EXPECT_EQ(grid->size(), QSize(193, 193));
  EXPECT_EQ(grid->geometry().center(), QRect(4, 4, 244, 239).center());
  // OK, Cancel and Undo in one row under the frame, each as wide as the tool palette less 12,
  // or as its word needs up to the template's 75.
  const QPushButton* undo = editor.UndoButton();
  EXPECT_GE(undo->width(), 46);
  EXPECT_LE(undo->width(), 75);
  EXPECT_LE(undo->fontMetrics().horizontalAdvance(QStringLiteral("Défaire")), undo->width() - 8);
  EXPECT_GT(undo->y(), 297);
  EXPECT_LT(undo->geometry().bottom(), 340);
  // The tool palette's faces come from the record; Pencil is current and its button disabled.
  for (int tool : {kPencil, kHand, kEraser, kPaint, kEyeDropper}) {
    EXPECT_EQ(editor.ToolPalette()->Button(tool)->size(), QSize(54, 36)) << tool;
  }
  EXPECT_EQ(editor.Session().CurrentTool(), kPencil);
  EXPECT_FALSE(editor.ToolPalette()->Button(kPencil)->isEnabled());
}

TEST_F(IconEditorWindowTest, ToolsColoursAndPenGoThroughTheWindows) {
  CEditIcon editor(&picture_, nullptr, false, library_.module(), nullptr);
  editor.show();
  editor.IconFrame()->Grid()->grab();  // painted once: only then does it take the pen
  // The red swatch (row 4, column 1), then a pencil stroke.
  QTest::mouseClick(editor.ColourPalette(), Qt::LeftButton, {},
                    editor.ColourPalette()->SwatchRect(13).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(editor.Session().Colour(), PALETTERGB(252, 0, 15));
  DrawOnGrid(editor, QPoint(2, 2), QPoint(6, 2));
  const QImage& bits = editor.GetWorkingCopy().Bitmap();
  const int red = IndexOf(bits, PALETTERGB(252, 0, 15));
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(bits.pixelIndex(x, 2), red) << x;

  // The colour picker on white shows white in the palette's box.
  QTest::mouseClick(editor.ToolPalette()->Button(kEyeDropper), Qt::LeftButton);
  EXPECT_EQ(editor.Session().CurrentTool(), kEyeDropper);
  EXPECT_TRUE(editor.ToolPalette()->Button(kPencil)->isEnabled());
  DrawOnGrid(editor, QPoint(20, 20), QPoint(20, 20));
  QCoreApplication::processEvents();
  EXPECT_EQ(editor.ColourPalette()->Colour(), PALETTERGB(255, 255, 255));

  // A double click on the Eraser clears; Undo brings the stroke back; a double click on
  // Undo goes back to the picture as opened.
  QTest::mouseDClick(editor.ToolPalette()->Button(kEraser), Qt::LeftButton);
  EXPECT_EQ(bits.pixelIndex(2, 2), kWhite);
  QTest::mouseClick(editor.UndoButton(), Qt::LeftButton);
  EXPECT_EQ(bits.pixelIndex(2, 2), red);
  QTest::mouseDClick(editor.UndoButton(), Qt::LeftButton);
  EXPECT_EQ(bits.pixelIndex(2, 2), kWhite);
  // The picture given was never touched.
  EXPECT_EQ(picture_.Bitmap().pixelIndex(2, 2), kWhite);
}

TEST_F(IconEditorWindowTest, EmbeddedAtTheOwnersRectangleWithoutButtons) {
  QWidget owner;
  owner.resize(500, 400);
  auto* editor = new CEditIcon(&picture_, &owner, false, library_.module(), nullptr);
  editor->SetEmbedded(QRect(-1, -1, 460, 342));
  owner.show();
  editor->show();
  EXPECT_EQ(editor->geometry(), QRect(-1, -1, 460, 342));
  EXPECT_FALSE(editor->isWindow());
  EXPECT_FALSE(editor->UndoButton()->isVisible());
  editor->reject();  // Cancel (Escape) is ignored
  EXPECT_TRUE(editor->isVisible());

  // WM_ICONLOAD puts another picture's pixels in; command 1033 undoes the last stroke and its
  // double click reverts.
  CImage other(Filled(QSize(48, 48), 0));
  QCoreApplication::postEvent(editor,
                              new jv::MessageEvent(jv::MessageEvent::privateType(WM_ICONLOAD), 0,
                                                   reinterpret_cast<qintptr>(&other)));
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->GetWorkingCopy().Bitmap().pixelIndex(10, 10), 0);
  editor->IconFrame()->Grid()->grab();
  DrawOnGrid(*editor, QPoint(10, 10), QPoint(10, 10));
  EXPECT_EQ(editor->GetWorkingCopy().Bitmap().pixelIndex(10, 10), kWhite);
  editor->OnCommand(CEditIcon::kUndoCommand);
  EXPECT_EQ(editor->GetWorkingCopy().Bitmap().pixelIndex(10, 10), 0);
  editor->OnCommand(CEditIcon::kUndoCommand, true);
  EXPECT_EQ(editor->GetWorkingCopy().Bitmap().pixelIndex(20, 20), kWhite);
}

TEST(IconEditorWithoutLibraryTest, OpensWithoutArtAndStillEdits) {
  jv::test::TestRoot root;
  CImage picture(Filled(QSize(48, 48), kWhite));
  CEditIcon editor(&picture, nullptr, false, jv::ResourceModule(), nullptr);
  editor.show();
  EXPECT_EQ(editor.size(), CEditIcon::kDesignSize);
  ASSERT_NE(editor.ToolPalette()->Button(kPencil), nullptr);  // a button without faces
  EXPECT_EQ(editor.Session().CurrentTool(), kPencil);
  editor.grab();
}

}  // namespace
