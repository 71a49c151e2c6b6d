// A click sound cut short by a real click: on the test X server, a left press made with XTest
// on the click window stops the greeting at once, and the sink's monitor hears only its start.
// Screenshot: build/screenshots/sound-click.png, the window that was clicked.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "CSound.h"
#include "Resources.h"
#include "SinkRecording.h"
#include "TestRoot.h"
#include "WaveFile.h"

namespace jv::test {
namespace {

// Presses and releases the real left button at a point of the screen.
void ClickAt(QPoint global) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(global.x()),
                      int16_t(global.y()), 0);
  xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
}

TEST(SoundX11Test, AClickOnTheWindowCutsTheSoundShort) {
  if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server (PULSE_RUNTIME_PATH)";
  TestRoot root;
  const std::optional<QByteArray> bytes = jv::Resources::dataIn("Joyvale", "WAVE", 1000);
  ASSERT_TRUE(bytes);
  const auto lengthMs = static_cast<int>(
      jv::WaveFile::parse(std::string_view(bytes->constData(), bytes->size()))->durationMs());

  QLabel window(QStringLiteral("Clique pour arrêter le son"));
  window.setAlignment(Qt::AlignCenter);
  window.resize(320, 160);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(200);
  const QPoint centre = window.mapToGlobal(window.rect().center());

  SinkRecording recording;
  ASSERT_TRUE(recording.running());
  QTimer::singleShot(400, &window, [centre] { ClickAt(centre); });
  CSound sound;
  EXPECT_TRUE(sound.PlayWaveUntilClick(1000u, QStringLiteral("Joyvale"), &window));
  recording.stop();

  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  window.grab().save(QStringLiteral(JV_BUILD_DIR "/screenshots/sound-click.png"));

  const std::optional<LoudSpan> heard = recording.loudSpan();
  ASSERT_TRUE(heard) << "nothing was heard";
  EXPECT_GT(heard->lengthMs(), 150);
  EXPECT_LT(heard->lengthMs(), lengthMs - 500) << "the click did not cut it short";
}

}  // namespace
}  // namespace jv::test
