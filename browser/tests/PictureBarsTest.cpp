// The picture bars without a page view: the browser palette, 8-bit pictures read from BMP
// files, block copies and hit tests, the tool bar's buttons under the mouse and the status
// bar's loading meter, with the program's own pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "BrowserPalette.h"
#include "CDIB.h"
#include "CSprite.h"
#include "GraphicsTest.h"
#include "MulDiv.h"
#include "PictureButton.h"
#include "PictureStatusBar.h"
#include "PictureToolBar.h"
#include "Resources.h"

namespace jv {
namespace {

using jvtest::TestBmp;
using Rows = std::vector<std::vector<int>>;

// A picture of `width` × `height` whose pixel (x, y) is `fill(x, y)`.
CDIB picture(int width, int height, const std::function<int(int, int)>& fill) {
  CDIB made;
  // This function returns a value, so the check can't be an ASSERT, which needs a void function. A
  // failed Create is recorded and the loops still run.
  EXPECT_TRUE(made.Create(width, height));
  for (int y = 0; y < height; ++y) {
    // Each pixel goes through PixelAddress, because rows are padded and stored bottom first, so a
    // running pointer would not follow the picture. The cast keeps only the low byte of what fill
    // gives.
    for (int x = 0; x < width; ++x) *made.PixelAddress(x, y) = uint8_t(fill(x, y));
  }
  return made;
}

// The palette indexes of a picture, not its colours, top row first and without the padding bytes,
// so that a whole picture compares with a literal table.
Rows pixels(const CDIB& picture) {
  Rows rows;
  for (int y = 0; y < picture.Height(); ++y) {
    rows.emplace_back();
    for (int x = 0; x < picture.Width(); ++x) rows.back().push_back(*picture.PixelAddress(x, y));
  }
  return rows;
}

// The colour a pixel shows through the picture's own colour table. Two pictures with different
// tables can be compared this way where their indexes can't.
Rgb colorAt(const CDIB& picture, int x, int y) {
  return toRgb(picture.Info().colors[*picture.PixelAddress(x, y)]);
}

class PictureFiles : public testing::Test {
 protected:
  QString write(const std::vector<uint8_t>& bytes) {
    // The counter goes up before it is used, so the files are 1.bmp, 2.bmp and so on. No call
    // overwrites an earlier file, and the temporary directory removes them all with the fixture.
    const QString path = dir_.filePath(QString::number(++files_) + QStringLiteral(".bmp"));
    jvtest::writeFile(path, bytes);
    return path;
  }

  QTemporaryDir dir_;
  int files_ = 0;
};

// The expected indexes fit a cube in steps of 51, blue running fastest, which leaves out the
// colours made only of 0 and 255. For example (51, 51, 51) is cube position 36 + 6 + 1 = 43;
// counted from 9 that gives 52, less blue, green and cyan left out before it, so 49. The greys
// fill 218 to 241, and further system colours follow them.
TEST(BrowserPalette, SystemColoursCubeAndGreysInOrder) {
  std::span<const Rgb> palette = browserPalette();
  // The size is asserted first because the loop below indexes the span up to 251, and a span does
  // not check its bounds.
  ASSERT_EQ(palette.size(), 252u);
  struct Case {
    int index;
    Rgb color;
  };
  const Case cases[] = {
      {0, makeRgb(0, 0, 0)},         {9, makeRgb(166, 202, 204)}, {10, makeRgb(0, 0, 51)},
      {14, makeRgb(0, 51, 0)},       {49, makeRgb(51, 51, 51)},   {189, makeRgb(255, 0, 204)},
      {217, makeRgb(255, 255, 204)}, {218, makeRgb(4, 4, 4)},     {241, makeRgb(248, 248, 248)},
      {242, makeRgb(255, 251, 240)}, {249, makeRgb(255, 0, 255)}, {251, makeRgb(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(palette[size_t(c.index)], c.color) << c.index;
}

TEST_F(PictureFiles, ColoursComeToTheirNearestPaletteEntries) {
  TestBmp layout;
  layout.width = 4, layout.height = 1;
  layout.colors = {{250, 2, 250, 0},    // nearly magenta: the system colour 249
                   {130, 130, 130, 0},  // grey 128 (244) before grey 134
                   {1, 1, 1, 0},        // black (0) before grey 4
                   {52, 101, 0, 0}};    // red 0, green 101, blue 52: the cube's (0, 102, 51)
  layout.colorsUsed = 4;
  layout.rows = {{0, 1, 2, 3}};
  CDIB dib;
  ASSERT_TRUE(dib.Load(write(jvtest::bmpFile(layout))));
  // Mapping changes both halves of the picture: the pixels become palette indexes and the colour
  // table becomes the palette. The checks below look at each half. The palette ends at 251, so
  // entry 255 tests the filling behind it.
  dib.MapColorsToPalette(browserPalette());
  EXPECT_EQ(pixels(dib), (Rows{{249, 244, 0, 21}}));
  EXPECT_EQ(toRgb(dib.Info().colors[21]), makeRgb(0, 102, 51));
  EXPECT_EQ(toRgb(dib.Info().colors[255]), makeRgb(0, 0, 0)) << "past the palette's end";
}

// Every form reads as an 8-bit picture of the same pixels: 3 × 2, top row red, green, blue,
// bottom row white, black, red.
TEST_F(PictureFiles, BmpFormsReadAsEightBitPictures) {
  // An RgbQuad holds blue, green, red and a reserved byte in that order, so the first entry is red
  // and the third is blue.
  const std::vector<RgbQuad> colors = {
      {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
  auto indexed = [&](int header, int bitCount, uint32_t used, bool topDown) {
    TestBmp layout;
    layout.headerSize = header, layout.bitCount = bitCount, layout.topDown = topDown;
    layout.width = 3, layout.height = 2;
    layout.colors = colors;
    // A used count of 0 stands for the full table, 2 to the power of the bit count: 256 entries
    // for 8 bits, 16 for 4 bits. Entries beyond the five colours are filled with zeros, and no
    // pixel refers to them.
    layout.colors.resize(used ? used : size_t(1) << bitCount);
    layout.colorsUsed = used;
    layout.rows = {{0, 1, 2}, {3, 4, 0}};
    return layout;
  };
  TestBmp deep;
  deep.bitCount = 24, deep.width = 3, deep.height = 2;
  // Without a colour table the pixels are the colours themselves, written as 0xRRGGBB.
  deep.rows = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFF0000}};
  struct Case {
    const char* form;
    TestBmp layout;
  };
  const Case cases[] = {
      {"8 bits, 256 colours", indexed(40, 8, 0, false)},
      {"8 bits, 5 colours used", indexed(40, 8, 5, false)},
      {"8 bits, top row first", indexed(40, 8, 5, true)},
      {"4 bits, 5 colours used", indexed(40, 4, 5, false)},
      {"core header, 8 bits", indexed(12, 8, 0, false)},
      {"core header, 4 bits", indexed(12, 4, 0, false)},
      {"24 bits", deep},
  };
  const Rgb red = makeRgb(255, 0, 0), green = makeRgb(0, 255, 0), blue = makeRgb(0, 0, 255),
            white = makeRgb(255, 255, 255), black = makeRgb(0, 0, 0);
  for (const Case& c : cases) {
    CDIB dib;
    ASSERT_TRUE(dib.Load(write(jvtest::bmpFile(c.layout)))) << c.form;
    ASSERT_EQ(dib.Width(), 3) << c.form;
    ASSERT_EQ(dib.Height(), 2) << c.form;
    // Colours are compared rather than indexes, since a 24-bit file brings no indexes and the
    // reader is free to number its colours as it likes.
    std::vector<Rgb> seen;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) seen.push_back(colorAt(dib, x, y));
    }
    EXPECT_EQ(seen, (std::vector<Rgb>{red, green, blue, white, black, red})) << c.form;
  }
}

TEST_F(PictureFiles, ShortOrDamagedFilesLeaveThePictureAlone) {
  TestBmp layout;
  layout.width = 5, layout.height = 3;
  layout.colors.assign(256, {9, 9, 9, 0});
  layout.rows = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
  const std::vector<uint8_t> whole = jvtest::bmpFile(layout);
  TestBmp core = layout;
  // The core header is 12 bytes and its colour entries take 3 bytes instead of 4. The cut at 3 *
  // 255 below therefore leaves the table exactly one entry short.
  core.headerSize = 12;
  const std::vector<uint8_t> wholeCore = jvtest::bmpFile(core);
  // The bytes are taken by value, so each cut starts from the whole file and leaves it intact for
  // the final load.
  auto cut = [](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
  };
  std::vector<uint8_t> notBm = whole;
  notBm[0] = 'X';
  std::vector<uint8_t> bitsPastEnd = whole;
  // Bytes 10 to 13 of a BMP file hold the offset of the pixel bits, low byte first. Setting the
  // lower two gives 0xFFF0 = 65520, far beyond this file of little more than a thousand bytes.
  bitsPastEnd[10] = 0xF0, bitsPastEnd[11] = 0xFF;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"file header only", cut(whole, 14)},
      {"short info header", cut(whole, 14 + 39)},
      {"short colour table", cut(whole, 14 + 40 + 1023)},
      {"one byte of bits short", cut(whole, whole.size() - 1)},
      {"core header, short table", cut(wholeCore, 14 + 12 + 3 * 255)},
      {"core header, bits short", cut(wholeCore, wholeCore.size() - 1)},
      {"not BM", notBm},
      {"bits offset past the end", bitsPastEnd},
  };
  // One picture holding 40 to 43 goes through every failing load. A load that changed it before
  // noticing the damage would show in the comparison after it.
  CDIB dib = picture(2, 2, [](int x, int y) { return 40 + x + 2 * y; });
  const Rows before = pixels(dib);
  for (const Case& c : cases) {
    EXPECT_FALSE(dib.Load(write(c.bytes))) << c.what;
    EXPECT_EQ(pixels(dib), before) << c.what;
  }
  EXPECT_FALSE(dib.Load(dir_.filePath(QStringLiteral("missing.bmp"))));
  // The undamaged bytes must load, which shows that the failures above came from the damage and
  // not from the layout itself.
  ASSERT_TRUE(dib.Load(write(whole)));
  EXPECT_EQ(pixels(dib), (Rows{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}));
}

TEST(CDIB, PixelAddressOnlyInsideThePicture) {
  CDIB dib = picture(3, 2, [](int x, int y) { return 10 * y + x; });
  EXPECT_EQ(*dib.PixelAddress(2, 1), 12);
  // Three pixels are padded to a row of four bytes, and the lower row comes first in memory, so
  // going down one row moves the address back by 4.
  EXPECT_EQ(dib.PixelAddress(0, 1) - dib.PixelAddress(0, 0), -4) << "rows padded, bottom first";
  for (QPoint outside : {QPoint(-1, 0), QPoint(3, 0), QPoint(0, 2), QPoint(0, -1)})
    EXPECT_EQ(dib.PixelAddress(outside.x(), outside.y()), nullptr) << outside.x() << outside.y();
  EXPECT_FALSE(CDIB().Create(0, 5));
  EXPECT_FALSE(CDIB().Create(20000, 5));
}

// A 3 × 3 source of 1 to 9 copied onto a 5 × 4 target of 0s.
TEST(CDIB, CopyBitsCutsToBothPicturesAndSkipsTheKey) {
  const CDIB source = picture(3, 3, [](int x, int y) { return 1 + x + 3 * y; });
  struct Case {
    const char* what;
    // The key is the source value that is not copied; -1 copies every value.
    int x, y, width, height, sourceX, sourceY, key;
    Rows expected;
  };
  // Cutting at the target's top or left must move the source start by the same amount: at (-1, -2)
  // the source pixel (1, 2), an 8, lands on (0, 0). Cutting at the source moves the target
  // instead: from (-1, -1) to (2, 2), the source's first pixel lands on (3, 3). The key 0x102
  // skips the 2s, as only its low byte counts.
  const Case cases[] = {
      {"whole",
       1,
       1,
       3,
       3,
       0,
       0,
       -1,
       {{0, 0, 0, 0, 0}, {0, 1, 2, 3, 0}, {0, 4, 5, 6, 0}, {0, 7, 8, 9, 0}}},
      {"part",
       0,
       0,
       2,
       1,
       1,
       2,
       -1,
       {{8, 9, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"key skipped",
       0,
       0,
       3,
       2,
       0,
       0,
       5,
       {{1, 2, 3, 0, 0}, {4, 0, 6, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"key's low byte",
       0,
       0,
       3,
       1,
       0,
       0,
       0x102,
       {{1, 0, 3, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"past the target's corner",
       3,
       2,
       3,
       3,
       0,
       0,
       -1,
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 2}, {0, 0, 0, 4, 5}}},
      {"before the target's corner",
       -1,
       -2,
       3,
       3,
       0,
       0,
       -1,
       {{8, 9, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"past the source",
       0,
       0,
       5,
       5,
       1,
       1,
       -1,
       {{5, 6, 0, 0, 0}, {8, 9, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"before the source",
       2,
       2,
       2,
       2,
       -1,
       -1,
       -1,
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}}},
      {"nothing left",
       5,
       0,
       3,
       3,
       0,
       0,
       -1,
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh target of 0s. The source holds no 0, so a 0 in the result is a pixel
    // the copy did not touch.
    CDIB target = picture(5, 4, [](int, int) { return 0; });
    source.CopyBits(target, c.x, c.y, c.width, c.height, c.sourceX, c.sourceY, c.key);
    EXPECT_EQ(pixels(target), c.expected) << c.what;
  }
}

// A 4 × 3 sprite at (10, 20): colour 3 on its left column below the corner and on its bottom
// row, elsewhere the top-left colour 7, which is transparent.
TEST(CSprite, HitsOnlyItsOwnPixelsThatAreNotTransparent) {
  CSprite sprite;
  // The cast assigns only the CDIB part of the sprite, its picture. The transparent colour is
  // taken by the mapping that follows, so the picture must be in place first.
  static_cast<CDIB&>(sprite) =
      picture(4, 3, [](int x, int y) { return (x == 0 && y > 0) || y == 2 ? 3 : 7; });
  sprite.MapColorsToPalette(browserPalette());  // takes the transparent colour
  sprite.SetPosition(10, 20);
  EXPECT_EQ(sprite.GetRect(), QRect(10, 20, 4, 3));
  struct Case {
    QPoint at;
    bool hit;
  };
  // The sprite covers x 10 to 13 and y 20 to 22. The last three points lie one pixel outside its
  // left, right and bottom edges; the others test its own pixels.
  const Case cases[] = {{{10, 20}, false}, {{10, 21}, true}, {{11, 20}, false}, {{13, 21}, false},
                        {{13, 22}, true},  {{9, 21}, false}, {{14, 22}, false}, {{10, 23}, false}};
  for (const Case& c : cases) EXPECT_EQ(sprite.HitTest(c.at), c.hit) << c.at.x() << "," << c.at.y();

  CDIB target = picture(16, 24, [](int, int) { return 1; });
  sprite.Render(target, QRect(0, 0, 12, 24));  // the clip cuts off the last two columns
  EXPECT_EQ(*target.PixelAddress(10, 20), 1) << "transparent";
  // Mapping may have renumbered the colours, so the expected value is read from the sprite instead
  // of being written as 3.
  EXPECT_EQ(*target.PixelAddress(10, 21), *sprite.PixelAddress(0, 1));
  EXPECT_EQ(*target.PixelAddress(11, 22), *sprite.PixelAddress(1, 2));
  // This is the sprite's pixel (2, 2), which is not transparent, so only the clip, ending at x =
  // 11, keeps it from being drawn.
  EXPECT_EQ(*target.PixelAddress(12, 22), 1) << "outside the clip";
}

// The program's pictures, as the browser's frame lays them out.
class Bars : public testing::Test {
 protected:
  void SetUp() override { Resources::setChain({QStringLiteral("jbrowser")}); }
  // The chain is set through a static call and outlives the fixture, so it is emptied again for
  // the tests that follow.
  void TearDown() override { Resources::setChain({}); }

  // Back (disabled first), forward, stop, the clock (drawn) and the sun (no pressed picture).
  void fillToolBar() {
    bar_.SetLayout(6, 9, 3);
    // A failed ASSERT here leaves only this function; the calling test goes on with a bar that has
    // no buttons.
    ASSERT_TRUE(bar_.SetBackground(150));
    // A picture number of 0 means the button has none for that state. The bar takes ownership of
    // the button and hands back a reference, through which the clock gets its drawing.
    auto add = [&](int command, int normal, int pressed = 0, int disabled = 0) -> PictureButton& {
      auto button = std::make_unique<PictureButton>(command);
      button->SetPictures(normal, pressed, disabled);
      return bar_.AddButton(std::move(button));
    };
    add(30, 133, 132, 145);
    add(31, 144, 136, 137);
    add(32, 143, 142);
    add(37, 148).SetDrawing([](QPainter&, const PictureButton&) {});
    add(39, 164);
    bar_.resize(bar_.sizeHint());
    bar_.RenderAll();
  }

  PictureToolBar bar_;
};

TEST_F(Bars, ButtonsLineUpAfterOneAnother) {
  fillToolBar();
  const PictureButton* back = bar_.Button(30);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Rect().topLeft(), QPoint(6, 9));
  EXPECT_EQ(bar_.Button(31)->Rect().left(), 6 + back->Rect().width() + 3);
  // QRect::right() is the last column inside the rectangle, so 1 is added to reach the edge before
  // the gap of 3.
  EXPECT_EQ(bar_.Button(32)->Rect().left(), bar_.Button(31)->Rect().right() + 1 + 3);
  EXPECT_EQ(bar_.Button(99), nullptr);
  EXPECT_EQ(bar_.sizeHint().height(), bar_.Background().Height());
}

// A press, moves and a release, at points given inside the back button (x from its left
// edge, y from its top), and what the bar made of them.
TEST_F(Bars, PressLeaveAndReleaseOnTheButtons) {
  fillToolBar();
  const QRect back = bar_.Button(30)->Rect();
  const QPoint middleLeft(0, back.height() / 2), corner(0, 0), outside(back.width() + 40, -5);
  struct Case {
    const char* what;
    int button;
    QPoint press;
    std::vector<QPoint> moves;
    QPoint release;
    std::vector<int> pressedAfterMoves;  // the button's state after each move
    bool command;
  };
  const Case cases[] = {
      {"first column", 30, middleLeft, {}, middleLeft, {}, true},
      {"transparent corner", 30, corner, {}, corner, {}, false},
      {"leave and release outside", 30, middleLeft, {outside}, outside, {0}, false},
      {"leave and come back", 30, middleLeft, {outside, middleLeft}, middleLeft, {0, 1}, true},
      {"stop, its middle",
       32,
       QPoint(back.width() / 2, back.height() / 2),
       {},
       QPoint(back.width() / 2, back.height() / 2),
       {},
       true},
      {"the clock is drawn, not pressed", 37, QPoint(30, 20), {}, QPoint(30, 20), {}, false},
      {"the sun has no pressed picture", 39, QPoint(48, 29), {}, QPoint(48, 29), {}, false},
  };
  for (const Case& c : cases) {
    PictureButton* button = bar_.Button(c.button);
    // All cases share one bar, so the button is put back to normal first. A case that failed
    // halfway can't then spoil the next one on the same button.
    button->SetState(PictureButton::kNormal);
    const QPoint origin = button->Rect().topLeft();
    QSignalSpy commands(&bar_, &PictureToolBar::command);
    QTest::mousePress(&bar_, Qt::LeftButton, {}, origin + c.press);
    const bool pressable = c.button != 37 && c.button != 39 && c.press != corner;
    EXPECT_EQ(button->State(), pressable ? PictureButton::kPressed : PictureButton::kNormal)
        << c.what;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      // A move is caused by no button, yet the left one is still held down. The event is built by
      // hand to say both, and sendEvent delivers it at once, so the state can be read right after.
      QMouseEvent move(QEvent::MouseMove, QPointF(origin + c.moves[i]),
                       bar_.mapToGlobal(QPointF(origin + c.moves[i])), Qt::NoButton, Qt::LeftButton,
                       {});
      QCoreApplication::sendEvent(&bar_, &move);
      EXPECT_EQ(button->State(), c.pressedAfterMoves[i]) << c.what << ", move " << i;
    }
    QTest::mouseRelease(&bar_, Qt::LeftButton, {}, origin + c.release);
    EXPECT_EQ(button->State(), PictureButton::kNormal) << c.what;
    EXPECT_EQ(commands.size(), c.command ? 1 : 0) << c.what;
    // The count is checked again because a failed EXPECT does not stop the test, and indexing an
    // empty spy would be out of range.
    if (c.command && commands.size() == 1) {
      EXPECT_EQ(commands[0][0].toInt(), c.button) << c.what;
    }
  }
}

TEST_F(Bars, ADisabledButtonShowsItsPictureAndCannotBePressed) {
  fillToolBar();
  const PictureButton& back = *bar_.Button(30);
  const QPoint middle = back.Rect().center();
  // The address is asked for anew at each call, and the callers keep the pixel's value rather than
  // the pointer, so a later redraw can't change what they compare with.
  auto shown = [&] { return bar_.OffScreen().PixelAddress(middle.x(), middle.y()); };
  const int normal = *shown();
  bar_.SetButtonState(30, PictureButton::kDisabled);
  const int disabled = *shown();
  EXPECT_NE(disabled, normal) << "the grey picture replaces the green one";

  QSignalSpy commands(&bar_, &PictureToolBar::command);
  QTest::mouseClick(&bar_, Qt::LeftButton, {}, middle);
  EXPECT_EQ(back.State(), PictureButton::kDisabled);
  EXPECT_EQ(commands.size(), 0);
  EXPECT_EQ(*shown(), disabled);

  bar_.SetButtonState(30, PictureButton::kNormal);
  EXPECT_EQ(*shown(), normal);
  QTest::mouseClick(&bar_, Qt::LeftButton, {}, middle);
  EXPECT_EQ(commands.size(), 1);
}

TEST_F(Bars, TheMeterShowsItsShareOfTheSegments) {
  PictureStatusBar status;
  ASSERT_EQ(status.MaxSegments(), 31) << "(265 - 6 - 6) / 8";
  status.resize(400, status.height());
  // A copy taken before any progress is set. It is the reference for every later comparison, so it
  // must come ahead of the first SetProgress.
  const CDIB background = status.OffScreen();
  const int y = 5 + 7;  // through the middle of the pieces
  auto segmentShown = [&](int i) {
    // The middle of segment i: the meter starts at 5, its left end takes 6 and each segment 8, so
    // segment 0 is sampled at x = 15 and segment 1 at 23.
    const int x = 5 + 6 + i * 8 + 4;
    return *status.OffScreen().PixelAddress(x, y) != *background.PixelAddress(x, y);
  };
  struct Case {
    int progress, maximum;
    int segments;  // -1: cleared
  };
  // The order matters, as one bar runs through all cases: 10 after 150 makes the meter shrink, and
  // 0 after -1 brings it back with no segments but both ends. Progress beyond the maximum stops at
  // 31 segments, while a negative progress or a maximum of 0 or less clears the meter.
  const Case cases[] = {{50, 100, MulDiv(50, 31, 100)},
                        {150, 100, 31},
                        {10, 100, MulDiv(10, 31, 100)},
                        {-1, 100, -1},
                        {0, 100, 0},
                        {100, 100, 31},
                        {0, 0, -1},
                        {3, -5, -1}};
  for (const Case& c : cases) {
    status.SetProgress(c.progress, c.maximum);
    SCOPED_TRACE(testing::Message() << c.progress << "/" << c.maximum);
    EXPECT_EQ(status.Cleared(), c.segments < 0);
    EXPECT_EQ(status.Segments(), std::max(c.segments, 0));
    if (c.segments < 0) {
      EXPECT_EQ(pixels(status.OffScreen()), pixels(background)) << "nothing of the meter left";
      continue;
    }
    for (int i = 0; i < 31; ++i) {
      // The right end follows directly after the last segment shown, so this place is neither
      // segment nor background. With all 31 shown, no place is skipped.
      if (i == c.segments) continue;  // the right end's place
      EXPECT_EQ(segmentShown(i), i < c.segments) << "segment " << i;
    }
    const int end = 5 + 6 + c.segments * 8;
    EXPECT_NE(*status.OffScreen().PixelAddress(end + 3, y), *background.PixelAddress(end + 3, y))
        << "the right end after the segments";
    // The right end is 6 wide, so 8 pixels on is already past it. With 31 segments that is 259 + 8
    // = 267, still inside the bar's 400. A longer meter left from an earlier case would show here.
    EXPECT_EQ(*status.OffScreen().PixelAddress(end + 8, y), *background.PixelAddress(end + 8, y));
  }
}

}  // namespace
}  // namespace jv
