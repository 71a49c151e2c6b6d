// The picture message box and the progress window on the test X server, shown, painted and
// clicked as a child meets them: screenshots build/screenshots/art-message-box.png and
// build/screenshots/progress.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "CImageButton.h"
#include "CJVArtMessageBox.h"
#include "CProcessingThread.h"
#include "StringTable.h"
#include "TestRoot.h"

namespace {

constexpr uint32_t kQuestion = 59383;
constexpr uint32_t kWarning = 59352;
const jv::StringEntry kTestStrings[] = {
    {kQuestion,
     "Une ou plusieurs applications sont encore ouvertes. Souhaitez-vous quittez le bureau "
     "malgr\xC3\xA9 tout ?"},
    {kWarning, "Ferme toutes les applications avant de quitter."},
};
JV_STRING_TABLE("SHAREDX11TEST", kTestStrings);

const LOGFONTA kDeskFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

QString screenshotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  return QStringLiteral(JV_BUILD_DIR "/screenshots/") + name;
}

bool waitExposed(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) &&
         clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QTest::qWait(200);
  return widget.windowHandle() && widget.windowHandle()->isExposed();
}

// What the window shows, as its own painting and its children's give it.
QImage shot(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SharedX11Test, ArtMessageBoxesInFrench) {
  jv::test::TestRoot root;  // the picture buttons read "ScaleDisplay"
  jv::StringTable::setChain({"SHAREDX11TEST"});
  struct Shown {
    int scale;
    uint32_t message;
    ArtButtonSpec yes, no;
  };
  const Shown boxes[] = {
      {1, kQuestion, kArtButtonNo, kArtButtonYes},  // the desk's question: "Non" is yes
      {1, kWarning, kArtButtonOk, kNoArtButton},
      {2, kQuestion, kArtButtonNo, kArtButtonYes},
  };
  std::vector<QImage> shots;
  for (const Shown& b : boxes) {
    CJVArtMessageBox box(nullptr, &kDeskFont, b.scale, b.message, {}, &b.yes, &b.no);
    int result = -1;
    QTimer::singleShot(0, &box, [&] {
      EXPECT_TRUE(waitExposed(box));
      shots.push_back(shot(box));
      // A real click on the yes button.
      QTest::mouseClick(box.GetYesButton(), Qt::LeftButton);
    });
    result = box.DoModal();
    EXPECT_EQ(result, IDOK);
  }
  ASSERT_EQ(shots.size(), 3u);
  // One picture: the two boxes at scale 1 side by side above the box at scale 2.
  const int width = std::max(shots[0].width() + shots[1].width() + 10, shots[2].width());
  QImage sheet(width, shots[0].height() + shots[2].height() + 10, QImage::Format_RGB32);
  sheet.fill(QColor(64, 64, 64));
  QPainter painter(&sheet);
  painter.drawImage(0, 0, shots[0]);
  painter.drawImage(shots[0].width() + 10, 0, shots[1]);
  painter.drawImage(0, shots[0].height() + 10, shots[2]);
  painter.end();
  ASSERT_TRUE(sheet.save(screenshotPath(QStringLiteral("art-message-box.png"))));
  // The screen shows the box: its dark frame at the edge, its white text box inside.
  for (const QImage& box : shots) {
    const int s = box.width() / 450;
    EXPECT_LT(qGray(box.pixel(1, box.height() / 2)), 128);
    EXPECT_EQ(box.pixel(160 * s, 35 * s), qRgb(255, 255, 255));
  }
}

TEST(SharedX11Test, ProgressWindowMidJob) {
  CProcessingThread* job = StartProcessingThread(
      0, 400,
      QString::fromUtf8("Validation de la liste de base de Joyvale, Vidolo - Patientez s'il vous "
                        "pla\xC3\xAEt"),
      true, true);
  CProcessingDlg* dialog = job->GetDialog();
  ASSERT_TRUE(waitExposed(*dialog));
  QElapsedTimer clock;
  clock.start();
  int position = 0;
  while (clock.elapsed() < 1500) {  // work on the GUI thread, the window kept alive
    QElapsedTimer work;
    work.start();
    while (work.elapsed() < 5) {
    }
    position = int(clock.elapsed() * 250 / 1500);
    dialog->SetPosition(position);
  }
  QTest::qWait(0);
  const QImage picture = shot(*dialog);
  ASSERT_TRUE(picture.save(screenshotPath(QStringLiteral("progress.png"))));
  EXPECT_FALSE(job->IsCancelled());
  job->Finish();
}

}  // namespace
