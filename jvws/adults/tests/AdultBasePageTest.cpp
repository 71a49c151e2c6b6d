// The base of the adults' pages with a page that records what its list hands it: the
// selection, a double click and keys (Enter never presses the window's default button), the
// rows' lookups, and the pictures as the rows show them.
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "CAdultBasePage.h"
#include "CAdultListCtrl.h"
#include "CImage.h"
#include "DeskItemsFixture.h"

namespace jv::test {
namespace {

// Overrides the page's hooks to note each call in a public vector or counter, which the tests
// compare with what they did to the list.
class RecordingPage final : public CAdultBasePage {
 public:
  explicit RecordingPage(CJoyvaleApp& app)
      : CAdultBasePage(app, 0, false, QSize(48, 48), QSize(16, 16)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List());
  }

  void UpdateButtons(const std::optional<QString>& first) override { selected.push_back(first); }
  void EditSelected() override { ++edits; }
  void OnListKey(int key) override { keys.push_back(key); }
  void FillList() override {
    ClearList();
    // The titles are unsorted and hold one pair that differs in case alone. Only "Anne", with a
    // capital, gets the second text, so row 3 can be told from row 1.
    for (const char* title : {"Chloé", "anne", "Bruno", "Anne"}) {
      AddItem(CImage(), QString::fromUtf8(title), title[0] == 'A' ? "second" : "", title);
    }
  }
  bool SetItemOrder(int, int) override { return false; }

  std::vector<std::optional<QString>> selected;
  int edits = 0;
  std::vector<int> keys;

 protected:
  void OnInitPage() override { FillList(); }
};

class AdultBasePageTest : public DeskItemsFixture {
 protected:
  // The page has no parent until the dialog's layout takes it; from then on the dialog owns it and
  // deletes it. `dialog_` is declared before the button, whose initializer needs it as parent.
  AdultBasePageTest() : page_(new RecordingPage(app_)) {
    auto* layout = new QVBoxLayout(&dialog_);
    layout->addWidget(page_);
    layout->addWidget(defaultButton_);
    defaultButton_->setDefault(true);
    dialog_.resize(400, 300);
  }

  QDialog dialog_;
  RecordingPage* page_;
  QPushButton* defaultButton_ = new QPushButton(QStringLiteral("OK"), &dialog_);
};

// Before the first show the page is empty and a resort does nothing, not even mark it changed.
// After it, the same call sorts the four rows and sets the mark.
TEST_F(AdultBasePageTest, ThePageIsSetUpWhenFirstShown) {
  EXPECT_FALSE(page_->IsSetUp());
  page_->ResortList();
  EXPECT_FALSE(page_->IsChanged());
  EXPECT_EQ(page_->Model().Count(), 0);
  dialog_.show();
  EXPECT_TRUE(page_->IsSetUp());
  EXPECT_EQ(page_->Model().Count(), 4);
  page_->ResortList();
  EXPECT_TRUE(page_->IsChanged());
  QStringList titles;
  for (int row = 0; row < page_->Model().Count(); ++row) titles << page_->Model().Row(row).title;
  // "anne" and "Anne" are equal when case is ignored, and they come out in the order in which they
  // were filled.
  EXPECT_EQ(titles, (QStringList{"anne", "Anne", "Bruno", "Chloé"}));
}

TEST_F(AdultBasePageTest, TheListHandsItsEventsToThePage) {
  dialog_.show();
  QSignalSpy pressed(defaultButton_, &QPushButton::clicked);
  CAdultListCtrl* list = page_->List();
  list->setFocus();
  // Item views lay out their rows late, so the layout is forced before asking where the rows are;
  // otherwise the clicks could miss them.
  list->doItemsLayout();
  const QRect second = list->visualRect(page_->Model().index(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  // back() on an empty vector is undefined, so the test stops here if the click told the page
  // nothing.
  ASSERT_FALSE(page_->selected.empty());
  EXPECT_EQ(page_->selected.back(), QStringLiteral("anne"));
  // With two rows selected, the first one in the list is named.
  const QRect first = list->visualRect(page_->Model().index(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
  // Row 0 was clicked last but is named because it stands first: "Chloé", not the order of the
  // clicks, decides.
  EXPECT_EQ(page_->selected.back(), QStringLiteral("Chloé"));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(page_->edits, 1);

  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Enter);
  QTest::keyClick(list, Qt::Key_Delete);
  // The keypad's Enter arrives as Key_Return, so a page has one key to handle. The spy below
  // proves that neither key went on to the dialog's default button.
  EXPECT_EQ(page_->keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Delete}));
  EXPECT_EQ(pressed.count(), 0);
  EXPECT_TRUE(dialog_.isVisible());

  page_->ClearSelection();
  // An empty selection is told as no value, which differs from a selected row with an empty title.
  EXPECT_EQ(page_->selected.back(), std::nullopt);
}

TEST_F(AdultBasePageTest, RowsAreFoundByTitleInAnyCaseAndTheirSecondTextExactly) {
  dialog_.show();
  // Row 1 matches this title too when case is ignored, but its second text is empty, so the search
  // goes on to row 3.
  EXPECT_EQ(page_->FindRow(QStringLiteral("ANNE"), QStringLiteral("second")), 3);
  EXPECT_EQ(page_->FindRow(QStringLiteral("anne"), QString()), 1);
  // The capital in "Second" is enough to miss: case is ignored in the title alone.
  EXPECT_EQ(page_->FindRow(QStringLiteral("Anne"), QStringLiteral("Second")), -1);
  page_->DeleteItem(3);
  EXPECT_EQ(page_->FindRow(QStringLiteral("Anne"), QStringLiteral("second")), -1);
  page_->ClearList();
  EXPECT_EQ(page_->Model().Count(), 0);
}

TEST_F(AdultBasePageTest, PicturesShowTheListsBackground) {
  // Index 10 is see-through; RGB(255, 248, 248) takes the list's background colour.
  QImage bitmap(2, 1, QImage::Format_Indexed8);
  QList<QRgb> colours(256, qRgb(0, 0, 0));
  // The colour given to index 10 does not matter, since it is the index that makes the pixel
  // see-through. The table is set before the pixels because setPixel refuses an index outside it.
  colours[10] = qRgb(1, 2, 3);
  colours[20] = qRgb(255, 248, 248);
  bitmap.setColorTable(colours);
  bitmap.setPixel(0, 0, 10);
  bitmap.setPixel(1, 0, 20);
  const CImage picture(bitmap);
  QPalette palette = page_->List()->palette();
  palette.setColor(QPalette::Base, QColor(10, 200, 30));
  page_->List()->setPalette(palette);
  // Asked for at its own size of 2 by 1, so no scaling blends the two pixels and their colours can
  // be compared exactly.
  const QImage shown = page_->RowPixmap(picture, QSize(2, 1)).toImage();
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
  EXPECT_EQ(QColor(shown.pixel(1, 0)), QColor(10, 200, 30));
  // The pixmap has the size asked for even when the picture is far smaller, which keeps the rows
  // alike.
  EXPECT_EQ(page_->RowPixmap(picture, QSize(48, 48)).size(), QSize(48, 48));
}

}  // namespace
}  // namespace jv::test
