// A screenshot of picture buttons over a dimmed picture, compared with a reference image.
// JV_UPDATE_GOLDEN=1 writes the reference instead (review it before committing it).
#include <QPaintEvent>
#include <QWidget>

#include "CImage.h"
#include "CImageButton.h"
#include "COffScreenPaintDC.h"
#include "DBdc.h"
#include "GraphicsTest.h"

namespace jvtest {
namespace {

// A window that paints the scene picture dimmed at scale 2, double-buffered.
class SceneWindow : public QWidget {
 public:
  // 200 x 136 holds a 96 x 64 picture at scale 2 with a margin of 4 on each side: 192 + 8 and 128
  // + 8.
  SceneWindow() : scene_(1400u, jv::ResourceModule()) { resize(200, 136); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    COffScreenPaintDC dc(this, event->rect());
    if (!dc.IsValid()) return;
    dc.FillSolidRect(rect(), jv::RGB(255, 255, 255));
    const QPoint origin(4, 4);
    // Declared after dc and origin, so it is destroyed before both of the objects it was given.
    DBdc target(dc, this, &origin, 2.0f);
    scene_.Paint(target, true);
  }

 private:
  CImage scene_;
};

class ScreenshotTest : public GraphicsTest {};

TEST_F(ScreenshotTest, PictureButtonsOverADimmedPicture) {
  SceneWindow window;
  // The window is the parent and deletes its buttons, hence no delete here.
  auto* button = new CImageButton(&window);
  ASSERT_TRUE(button->LoadBitmaps(1234, 1235, 1236, 1237, jv::ResourceModule()));
  // Only this button is scaled; the other two keep their default scale.
  button->SetScale(2.0f);
  button->SizeToContent();
  button->move(16, 70);
  auto* pressed = new CImageButton(&window);
  // Zeros stand for absent pictures: loading must succeed with the first one alone, and the
  // pressed state is then drawn without a picture of its own.
  ASSERT_TRUE(pressed->LoadBitmaps(1234, 0, 0, 0, jv::ResourceModule()));
  pressed->SizeToContent();
  pressed->move(120, 80);
  pressed->setDown(true);
  auto* disabled = new CImageButton(&window);
  ASSERT_TRUE(disabled->LoadBitmaps(1234, 1235, 1236, 1237, jv::ResourceModule()));
  disabled->SizeToContent();
  disabled->move(120, 30);
  disabled->setEnabled(false);

  // grab() renders the window and its children without showing it. Both images are converted to
  // RGB32 because QImage treats different formats as unequal.
  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString golden = QStringLiteral(JV_SOURCE_DIR "/graphics/tests/golden/picture_buttons.png");
  if (qEnvironmentVariableIntValue("JV_UPDATE_GOLDEN") == 1) {
    ASSERT_TRUE(shot.save(golden));
    // Skipping keeps a run that only wrote the reference from counting as a passed comparison.
    GTEST_SKIP() << "reference image written to " << golden.toStdString();
  }
  const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
  // A reference that cannot be read gives a null image, reported here instead of as a difference.
  ASSERT_FALSE(expected.isNull()) << "no reference image " << golden.toStdString();
  // The comparison is exact, so one differing pixel fails the test.
  if (shot != expected) {
    const QString actual = QStringLiteral(JV_TEST_BIN_DIR "/picture_buttons.actual.png");
    shot.save(actual);
    FAIL() << "the screenshot differs from " << golden.toStdString() << "; it is saved as "
           << actual.toStdString();
  }
}

}  // namespace
}  // namespace jvtest
