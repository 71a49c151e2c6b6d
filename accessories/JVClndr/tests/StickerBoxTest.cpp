// The sticker box: sticker numbers, pages, and what a click on a cell tells the calendar.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <set>

#include "CImageButton.h"
#include "CStickerBox.h"
#include "CalendarTestSupport.h"
#include "MessageEvent.h"

namespace jv::calendar {
namespace {

// A window standing for the calendar: it keeps the sticker messages it gets.
class StickerMessages : public QWidget {
 public:
  struct Message {
    int type;
    int cell;
  };
  std::vector<Message> messages;

 protected:
  // Both sticker messages arrive as private event types with the cell number in wParam. They are
  // kept in order of arrival and consumed here; other events go on to QWidget, so the window still
  // shows and paints.
  bool event(QEvent* event) override {
    for (int type : {WM_SETSTICKER, WM_CLEARSTICKER}) {
      if (event->type() == MessageEvent::privateType(type)) {
        messages.push_back({type, int(static_cast<MessageEvent*>(event)->wParam())});
        return true;
      }
    }
    return QWidget::event(event);
  }
};

class StickerBoxTest : public test::CalendarTest, public ::testing::WithParamInterface<int> {
 protected:
  // The parent's size and the box's place grow with the scale, but the picture handed to Create
  // stays at 189 x 178, so the box has to enlarge itself.
  StickerBoxTest() : box_(new CStickerBox(calendarLibrary_.module(), GetParam())) {
    parent_.resize(600 * GetParam(), 500 * GetParam());
    box_->Create(&parent_, QPoint(11, 150) * GetParam(), QImage(189, 178, QImage::Format_RGB32));
    parent_.show();
  }

  void ClickCell(int cell) {
    QTest::mouseClick(box_, Qt::LeftButton, {}, box_->CellRect(cell).center());
  }

  StickerMessages parent_;
  CStickerBox* box_;
};

TEST_P(StickerBoxTest, ClicksGiveTheCellAndTheEraserClears) {
  const int s = GetParam();
  EXPECT_EQ(box_->size(), QSize(189, 178) * s);
  EXPECT_EQ(box_->StickerSize(), QSize(36, 36) * s);
  EXPECT_EQ(box_->CellRect(1), QRect(QPoint(3, 1) * s, QSize(36, 36) * s));
  EXPECT_FALSE(box_->PreviousButton()->isEnabled());
  EXPECT_TRUE(box_->NextButton()->isEnabled());

  // Sticker k is cell k - 20 * page of page (k - 1) / 20, where the sheet holds it.
  for (int k : {1, 2, 20, 21, 40, 80}) {
    // Subtracting 1 first keeps the last sticker of a page on that page: 40 gives page 39 / 20 = 1
    // and cell 40 - 20 = 20.
    const int page = (k - 1) / kStickersPerPage;
    const int cell = k - kStickersPerPage * page;
    while (box_->Page() < page) QTest::mouseClick(box_->NextButton(), Qt::LeftButton);
    while (box_->Page() > page) QTest::mouseClick(box_->PreviousButton(), Qt::LeftButton);
    ASSERT_EQ(box_->Page(), page);
    // A cell's place within the sticker area, with the scale divided out, is its place on the
    // sheet once 144 pixels, four rows of 36, are added for each page before it.
    const QRect shown = box_->CellRect(cell).translated(-box_->StickerArea().topLeft());
    EXPECT_EQ(StickerRectInSheet(k),
              QRect(shown.topLeft() / s, shown.size() / s).translated(0, 144 * page))
        << k;
    parent_.messages.clear();
    ClickCell(cell);
    ASSERT_EQ(parent_.messages.size(), 1u) << k;
    if (k == kEraserSticker) {
      EXPECT_EQ(parent_.messages[0].type, WM_CLEARSTICKER);
    } else {
      EXPECT_EQ(parent_.messages[0].type, WM_SETSTICKER) << k;
      EXPECT_EQ(StickerNumber(box_->Page(), parent_.messages[0].cell), k);
    }
  }
  // Sticker 80 left the box on page 79 / 20 = 3, the last one. TurnPage is called directly because
  // the disabled button would swallow a click.
  EXPECT_EQ(box_->Page(), 3);
  EXPECT_TRUE(box_->PreviousButton()->isEnabled());
  EXPECT_FALSE(box_->NextButton()->isEnabled());
  box_->TurnPage(+1);
  EXPECT_EQ(box_->Page(), 3);

  // Outside the cells nothing is sent.
  parent_.messages.clear();
  // The first point is not scaled: x = 1 lies left of cell 1, which starts at 3 or 6. The second
  // is below the rows, which end at 1 + 4 * 36 = 145 before scaling.
  QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(1, 1));
  QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(100, 150) * s);
  EXPECT_TRUE(parent_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, StickerBoxTest, ::testing::Values(1, 2));

using StickerPicturesTest = test::CalendarTest;

TEST_F(StickerPicturesTest, EveryStickerIsDrawnAndOthersAreNot) {
  const CStickerBox box(calendarLibrary_.module(), 1);
  std::set<QByteArray> distinct;
  for (int k = 1; k <= kLastSticker; ++k) {
    const QImage sticker = box.StickerPicture(k);
    ASSERT_EQ(sticker.size(), QSize(36, 36)) << k;
    int opaque = 0;
    for (int y = 0; y < 36; ++y) {
      for (int x = 0; x < 36; ++x) opaque += qAlpha(sticker.pixel(x, y)) == 255;
    }
    // Something to see, with room around it.
    EXPECT_GT(opaque, 100) << k;
    EXPECT_LT(opaque, 36 * 36) << k;
    // QByteArray copies the pixels, so the entries outlive each sticker. Two equal pictures would
    // fall together in the set and leave it short of kLastSticker.
    distinct.insert(
        QByteArray(reinterpret_cast<const char*>(sticker.constBits()), int(sticker.sizeInBytes())));
  }
  EXPECT_EQ(distinct.size(), size_t(kLastSticker));
  for (int k : {0, -1, 81}) EXPECT_TRUE(box.StickerPicture(k).isNull()) << k;
}

}  // namespace
}  // namespace jv::calendar
