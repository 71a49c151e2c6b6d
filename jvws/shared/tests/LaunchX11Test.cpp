// Launching on the test X server: a plainly started program's window is asked to close, and
// the message of a watched start that fails is shown as a child meets it (screenshot
// build/screenshots/launch-failed.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "CApp.h"
#include "CLaunchDispatcher.h"
#include "TestRoot.h"
#include "WindowControl.h"

namespace {

const std::string kWindowProgram = JV_TEST_BIN_DIR "/jvwsshared_launch_window";

TEST(LaunchX11Test, CloseProcessAsksTheProgramsWindowToClose) {
  jv::test::TestRoot root;
  const std::unique_ptr<jv::WindowControl> control = jv::WindowControl::create();
  if (!control->available()) GTEST_SKIP() << "no X server";
  const std::string closed = (root.base() / "closed").string();
  CApp item;
  item.SetFullPath(kWindowProgram);
  // The quotes keep the title's blanks within one argument; without them the program would take
  // "de" for the path of its file.
  item.SetArguments("\"Dessin de test\" \"" + closed + "\"");
  ASSERT_TRUE(item.Launch(true, nullptr, ""));
  const pid_t pid = item.GetProcessId();
  // The window has to be on the screen before it can be asked to close. Process id and title must
  // both match, so another program's window is not mistaken for it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const jv::ClientWindow& window : control->clientWindows()) {
          if (window.pid == pid && window.title == "Dessin de test") return true;
        }
        return false;
      },
      10000));
  // The program writes its file only after its event loop has ended, so the file shows that it
  // closed normally and was not killed.
  EXPECT_TRUE(item.CloseProcess());
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(closed); }, 10000));
}

TEST(LaunchX11Test, AMissingProgramIsToldToTheChild) {
  jv::test::TestRoot root;
  QString shownText;
  QTimer poll;
  poll.setInterval(50);
  // The modal box holds up the code that shows it but keeps events running, so a timer can still
  // find the box and answer it.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // Stopped before qWait, which runs the event loop: another tick would enter this function
    // again for the same box. The 300 ms give the box time to be painted for the screenshot.
    poll.stop();
    QTest::qWait(300);
    QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
    box->grab().save(QStringLiteral(JV_BUILD_DIR "/screenshots/launch-failed.png"));
    // Read before the click, since the click closes the box and may end its life.
    shownText = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  poll.start();
  CApp item;
  item.SetFullPath((root.base() / "Jeux/absent").string());
  item.SetTitle("Course de voitures", true);
  // A watched start succeeds here even though the program is absent; the failure follows as a
  // message.
  ASSERT_TRUE(item.Launch(false, nullptr, ""));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shownText.isEmpty(); }, 10000));
  EXPECT_EQ(shownText, QStringLiteral("Impossible de lancer l'application 'Course de voitures'.\n\n"
                                      "Ce fichier n'existe pas."));
}

}  // namespace
