// Picture message boxes: their size and buttons at each scale, focus, results, the message's
// font and place.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "CImageButton.h"
#include "CJVArtMessageBox.h"
#include "StringTable.h"
#include "TestRoot.h"

namespace {

constexpr uint32_t kShortMessage = 59352;
constexpr uint32_t kLongMessage = 64001;
// The long message has seven lines so that, with line spacing, it is taller than the 86-unit
// message area at scale 1.
const jv::StringEntry kTestStrings[] = {
    {kShortMessage, "Ferme toutes les applications avant de quitter."},
    {kLongMessage,
     "Une ligne\nDeux lignes\nTrois lignes\nQuatre lignes\nCinq lignes\nSix lignes\nSept"},
};
JV_STRING_TABLE("SHAREDTEST", kTestStrings);

// A negative LOGFONT height asks for the character height, so this is a 12-pixel font at scale 1
// and 36 pixels at scale 3.
const LOGFONTA kDeskFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

class ArtMessageBoxTest : public ::testing::Test {
 protected:
  // Makes the table above the one that message numbers are looked up in; it has to be set before a
  // box is built from a number.
  void SetUp() override { jv::StringTable::setChain({"SHAREDTEST"}); }

  jv::test::TestRoot root_;  // the picture buttons read "ScaleDisplay"
};

TEST_F(ArtMessageBoxTest, GeometryAtEachScale) {
  const struct {
    int scale;
    bool yesNo;
  } cases[] = {{1, true}, {2, true}, {3, true}, {1, false}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    // The single OK button goes in the "yes" slot and keeps the yes button's control id, so
    // callers treat OK and Yes alike. kNoArtButton leaves the other slot without a button, and
    // GetNoButton() then returns null.
    const ArtButtonSpec yes = c.yesNo ? kArtButtonYes : kArtButtonOk;
    const ArtButtonSpec no = c.yesNo ? kArtButtonNo : kNoArtButton;
    CJVArtMessageBox box(nullptr, &kDeskFont, c.scale, kShortMessage, {}, &yes, &no);
    const int s = c.scale;
    EXPECT_EQ(box.size(), QSize(450 * s, 190 * s)) << s;  // the 440 × 180 picture + 10
    ASSERT_NE(box.GetYesButton(), nullptr);
    // Positions and sizes grow with the scale: the 80 × 36 button is 160 × 72 at scale 2, in a box
    // of 900 × 380.
    EXPECT_EQ(box.GetYesButton()->geometry(), QRect(yes.x * s, yes.y * s, 80 * s, 36 * s)) << s;
    EXPECT_EQ(box.GetYesButton()->GetDlgCtrlID(), CConfirmationDlg::kYesButtonId);
    if (c.yesNo) {
      ASSERT_NE(box.GetNoButton(), nullptr);
      EXPECT_EQ(box.GetNoButton()->geometry(), QRect(300 * s, 132 * s, 80 * s, 36 * s)) << s;
    } else {
      EXPECT_EQ(box.GetNoButton(), nullptr);
    }
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
  }
}

TEST_F(ArtMessageBoxTest, ResultsAndFocus) {
  // Each case: which buttons, what is done once the box shows, the result and who had focus.
  enum class Act { ClickYes, ClickNo, Escape, SpaceOnFocus };
  const struct {
    const char* what;
    ArtButtonSpec yes, no;
    Act act;
    int result;
    bool focusOnYes;
  } cases[] = {
      {"yes", kArtButtonYes, kArtButtonNo, Act::ClickYes, IDOK, true},
      {"no", kArtButtonYes, kArtButtonNo, Act::ClickNo, 0, true},
      {"escape", kArtButtonYes, kArtButtonNo, Act::Escape, 0, true},
      {"OK only, escape", kArtButtonOk, kNoArtButton, Act::Escape, 0, true},
      {"OK only, space", kArtButtonOk, kNoArtButton, Act::SpaceOnFocus, IDOK, true},
      {"no only, space", kNoArtButton, kArtButtonNo, Act::SpaceOnFocus, 0, false},
  };
  for (const auto& c : cases) {
    // The base dialog is used directly, without a message, since only its buttons, keys and focus
    // matter here.
    CConfirmationDlg box(nullptr, 2, CJVArtMessageBox::kBoxPicture, &c.yes, &c.no);
    QWidget* focused = nullptr;
    // DoModal blocks, so the action must be queued before it; the timer fires inside the dialog's
    // own event loop. What the lambda captures by reference lives until the end of this pass.
    QTimer::singleShot(0, &box, [&] {
      // Noted before the action, because the click or key closes the box and focus may move.
      focused = box.focusWidget();
      switch (c.act) {
        case Act::ClickYes:
          QTest::mouseClick(box.GetYesButton(), Qt::LeftButton);
          break;
        case Act::ClickNo:
          QTest::mouseClick(box.GetNoButton(), Qt::LeftButton);
          break;
        case Act::Escape:
          QTest::keyClick(&box, Qt::Key_Escape);
          break;
        case Act::SpaceOnFocus:
          QTest::keyClick(box.focusWidget(), Qt::Key_Space);
          break;
      }
    });
    // Only the yes slot gives IDOK. No and Escape both give 0, and Escape does so even when OK is
    // the sole button, so a caller can't take a dismissed box for agreement.
    EXPECT_EQ(box.DoModal(), c.result) << c.what;
    // Focus starts on the yes slot and falls to No only when that slot is empty. The box still
    // exists here, so the button pointers can be compared.
    EXPECT_EQ(focused, c.focusOnYes ? static_cast<QWidget*>(box.GetYesButton())
                                    : static_cast<QWidget*>(box.GetNoButton()))
        << c.what;
  }
}

TEST_F(ArtMessageBoxTest, MessageFontAndPlace) {
  for (int scale : {1, 2, 3}) {
    CJVArtMessageBox box(nullptr, &kDeskFont, scale, kShortMessage, {}, &kArtButtonOk,
                         &kNoArtButton);
    EXPECT_EQ(box.GetMessage(), "Ferme toutes les applications avant de quitter.");
    EXPECT_EQ(box.GetFont().pixelSize(), 12 * scale);
    // The desk font asks for Arial; the box is expected to use Liberation Sans in its place.
    EXPECT_EQ(box.GetFont().family(), "Liberation Sans");
    const QRect text = box.GetMessageRect();
    // The message area in picture units, multiplied by the scale: at scale 2 it starts at (300,
    // 56) and measures 532 × 172.
    const QRect boxRect(150 * scale, 28 * scale, 266 * scale, 86 * scale);
    EXPECT_EQ(text.left(), boxRect.left());
    EXPECT_EQ(text.width(), boxRect.width());
    // The text must be strictly shorter than its area, or the centring check below would have no
    // free room to compare.
    EXPECT_LT(text.height(), boxRect.height());
    // Centred: as much free room above as below (within the rounding of a half).
    EXPECT_NEAR(text.top() - boxRect.top(), boxRect.bottom() - text.bottom(), 1) << scale;
  }
  // A message taller than the box starts at the box's top and runs past its bottom.
  CJVArtMessageBox tall(nullptr, &kDeskFont, 1, kLongMessage, {}, &kArtButtonOk, &kNoArtButton);
  // Plain centring would give a negative offset and push the first line above 28; the top is held
  // so that the beginning of the message stays readable.
  EXPECT_EQ(tall.GetMessageRect().top(), 28);
  EXPECT_GT(tall.GetMessageRect().bottom(), 114);
}

}  // namespace
