// A click sound cut short by a real click: on the test X server, a left press made with XTest
// on the click window stops the greeting at once, and the sink's monitor hears only its start;
// a key typed meanwhile reaches its field afterwards.
// Screenshot: build/screenshots/sound-click.png, the window that was clicked.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "CSound.h"
#include "Resources.h"
#include "SinkRecording.h"
#include "TestRoot.h"
#include "WaveFile.h"

namespace jv::test {
namespace {

xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Presses and releases the real left button at a point of the screen.
void ClickAt(QPoint global) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(global.x()),
                      int16_t(global.y()), 0);
  xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
}

// Types the key "a" (key code 38 in the test server's default keyboard map).
void TypeA() {
  constexpr uint8_t kKeyA = 38;
  xcb_connection_t* connection = Connection();
  xcb_test_fake_input(connection, XCB_KEY_PRESS, kKeyA, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_KEY_RELEASE, kKeyA, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
}

TEST(SoundX11Test, AClickOnTheWindowCutsTheSoundShort) {
  if (!HasTestSoundServer()) GTEST_SKIP() << "no test sound server (PULSE_RUNTIME_PATH)";
  TestRoot root;
  const std::optional<QByteArray> bytes = jv::Resources::dataIn("Joyvale", "WAVE", 1000);
  ASSERT_TRUE(bytes);
  const auto lengthMs = static_cast<int>(
      jv::WaveFile::parse(std::string_view(bytes->constData(), bytes->size()))->durationMs());

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit;
  layout->addWidget(field);
  auto* label = new QLabel(QStringLiteral("Clique pour arrêter le son"));
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label, 1);
  window.resize(320, 160);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  field->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
  QTest::qWait(200);
  const QPoint centre = label->mapToGlobal(label->rect().center());

  SinkRecording recording;
  ASSERT_TRUE(recording.running());
  // A key typed while the sound plays waits for its end; the click ends it.
  QTimer::singleShot(300, &window, [] { TypeA(); });
  QTimer::singleShot(500, &window, [centre] { ClickAt(centre); });
  CSound sound;
  EXPECT_TRUE(sound.PlayWaveUntilClick(1000u, QStringLiteral("Joyvale"), &window));
  EXPECT_EQ(field->text(), QString());
  recording.stop();
  EXPECT_EQ(field->text(), QStringLiteral("a"));

  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  window.grab().save(QStringLiteral(JV_BUILD_DIR "/screenshots/sound-click.png"));

  const std::optional<LoudSpan> heard = recording.loudSpan();
  ASSERT_TRUE(heard) << "nothing was heard";
  EXPECT_GT(heard->lengthMs(), 150);
  EXPECT_LT(heard->lengthMs(), lengthMs - 500) << "the click did not cut it short";
}

}  // namespace
}  // namespace jv::test
