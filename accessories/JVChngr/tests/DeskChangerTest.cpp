// The desk changer offscreen: its theme list, the page it opens on, paging, and the theme
// choice as the desk is told of it.
#include "CBitmapGridWnd.h"
#include "CImageButton.h"
#include "ChangerTestSupport.h"

namespace jv::test {
namespace {

TEST(ThemePageTest, OpensOnThePageOfTheThemeInUse) {
  struct Case {
    int count;
    int current;
    ThemePage expected;
  };
  const Case cases[] = {
      {4, 3, {1, true, false}},  // the third of four: second page, up on, down off
      {4, 4, {1, true, false}},
      {4, 1, {0, false, true}},
      {4, 2, {0, false, true}},
      {5, 5, {2, true, false}},
      {5, 3, {1, true, true}},
      {4, 0, {0, false, true}},   // the theme in use is not listed: first page
      {1, 1, {0, false, false}},  // one theme: a page of one, nothing to turn
      {2, 2, {0, false, false}},
      {0, 0, {0, false, false}},  // no theme: no page, and no endless turning
      {0, 3, {0, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpeningThemePage(c.count, 2, c.current), c.expected)
        << c.count << " themes, current " << c.current;
  }
}

using ThemeListTest = ChangerTest;

TEST_F(ThemeListTest, LeavesOutWhatDoesNotLoadAndKeepsEachThemesNumber) {
  const std::string longName(32, 'x');
  // A name of twelve characters or more is read whole.
  SetDesks(8, {"decor11.dll", "missing.dll", nullptr, "JVName.dll", "decor15.dll", longName.c_str(),
               "decor16.dll", "decorlongname15.dll"});
  const std::vector<ThemeChoice> themes = LoadThemeList();
  ASSERT_EQ(themes.size(), 4u);
  const int numbers[] = {1, 5, 7, 8};
  const int deskNumbers[] = {1, 7, 4, 9};
  for (size_t i = 0; i < themes.size(); ++i) {
    EXPECT_EQ(themes[i].number, numbers[i]);
    EXPECT_EQ(themes[i].deskNumber, deskNumbers[i]);
    ASSERT_TRUE(themes[i].thumbnail);
    EXPECT_TRUE(themes[i].thumbnail->IsLoaded()) << i;
  }
  EXPECT_EQ(CurrentThemePosition(themes, 7), 2);
  // No match is none in use, never the desk number taken for a position.
  EXPECT_EQ(CurrentThemePosition(themes, 3), 0);
}

TEST_F(ThemeListTest, NoKeyOrNoDesksGivesAnEmptyList) {
  EXPECT_TRUE(LoadThemeList().empty());
  SetDesks(0, {"decor11.dll"});
  EXPECT_TRUE(LoadThemeList().empty());
}

TEST_F(ChangerTest, FourThemesWithTheThirdInUseOpenOnTheSecondPage) {
  SetShippedDesks();
  LoadChanger("decor15", 7);
  EXPECT_EQ(changer_->GetAccessoryId(), kDeskChangerAccessory);
  EXPECT_TRUE(changer_->DimDeskWindow());
  CChangerWnd& window = Open();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Changer Main Window"));
  EXPECT_EQ(window.size(), QSize(384, 355));
  EXPECT_EQ(window.CurrentTheme(), 3);
  EXPECT_EQ(window.Grid()->FirstVisibleItem(), 2);
  EXPECT_TRUE(window.UpButton()->isEnabled());
  EXPECT_FALSE(window.DownButton()->isEnabled());
  EXPECT_EQ(window.StopButton()->geometry().bottomLeft(), QPoint(5, 355 - 5 - 1));

  // Paging back and forth.
  window.UpButton()->click();
  EXPECT_EQ(window.Grid()->FirstVisibleItem(), 0);
  EXPECT_FALSE(window.UpButton()->isEnabled());
  EXPECT_TRUE(window.DownButton()->isEnabled());
  window.DownButton()->click();
  EXPECT_EQ(window.Grid()->FirstVisibleItem(), 2);
  EXPECT_TRUE(window.UpButton()->isEnabled());
  EXPECT_FALSE(window.DownButton()->isEnabled());
}

TEST_F(ChangerTest, AtScaleTwoTheWindowIsTwiceItsSize) {
  SetShippedDesks();
  LoadChanger("decor11", 1, 2);
  CChangerWnd& window = Open();
  EXPECT_EQ(window.size(), QSize(768, 710));
  EXPECT_EQ(window.Grid()->geometry(), QRect(82, 52, 602, 484));
  EXPECT_EQ(window.UpButton()->pos(), QPoint(314, 592));
  EXPECT_FALSE(window.UpButton()->isEnabled());
  EXPECT_TRUE(window.DownButton()->isEnabled());
}

TEST_F(ChangerTest, OneThemeOrNoneLeavesOnlyStop) {
  for (uint32_t count : {1u, 0u}) {
    SCOPED_TRACE(count);
    SetDesks(count, {"decor11.dll"});
    LoadChanger("decor11", 1);
    CChangerWnd& window = Open();
    EXPECT_EQ(window.Themes().size(), size_t(count));
    EXPECT_FALSE(window.UpButton()->isEnabled());
    EXPECT_FALSE(window.DownButton()->isEnabled());
    EXPECT_TRUE(window.StopButton()->isVisible());
    window.StopButton()->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
    EXPECT_EQ(changer_->Window(), nullptr) << "closed and deleted";
    desk_.ClearMessages();
  }
}

TEST_F(ChangerTest, ChoosingTheThemeInUseOnlyCloses) {
  SetShippedDesks();
  LoadChanger("decor12", 2);
  CChangerWnd& window = Open();
  window.ChooseTheme(1);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
  EXPECT_EQ(changer_->Window(), nullptr);
}

TEST_F(ChangerTest, ChoosingAnotherThemeClosesThenAsksForItsNumber) {
  // Desk2 names a missing library: the list's second theme is Desk3's.
  SetDesks(4, {"decor11.dll", "missing.dll", "decor15.dll", "decor16.dll"});
  LoadChanger("decor11", 1);
  CChangerWnd& window = Open();
  ASSERT_EQ(window.Themes().size(), 3u);
  window.ChooseTheme(1);
  // Closing is told at once; the change comes after, carrying no object.
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
  QCoreApplication::processEvents();
  EXPECT_EQ(desk_.Messages(),
            (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}, {WM_CHANGEDESK, 3, 0}}));
}

TEST_F(ChangerTest, TheDeskMayDeleteTheChangerBeforeTheChangeArrives) {
  SetShippedDesks();
  LoadChanger("decor11", 1);
  Open().ChooseTheme(3);
  changer_.reset();  // as the desk does when it reloads its accessories
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(desk_.Messages(),
            (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}, {WM_CHANGEDESK, 4, 0}}));
}

TEST_F(ChangerTest, AClickBeforeTheFirstPaintDoesNothing) {
  SetShippedDesks();
  LoadChanger("decor11", 1);
  changer_->DoAction();
  CChangerWnd* window = changer_->Window();
  ASSERT_NE(window, nullptr);
  window->ChooseTheme(2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(desk_.Messages().empty());
  EXPECT_EQ(changer_->Window(), window) << "still open";
  EXPECT_EQ(window->Grid()->GetAnchor(), -1);
}

TEST_F(ChangerTest, StopAndClosingTellTheDeskOnce) {
  SetShippedDesks();
  LoadChanger("decor11", 1);
  CChangerWnd& window = Open();
  window.close();
  window.close();
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
}

}  // namespace
}  // namespace jv::test
