// The adults' gate as the main window runs it, offscreen, through the program's real desk
// services: who gets in, and when "Quitter Joyvale" ends the program.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CAdultPassDlg.h"
#include "DeskScreensFixture.h"
#include "StoredPassword.h"
#include "SystemDeskServices.h"
#include "WhenGateShows.h"

namespace jv::test {
namespace {

// Each value is one way of answering the gate. AnswerGate turns it into typed text and a button,
// except for kCancel, which rejects the dialog with nothing typed.
enum class Act { kRight, kOtherCase, kQuit, kThreeWrong, kCancel };

class AdultGateMainWindTest : public DeskScreensTest {
 protected:
  AdultGateMainWindTest() : services_(app_, app_.GetDeskFont(), app_.DisplayScale()) {
    SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  }
  // main_ comes from the base class and would otherwise be destroyed after services_, on which it
  // was built, so it is let go first.
  ~AdultGateMainWindTest() override { main_.reset(); }

  // Answers the gate, once it shows, as `act` says; counts the gates seen.
  void AnswerGate(Act act) {
    WhenGateShows([this, act](CAdultPassDlg* gate) {
      ++gates_;
      // Types into the gate's field, then clicks the given button, so a password can be tried on
      // Enter or on Quit.
      auto submit = [gate](const char* text, QPushButton* button) {
        QTest::keyClicks(gate->Edit(), QString::fromLatin1(text));
        QTest::mouseClick(button, Qt::LeftButton);
      };
      switch (act) {
        case Act::kRight:
          submit("Tournesol", gate->EnterButton());
          break;
        case Act::kOtherCase:
          submit("tOURNESOL", gate->EnterButton());
          break;
        case Act::kQuit:
          submit("tournesol", gate->QuitButton());
          break;
        case Act::kThreeWrong:
          // The gate empties its field after a refusal, so the three words are three separate
          // attempts; the third refusal closes it.
          for (const char* wrong : {"rose", "lys", "iris"}) submit(wrong, gate->EnterButton());
          break;
        case Act::kCancel:
          gate->reject();
          break;
      }
      if (gate->isVisible()) gate->reject();  // a gate the case left open fails below
    });
  }

  SystemDeskServices services_;
  int gates_ = 0;
};

TEST_F(AdultGateMainWindTest, WhoGetsInAndWhenTheProgramEnds) {
  // Of the startup options tried with Quit, 1 alone ends the program: the same accepted password
  // with 2 or 3 gives neither a section nor a quit.
  const struct {
    const char* name;
    bool password;
    int startupOptions;
    Act act;
    bool opened;
    int quits;
  } cases[] = {
      {"no password: no gate", false, 0, Act::kRight, true, 0},
      {"right password", true, 0, Act::kRight, true, 0},
      {"other letter case", true, 0, Act::kOtherCase, true, 0},
      {"quit allowed", true, 1, Act::kQuit, false, 1},
      {"quit with options 2", true, 2, Act::kQuit, false, 0},
      {"quit with options 3", true, 3, Act::kQuit, false, 0},
      {"three refusals", true, 0, Act::kThreeWrong, false, 0},
      {"cancelled", true, 0, Act::kCancel, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD),
                       c.password ? MakeStoredPassword("Tournesol") : "");
    SetGeneral(IDS_STARTUP_OPTIONS, c.startupOptions);
    gates_ = 0;
    quits_ = 0;
    // Quitting is counted here, not carried out, so the loop can go on to the next case.
    main_ = std::make_unique<CMainWind>(app_, services_, [this] { ++quits_; });
    PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
    Pump();
    // The answer must be armed before the section's message is pumped, since the gate runs modally
    // once that message is handled.
    if (c.password) AnswerGate(c.act);
    PostDeskMessage(main_.get(), WM_OPENADULTSECTION);
    Pump();
    EXPECT_EQ(gates_, c.password ? 1 : 0);
    EXPECT_EQ(main_->Adults() != nullptr, c.opened);
    EXPECT_EQ(quits_, c.quits);
    // Left as it was when the section stays shut.
    if (!c.opened && c.quits == 0) {
      EXPECT_NE(main_->SelectWin(), nullptr);
    }
    main_.reset();
    // A gate still listed among the top-level windows would be there when the next case starts.
    // deleteLater() just queues the deletion for the event loop.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (dynamic_cast<CAdultPassDlg*>(window)) window->deleteLater();
    }
    Pump();
  }
}

}  // namespace
}  // namespace jv::test
