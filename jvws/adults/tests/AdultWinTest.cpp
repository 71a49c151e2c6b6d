// The adults' window over the fake platform: what making and destroying it changes in the
// system, the view style given to every page, and the Alt keys inside it.
#include <QKeyEvent>
#include <QTest>

#include "CAdultListCtrl.h"
#include "CAdultViewPage.h"
#include "CAdultWin.h"
#include "DeskItemsFixture.h"

namespace jv::test {
namespace {

class AdultWinTest : public DeskItemsFixture {
 protected:
  AdultWinTest() {
    WriteProgramItem("Dessin", 0);
    WriteSiteItem("zoo", 1);
    WriteProgramItem("bateaux", 2);
    app_.SetSecureMode(true, false, true);  // as the desk runs
  }
};

TEST_F(AdultWinTest, TheSectionLetsTheSystemGoWhileItIsOpen) {
  platform_.shellRegistered = true;
  auto adults = std::make_unique<CAdultWin>(app_, nullptr);
  EXPECT_EQ(app_.GetSecureModeCount(), 0);
  EXPECT_FALSE(platform_.shellRegistered);
  EXPECT_EQ(adults->tabText(adults->indexOf(adults->ViewPage())),
            QStringLiteral("Ordre du bureau"));
  adults.reset();
  EXPECT_TRUE(platform_.shellRegistered);
}

TEST_F(AdultWinTest, TheViewStyleReachesEveryPageAndTheDeskViewIsNotResorted) {
  CAdultWin adults(app_, nullptr);
  adults.SetViewStyle(CAdultListCtrl::kList);
  EXPECT_EQ(adults.GetViewStyle(), CAdultListCtrl::kList);
  adults.show();
  CAdultViewPage* page = adults.ViewPage();
  // The children page comes first; the desk view is set up when its tab shows.
  adults.setCurrentWidget(page);
  ASSERT_TRUE(page->IsSetUp());
  EXPECT_TRUE(adults.IsDeskViewPageActive());
  EXPECT_EQ(page->List()->ViewStyle(), CAdultListCtrl::kList);
  EXPECT_EQ(page->List()->flow(), QListView::TopToBottom);
  // A style that is none of the menu's is kept as it is.
  adults.SetViewStyle(6);
  EXPECT_EQ(adults.GetViewStyle(), 6);
  EXPECT_EQ(page->List()->ViewStyle(), CAdultListCtrl::kSmallIcons);
  adults.ResortPages();
  EXPECT_FALSE(page->IsChanged());
  EXPECT_EQ(page->Model().Row(0).title, QStringLiteral("Dessin"));
}

// Counts the presses of other keys than Alt, Ctrl and Shift that reach a widget.
class KeyCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Alt && key != Qt::Key_Control && key != Qt::Key_Shift) ++presses;
    return false;
  }
  int presses = 0;
};

TEST_F(AdultWinTest, AltKeysGoNoFurtherThanTheWindow) {
  CAdultWin adults(app_, nullptr);
  adults.show();
  CAdultListCtrl* list = adults.ViewPage()->List();
  KeyCount reaching;
  list->installEventFilter(&reaching);
  QTest::keyClick(list, Qt::Key_B, Qt::AltModifier);
  QTest::keyClick(list, Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(reaching.presses, 0);
  QTest::keyClick(list, Qt::Key_B);
  QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(reaching.presses, 2);
}

}  // namespace
}  // namespace jv::test
