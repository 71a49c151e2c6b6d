// Drawing targets and contexts: the display-scale setting, the desk palette request and
// double-buffered window painting.
#include <QPaintEvent>
#include <QWidget>
#include <functional>

#include "CImageButton.h"
#include "COffScreenPaintDC.h"
#include "DBdc.h"
#include "DeskPaletteRequest.h"
#include "GraphicsTest.h"

namespace jvtest {
namespace {

// A window whose painting a test supplies.
class PaintedWindow : public QWidget {
 public:
  // Set this before the window is shown, rendered or grabbed: calling an empty std::function
  // throws.
  std::function<void(PaintedWindow*, const QRect&)> onPaint;

 protected:
  void paintEvent(QPaintEvent* event) override { onPaint(this, event->rect()); }
};

class DrawingContextTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The handler only records who asked, so the tests can count the requests without any palette
    // being set.
    jv::SetDeskPaletteHandler([this](jv::RasterDC& dc) { requests_.push_back(&dc); });
  }
  // A context may be gone by the time a test looks here, so compare or count these pointers but do
  // not follow them.
  std::vector<jv::RasterDC*> requests_;
};

TEST_F(DrawingContextTest, ScaleIsKeptOnlyWhileScaleDisplayIsOn) {
  struct Case {
    const char* setting;  // null: no value
    float given, kept;
  };
  const Case cases[] = {
      {nullptr, 2.0f, 2.0f}, {"1", 2.0f, 2.0f}, {"0", 2.0f, 1.0f},
      {"yes", 3.0f, 1.0f},   {"2", 3.0f, 3.0f}, {nullptr, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    // Null writes nothing: the first case runs before any value is set, while the last still has
    // the "2" of the case before it. There the scale is on, and 0.5 nevertheless becomes 1.
    if (c.setting) setSetting("Paramètres généraux", "ScaleDisplay", c.setting);
    QImage image(4, 4, QImage::Format_RGB32);
    jv::RasterDC dc(&image);
    EXPECT_EQ(DBdc(&dc, nullptr, nullptr, c.given).Scale(), c.kept)
        << (c.setting ? c.setting : "-");
    CImageButton button;
    button.SetScale(c.given);
    EXPECT_EQ(button.GetScale(), c.kept);
  }
}

TEST_F(DrawingContextTest, TargetsTakeTheirRectangleFromTheirContext) {
  QImage image(8, 6, QImage::Format_RGB32);
  jv::RasterDC plain(&image);
  // Moving the origin by (-2, -3) gives the image's top left pixel the logical position (2, 3),
  // which is where the clip box then starts.
  plain.SetViewportOrg(QPoint(-2, -3));
  const DBdc onPlain(&plain, nullptr, nullptr, 1.0f);
  EXPECT_EQ(onPlain.GetRect(), QRect(2, 3, 8, 6));  // the clip box
  EXPECT_EQ(onPlain.Origin(), QPoint(0, 0));

  CImageDC memory(&image);
  const QPoint origin(5, 7);
  const DBdc onMemory(memory, nullptr, &origin, 1.0f);
  EXPECT_EQ(onMemory.Dc(), &memory);
  EXPECT_TRUE(onMemory.GetRect().isEmpty());  // a plain image context paints no rectangle
  EXPECT_EQ(onMemory.SavedOrigin(), origin);
}

TEST_F(DrawingContextTest, MemoryContextsAskForTheDeskPalette) {
  QImage image(4, 4, QImage::Format_Indexed8);
  const CImageDC empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_TRUE(requests_.empty());
  // A context without an image, made either way, must not ask; the request comes with the image.
  CImageDC none(nullptr);
  EXPECT_TRUE(requests_.empty());
  CImageDC dc(&image);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0], &dc);
}

TEST_F(DrawingContextTest, OffScreenPaintingCopiesThePaintRectangle) {
  PaintedWindow window;
  window.resize(30, 20);
  QRect seenClip;
  window.onPaint = [&](PaintedWindow* w, const QRect& rect) {
    // Nothing below copies the drawing to the window explicitly; that is left to the end of dc's
    // scope. target is declared later and so goes first.
    COffScreenPaintDC dc(w, rect);
    EXPECT_TRUE(dc.IsValid());
    EXPECT_EQ(dc.GetWinPaintRect(), rect);
    seenClip = dc.GetClipBox();
    dc.FillSolidRect(QRect(0, 0, 30, 20), jv::RGB(0, 0, 255));
    // Covers x 12 to 14 and y 4 to 6, so (14, 6) is its last red pixel and (15, 6) is blue again.
    dc.FillSolidRect(QRect(12, 4, 3, 3), jv::RGB(255, 0, 0));  // window coordinates
    const QPoint origin(20, 10);
    DBdc target(dc, w, &origin, 1.0f);
    EXPECT_EQ(target.GetRect(), rect);
  };
  QImage shot(30, 20, QImage::Format_RGB32);
  shot.fill(Qt::white);
  // The offset equals the region's corner, so window and shot coordinates agree. Column 9 stays
  // white although the blue fill starts at 0.
  window.render(&shot, QPoint(10, 0), QRegion(10, 0, 20, 20));
  EXPECT_EQ(seenClip, QRect(10, 0, 20, 20));
  EXPECT_EQ(shot.pixel(9, 5), qRgb(255, 255, 255));  // outside the painted part
  EXPECT_EQ(shot.pixel(10, 5), qRgb(0, 0, 255));
  EXPECT_EQ(shot.pixel(12, 4), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(14, 6), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(15, 6), qRgb(0, 0, 255));
  EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(DrawingContextTest, EmptyPaintRectangleMakesNoImageAndCopiesNothing) {
  PaintedWindow window;
  window.resize(10, 10);
  window.onPaint = [](PaintedWindow* w, const QRect&) {
    COffScreenPaintDC dc(w, QRect());
    EXPECT_FALSE(dc.IsValid());
    EXPECT_FALSE(dc.Image());
    // Painting straight to the window still works without an image, and the green must survive the
    // end of dc's scope.
    dc.GetPaintDC().fillRect(0, 0, 10, 10, Qt::green);
  };
  const QImage shot = window.grab().toImage();
  EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 255, 0));
  EXPECT_TRUE(requests_.empty());
}

}  // namespace
}  // namespace jvtest
