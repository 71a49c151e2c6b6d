// Picture buttons: which face shows for which state, masks, scale and sizing.
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "CImage.h"
#include "CImageButton.h"
#include "DeskPaletteRequest.h"
#include "GraphicsTest.h"
#include "MessageEvent.h"

namespace jvtest {
namespace {

// Two background colours let a comparison catch a pixel that was painted over as well as one
// copied from the wrong place.
constexpr QRgb kLight = 0xFFEEDDCC, kDark = 0xFF224466;

// A parent that paints itself one colour and records the desk palette requests it gets.
class Parent : public QWidget {
 public:
  int paletteRequests = 0;
  jv::RasterDC* requestedDc = nullptr;

 protected:
  // The request is recognised by its private event type, and returning true marks it as handled.
  // The context pointer is only stored for comparison and is not followed, since it belongs to the
  // sender.
  bool event(QEvent* e) override {
    if (e->type() == jv::MessageEvent::privateType(jv::WM_SELECTDESKPALETTE)) {
      ++paletteRequests;
      requestedDc = reinterpret_cast<jv::RasterDC*>(static_cast<jv::MessageEvent*>(e)->wParam());
      return true;
    }
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 255)); }
};

class ImageButtonTest : public GraphicsTest {
 protected:
  // An item context of the face's size showing a two-colour checkerboard.
  static QImage itemBackground(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The squares are 3 × 3 pixels: (0, 0) is dark, (3, 0) light and (3, 3) dark again.
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, y, (x / 3 + y / 3) % 2 ? kLight : kDark);
    return image;
  }
  // What a face drawn masked at a whole scale on that background looks like.
  static QImage expectedFace(unsigned id, bool dimmed, int scale = 1) {
    // The expectation is built from the face's own indices, independently of the button's drawing
    // code.
    const CImage face(id, jv::ResourceModule());
    QImage expected = itemBackground(face.GetSize() * scale);
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        // Integer division repeats each source pixel scale × scale times: at scale 2, (6, 7) shows
        // source pixel (3, 3).
        const int index = face.Bitmap().pixelIndex(x / scale, y / scale);
        if (index == CImage::kTransparentIndex) continue;
        // Dimming blackens the pixels whose target coordinates have an even sum. It is counted
        // after scaling, so the black dots stay one pixel in size.
        expected.setPixel(x, y,
                          dimmed && (x + y) % 2 == 0 ? qRgb(0, 0, 0) : face.Bitmap().color(index));
      }
    }
    return expected;
  }
  // Calls DrawItem directly with a chosen state, without a paint event. The result can equal
  // expectedFace only if the button has the size of its face, as both paint the same background at
  // their own size.
  static QImage draw(CImageButton& button, unsigned state) {
    QImage item = itemBackground(button.size());
    jv::RasterDC dc(&item);
    button.DrawItem(dc, button.rect(), state);
    return item;
  }
};

// The combined states fix the precedence: pressed wins over focused, and focused wins over
// disabled. With only the up face loaded, focus and disabling change nothing, while pressing dims
// it.
TEST_F(ImageButtonTest, EachStateShowsItsFace) {
  using B = CImageButton;
  struct Case {
    bool allFaces;
    unsigned state;
    unsigned face;
    bool dimmed;
  };
  const Case cases[] = {
      {true, 0, 1234, false},
      {true, B::ODS_SELECTED, 1235, false},
      {true, B::ODS_FOCUS, 1236, false},
      {true, B::ODS_DISABLED, 1237, false},
      {true, B::ODS_SELECTED | B::ODS_FOCUS, 1235, false},
      {true, B::ODS_FOCUS | B::ODS_DISABLED, 1236, false},
      {false, B::ODS_SELECTED, 1234, true},  // pressed without a down face: dimmed up face
      {false, B::ODS_FOCUS, 1234, false},
      {false, B::ODS_DISABLED, 1234, false},
  };
  for (const Case& c : cases) {
    CImageButton button;
    ASSERT_TRUE(c.allFaces ? button.LoadBitmaps(1234, 1235, 1236, 1237, jv::ResourceModule())
                           : button.LoadBitmaps(1234, 0, 0, 0, jv::ResourceModule()));
    button.SizeToContent();
    // A wrong size would make the image comparison below fail for all pixels, so it stops the test
    // here first.
    ASSERT_EQ(button.size(), QSize(40, 28));
    EXPECT_EQ(draw(button, c.state), expectedFace(c.face, c.dimmed))
        << "state " << c.state << (c.allFaces ? " with all faces" : " with the up face only");
  }
}

TEST_F(ImageButtonTest, WithoutAnUpFaceThereAreNoFacesAndNothingIsDrawn) {
  CImageButton button;
  button.resize(10, 10);
  EXPECT_TRUE(button.LoadBitmaps(1234, 0, 0, 0, jv::ResourceModule()));
  // The other three faces exist, yet the missing up face makes the whole load fail and also drops
  // the face loaded one line earlier. Had that face survived, SizeToContent would give 40 × 28
  // instead of leaving 10 × 10.
  EXPECT_FALSE(button.LoadBitmaps(4321, 1235, 1236, 1237, jv::ResourceModule()));
  button.SizeToContent();
  EXPECT_EQ(button.size(), QSize(10, 10));
  EXPECT_EQ(draw(button, CImageButton::ODS_SELECTED), itemBackground(QSize(10, 10)));
}

TEST_F(ImageButtonTest, MakeButtonLoadsThePictureOfItsIdAndSizesToIt) {
  Parent parent;
  // The parent owns the buttons made with new and deletes them when it goes out of scope.
  auto* button = new CImageButton;
  MakeButton(button, QStringLiteral("Play"), WS_VISIBLE, 7, 9, &parent, 1234, 2.0f,
             jv::ResourceModule());
  EXPECT_EQ(button->parentWidget(), &parent);
  EXPECT_EQ(button->GetDlgCtrlID(), 1234);
  EXPECT_EQ(button->text(), QStringLiteral("Play"));
  // The 40 × 28 face at scale 2 gives 80 × 56.
  EXPECT_EQ(button->geometry(), QRect(7, 9, 80, 56));
  // isHidden is asked because the parent isn't shown, and isVisible would be false for its
  // children whatever their style.
  EXPECT_FALSE(button->isHidden());
  EXPECT_TRUE(button->isEnabled());

  EXPECT_EQ(draw(*button, 0), expectedFace(1234, false, 2));  // 2 × 2 pixels each

  auto* hidden = new CImageButton;
  MakeButton(hidden, QStringLiteral("Off"), WS_DISABLED, 0, 0, &parent, 1235, 1.0f,
             jv::ResourceModule());
  EXPECT_TRUE(hidden->isHidden());
  EXPECT_FALSE(hidden->isEnabled());
  EXPECT_EQ(hidden->size(), QSize(40, 28));
}

TEST_F(ImageButtonTest, UnmaskedFaceAsksTheParentForThePaletteAndCoversItsRectangle) {
  Parent parent;
  // Declared after its parent, the button is destroyed first and takes itself off the parent's
  // child list. In the other order the parent would delete an object on the stack.
  CImageButton button(&parent);
  button.SetMask(false);
  ASSERT_TRUE(button.LoadBitmaps(1234, 0, 0, 0, jv::ResourceModule()));
  button.SizeToContent();
  QImage item = itemBackground(button.size());
  jv::RasterDC dc(&item);
  button.DrawItem(dc, button.rect(), 0);
  EXPECT_EQ(parent.paletteRequests, 1);
  EXPECT_EQ(parent.requestedDc, &dc);
  const CImage up(1234u, jv::ResourceModule());
  // Without a mask the corner pixel is drawn in the colour of the transparent index instead of
  // leaving the checkerboard visible.
  EXPECT_EQ(item.pixel(0, 0), up.Bitmap().color(CImage::kTransparentIndex));  // key colour shows
}

TEST_F(ImageButtonTest, MaskedButtonShowsItsParentThroughItsCorners) {
  Parent parent;
  parent.resize(60, 40);
  CImageButton button(&parent);
  ASSERT_TRUE(button.LoadBitmaps(1234, 0, 0, 0, jv::ResourceModule()));
  button.SizeToContent();
  button.move(10, 6);
  const CImage up(1234u, jv::ResourceModule());
  const QPoint opaque(20, 14);  // the middle of the face
  // These two preconditions guard the choice of sample points: a changed test picture fails here
  // and not in the drawing checks.
  ASSERT_NE(up.Bitmap().pixelIndex(opaque), CImage::kTransparentIndex);
  ASSERT_EQ(up.Bitmap().pixelIndex(0, 0), CImage::kTransparentIndex);

  // grab renders the parent with its child without a window on screen, so this runs through the
  // button's real paint path, unlike draw().
  QImage shot = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(10, 6), qRgb(0, 0, 255));
  EXPECT_EQ(shot.pixel(opaque + QPoint(10, 6)), up.Bitmap().color(up.Bitmap().pixelIndex(opaque)));

  button.setDown(true);  // pressed: the up face dimmed
  shot = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The point is (30, 20) in the parent and (20, 14) in the button. Both sums are even, so it is a
  // black dot whichever of the two the pattern is counted from; an odd button offset would break
  // that.
  const QPoint even = QPoint(20, 14) + QPoint(10, 6);
  EXPECT_EQ(shot.pixel(even), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(10, 6), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace jvtest
