// The desk-view page over desk items in a fresh data root: the sort commands, a drag in the
// large-icon view, and the order written into the items when the page goes.
#include <QApplication>
#include <QTest>
#include <memory>

#include "CAdultListCtrl.h"
#include "CAdultViewPage.h"
#include "DeskItemsFixture.h"

namespace jv::test {
namespace {

using Titles = std::vector<std::string>;

// Five stored items, programs and sites mixed, feed a page whose rows the tests reorder by sort
// command, mouse drag or direct call. Destroying the page carries a changed order into the
// application's list and the item files, so the tests reset page_ before reading the files back.
// Order is thus checked in three places: RowTitles for the open page, ListTitles for the list in
// memory and StoredItemTitles for a fresh read from disk.
class DeskOrderTest : public DeskItemsFixture {
 protected:
  DeskOrderTest() {
    WriteProgramItem("Dessin", 0);
    WriteSiteItem("zoo", 1);
    WriteProgramItem("bateaux", 2);
    WriteSiteItem("Alpha", 3);
    WriteProgramItem("Calcul", 4);
  }
  // The page as the adults' window makes it; shown when `open`.
  void MakePage(bool open, int style = CAdultListCtrl::kLargeIcons) {
    // app_ is built by the base fixture before the constructor above writes the items, so the list
    // has to be read again here.
    app_.ReloadDeskItemList();
    // The new page is built before the assignment destroys the old one. A test that changed a page
    // therefore resets page_ first, so that its order is written before the reload.
    page_ = std::make_unique<CAdultViewPage>(app_);
    page_->SetViewStyle(style);
    page_->resize(520, 400);
    if (open) {
      page_->show();
      ASSERT_TRUE(page_->IsSetUp());
    }
  }
  Titles RowTitles() const {
    Titles titles;
    for (int row = 0; row < page_->Model().Count(); ++row) {
      titles.push_back(page_->Model().Row(row).title.toStdString());
    }
    return titles;
  }
  // Drags row `from` onto the place of row `to` with the mouse.
  void Drag(int from, int to, Qt::MouseButton button = Qt::LeftButton) {
    CAdultListCtrl* list = page_->List();
    // Forces pending layout now, since the rectangles below are only right once the rows have been
    // placed.
    list->doItemsLayout();
    QWidget* viewport = list->viewport();
    const QPoint start = list->visualRect(page_->Model().index(from)).center();
    const QPoint end = list->visualRect(page_->Model().index(to)).center();
    QTest::mousePress(viewport, button, {}, start);
    for (int step = 1; step <= 4; ++step) {
      // Multiplying before dividing makes step 4 land exactly on the end point. A move has no
      // button of its own, so the held one is passed as the button state.
      QMouseEvent move(QEvent::MouseMove, start + (end - start) * step / 4,
                       viewport->mapToGlobal(start + (end - start) * step / 4), Qt::NoButton,
                       button, {});
      QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, button, {}, end);
  }

  // Declared in the derived class, so it is destroyed before app_ and root_, which the closing
  // page still needs.
  std::unique_ptr<CAdultViewPage> page_;
};

TEST_F(DeskOrderTest, ShowsEveryItemInTheDesksOrder) {
  MakePage(true);
  EXPECT_EQ(RowTitles(), (Titles{"Dessin", "zoo", "bateaux", "Alpha", "Calcul"}));
  EXPECT_EQ(page_->Model().Row(1).second.toStdString(), "Raccourci vers zoo");
}

TEST_F(DeskOrderTest, SortCommandsOrderTheRowsAndClosingWritesThem) {
  const struct {
    int order;
    Titles expected;
  } cases[] = {
      {CAdultViewPage::kAlphabetical, {"Alpha", "bateaux", "Calcul", "Dessin", "zoo"}},
      {CAdultViewPage::kProgramsFirst, {"bateaux", "Calcul", "Dessin", "Alpha", "zoo"}},
      {CAdultViewPage::kSitesFirst, {"Alpha", "zoo", "bateaux", "Calcul", "Dessin"}},
  };
  // The files persist between cases, so each sort after the first starts from the order the
  // previous case stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    MakePage(true);
    page_->SetSortOrder(c.order);
    EXPECT_EQ(RowTitles(), c.expected);
    EXPECT_TRUE(page_->IsChanged());
    page_.reset();
    EXPECT_EQ(ListTitles(), c.expected);
    EXPECT_EQ(StoredItemTitles(), c.expected);
    // Every item's file holds its new place.
    CJVShortcutList* items = app_.GetDeskItemList();
    for (int n = 0; n < items->GetCount(); ++n) EXPECT_EQ(items->GetAt(n)->GetOrder(), n);
  }
}

TEST_F(DeskOrderTest, APageNeverOpenedKeepsTheOrder) {
  MakePage(false);
  page_->SetSortOrder(CAdultViewPage::kProgramsFirst);
  EXPECT_EQ(page_->Model().Count(), 0);
  EXPECT_FALSE(page_->IsChanged());
  page_.reset();
  EXPECT_EQ(StoredItemTitles(), (Titles{"Dessin", "zoo", "bateaux", "Alpha", "Calcul"}));
}

// Dragging row 0 to 3 moves rows 1 to 3 up by one; dragging row 4 to 0 moves the other four down,
// with the right button as well.
TEST_F(DeskOrderTest, ADragInLargeIconsMovesTheItemAndTheOnesBetween) {
  MakePage(true);
  Drag(0, 3);
  EXPECT_EQ(RowTitles(), (Titles{"zoo", "bateaux", "Alpha", "Dessin", "Calcul"}));
  EXPECT_TRUE(page_->IsChanged());
  Drag(4, 0, Qt::RightButton);
  EXPECT_EQ(RowTitles(), (Titles{"Calcul", "zoo", "bateaux", "Alpha", "Dessin"}));
  page_.reset();
  EXPECT_EQ(StoredItemTitles(), (Titles{"Calcul", "zoo", "bateaux", "Alpha", "Dessin"}));
}

TEST_F(DeskOrderTest, ADragInTheOtherViewsMovesNothing) {
  for (int style : {CAdultListCtrl::kSmallIcons, CAdultListCtrl::kList}) {
    SCOPED_TRACE(style);
    MakePage(true, style);
    Drag(0, 3);
    EXPECT_EQ(RowTitles(), (Titles{"Dessin", "zoo", "bateaux", "Alpha", "Calcul"}));
    EXPECT_FALSE(page_->IsChanged());
  }
}

TEST_F(DeskOrderTest, TheListViewIsReadColumnByColumn) {
  for (int n = 0; n < 30; ++n) WriteProgramItem("Jeu " + std::to_string(100 + n), 5 + n);
  MakePage(true, CAdultListCtrl::kList);
  page_->resize(520, 160);  // several columns
  page_->List()->doItemsLayout();
  const Titles shown = RowTitles();
  // No row has moved, so the page is marked by hand for closing to write the order it shows.
  page_->MarkChanged();
  page_.reset();
  EXPECT_EQ(StoredItemTitles(), shown);
}

TEST_F(DeskOrderTest, SetItemOrderRefusesWhatItCannotPlace) {
  MakePage(true);
  EXPECT_FALSE(page_->SetItemOrder(0, 5));              // no such place
  EXPECT_FALSE(page_->SetItemOrder(9, 0));              // no such row
  // Rows are matched to items by title, so a renamed row finds none. The item itself stays
  // "Dessin", as the last check shows.
  page_->Model().SetTitle(0, QStringLiteral("Autre"));  // shows no item
  EXPECT_FALSE(page_->SetItemOrder(0, 0));
  EXPECT_TRUE(page_->SetItemOrder(4, 0));
  // The list in memory follows at once, while the page is still open.
  EXPECT_EQ(ListTitles(), (Titles{"Calcul", "Dessin", "zoo", "bateaux", "Alpha"}));
}

TEST_F(DeskOrderTest, ItemsAddedAndRemovedOnOtherPagesFollow) {
  MakePage(true);
  CJVShortcutList* items = app_.GetDeskItemList();
  page_->RemoveDeskItem(*items->GetAt(1));
  EXPECT_EQ(RowTitles(), (Titles{"Dessin", "bateaux", "Alpha", "Calcul"}));
  EXPECT_TRUE(page_->IsChanged());
  // The old title is kept before renaming because it identifies the row to update.
  const QString former = QString::fromStdString(items->GetAt(0)->GetTitle());
  items->GetAt(0)->SetTitle("Peinture", true);
  page_->UpdateDeskItem(former, *items->GetAt(0));
  // RemoveDeskItem took away only the row: the list still holds zoo at index 1, and adding it back
  // puts it last.
  page_->AddDeskItem(*items->GetAt(1));
  EXPECT_EQ(RowTitles(), (Titles{"Peinture", "bateaux", "Alpha", "Calcul", "zoo"}));
}

}  // namespace
}  // namespace jv::test
