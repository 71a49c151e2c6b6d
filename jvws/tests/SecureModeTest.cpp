// Secure mode: the nesting count, which windows are hidden and when they come back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "CJoyvaleApp.h"
#include "DeskFixture.h"

namespace jv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The base fixture holds platform_, so it exists before desk_ is built from it and outlives it.
// The constructor body runs after desk_ is built, so the desk starts with no windows open.
class SecureModeTest : public test::DeskFixture {
 protected:
  SecureModeTest() {
    editor_ = platform_.windows.Open("Éditeur");
    platform_.windows.Open("Fichiers", false, "org.gnome.Nautilus");
    platform_.windows.Open("Barre", false, "", true);
    // This window is in none of the expected logs: it stands for one that hiding must leave alone.
    platform_.windows.Open("Réduite", false);
  }

  CJoyvaleApp desk_{platform_};
  WindowId editor_ = 0;
};

TEST_F(SecureModeTest, OnlyTheFirstSwitchOnAndTheLastSwitchOffAct) {
  desk_.SetSecureMode(true, true, true);
  EXPECT_THAT(platform_.log, ElementsAre("hide Éditeur", "hide Fichiers", "hide Barre"));
  platform_.log.clear();

  // Opened while the count is already 1. If the second switch-on hid windows again, "hide
  // Nouvelle" would appear in the log.
  platform_.windows.Open("Nouvelle");
  desk_.SetSecureMode(true, true, true);
  desk_.SetSecureMode(false, true, true);
  EXPECT_EQ(desk_.GetSecureModeCount(), 1);
  EXPECT_THAT(platform_.log, IsEmpty()) << "the second switch-on and its switch-off do nothing";

  desk_.SetSecureMode(false, true, true);
  EXPECT_EQ(desk_.GetSecureModeCount(), 0);
  EXPECT_THAT(platform_.log, ElementsAre("show Éditeur", "show Fichiers", "show Barre"));
}

TEST_F(SecureModeTest, TheAdultsSectionShowsTheWindowsAndTheChildrenHideThemAgain) {
  desk_.SetSecureMode(true, true, false);
  EXPECT_THAT(platform_.log, IsEmpty()) << "start-up hides the windows itself";
  desk_.HiddenWindows().HideAll();
  platform_.log.clear();

  desk_.SetSecureMode(false, true, true);  // into the adults' section
  // Opened while the count is 0, so the next switch-on has to pick it up along with the three it
  // hid before.
  platform_.windows.Open("Aide");
  desk_.SetSecureMode(true, true, true);  // back to the children
  EXPECT_THAT(platform_.log,
              ElementsAre("show Éditeur", "show Fichiers", "show Barre", "hide Éditeur",
                          "hide Fichiers", "hide Barre", "hide Aide"));
  EXPECT_EQ(desk_.GetSecureModeCount(), 1);
}

TEST_F(SecureModeTest, LeavingFromTheAdultsSectionGoesBelowZeroAndDoesNothing) {
  desk_.SetSecureMode(true, true, true);
  desk_.SetSecureMode(false, true, true);
  platform_.log.clear();
  // The count runs 1, 0, -1 and then 0 again. Windows are touched on the steps 0 to 1 and 1 to 0,
  // so the switch-on from -1 hides nothing.
  desk_.SetSecureMode(false, true, true);
  EXPECT_EQ(desk_.GetSecureModeCount(), -1);
  desk_.SetSecureMode(true, true, true);
  EXPECT_EQ(desk_.GetSecureModeCount(), 0);
  EXPECT_THAT(platform_.log, IsEmpty());
}

TEST_F(SecureModeTest, WindowsComeBackOnlyWhenTheCallerAsks) {
  desk_.SetSecureMode(true, true, true);
  platform_.log.clear();
  desk_.SetSecureMode(false, false, true);
  EXPECT_THAT(platform_.log, IsEmpty()) << "neither enable nor restore";
  EXPECT_EQ(desk_.GetSecureModeCount(), 0);

  // The windows are still hidden from the first round, so this switch-on logs nothing. The log is
  // not cleared before the last check, which therefore covers this call too.
  desk_.SetSecureMode(true, true, true);
  desk_.SetSecureMode(false, true, false);
  EXPECT_THAT(platform_.log, IsEmpty()) << "windows not asked";
}

TEST_F(SecureModeTest, HiddenWindowsComeBackWhateverSecurityReadsAtTheLastSwitchOff) {
  desk_.SetSecureMode(true, true, true);
  // The setting changes while windows are hidden. Showing them must depend on what was hidden, or
  // they would stay lost to the user.
  SetGeneral(IDS_SECURITY, "0");
  platform_.log.clear();
  desk_.SetSecureMode(false, true, true);
  EXPECT_THAT(platform_.log, ElementsAre("show Éditeur", "show Fichiers", "show Barre"));
}

TEST_F(SecureModeTest, EachWindowIsHiddenOnceAndAgainWhenItCameBack) {
  desk_.HiddenWindows().HideAll();
  desk_.HiddenWindows().HideAll();
  desk_.HiddenWindows().HideExplorerWindows();
  desk_.HiddenWindows().HideTaskbar();
  EXPECT_THAT(platform_.log, ElementsAre("hide Éditeur", "hide Fichiers", "hide Barre"));

  platform_.log.clear();
  platform_.windows.SetVisible(editor_, true);  // its program showed it again
  desk_.HiddenWindows().HideAll();
  EXPECT_THAT(platform_.log, ElementsAre("hide Éditeur"));
  // Still 3 after the editor was hidden a second time, so it is not listed twice.
  EXPECT_EQ(platform_.windows.hiddenWindows().size(), 3u);
}

TEST_F(SecureModeTest, EachHidingStepTakesItsOwnKindOfWindow) {
  // "Fichiers" is picked by its "org.gnome.Nautilus" argument and "Barre" by its last flag.
  // "Éditeur" has neither, so just HideAll takes it.
  desk_.HiddenWindows().HideExplorerWindows();
  EXPECT_THAT(platform_.log, ElementsAre("hide Fichiers"));
  platform_.log.clear();
  desk_.HiddenWindows().HideTaskbar();
  EXPECT_THAT(platform_.log, ElementsAre("hide Barre"));
}

TEST_F(SecureModeTest, WithSecurityOffNothingIsHidden) {
  SetGeneral(IDS_SECURITY, "2");
  desk_.SetSecureMode(true, true, true);
  desk_.HiddenWindows().HideAll();
  desk_.HiddenWindows().HideExplorerWindows();
  desk_.HiddenWindows().HideTaskbar();
  EXPECT_THAT(platform_.log, IsEmpty());
  // The count moves even when nothing is hidden, so a later switch-off still finds its matching
  // switch-on.
  EXPECT_EQ(desk_.GetSecureModeCount(), 1);
}

}  // namespace
}  // namespace jv
