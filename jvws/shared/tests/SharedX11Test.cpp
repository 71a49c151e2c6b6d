// The picture message box, the progress window and the selection screen's tiles of a family on
// the test X server, shown, painted and clicked as a child meets them: screenshots
// build/screenshots/art-message-box.png, build/screenshots/progress.png and
// build/screenshots/kid-tiles.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "CImage.h"
#include "CImageButton.h"
#include "CJVArtMessageBox.h"
#include "CKid.h"
#include "CKidGriddie.h"
#include "CKidList.h"
#include "CProcessingThread.h"
#include "DeskStrings.h"
#include "MessageReport.h"
#include "RasterDC.h"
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

// The tiles in a row as a grid lays them out: each cell the tile's cell size, the picture at
// its offset, the caption lines centred under it.
QImage paintTiles(const std::list<std::unique_ptr<CKidGriddie>>& tiles, int scale) {
  QSize cell = tiles.front()->GetCellSize(scale, &kDeskFont);
  QImage row(cell.width() * int(tiles.size()), cell.height(), QImage::Format_RGB32);
  row.fill(QColor(40, 110, 200));
  jv::RasterDC dc(&row);
  int x = 0;
  for (const auto& tile : tiles) {
    const QPoint offset = tile->GetPictureOffset(scale);
    tile->DrawScaled(&dc, x + offset.x(), offset.y(), scale);
    QPainter painter(&row);
    painter.setFont(GetCaptionFont());
    painter.setPen(Qt::white);
    const int top = tile->GetPictureSize(scale).height();
    painter.drawText(QRect(x, top, cell.width(), cell.height() - top),
                     Qt::AlignHCenter | Qt::AlignTop, tile->GetCaption());
    x += cell.width();
  }
  return row;
}

TEST(SharedX11Test, FamilyTilesAndTheChildsConnectionMessage) {
  jv::test::TestRoot root;
  jv::StringTable::setChain({"Joyvale", "JVGRPHCS"});
  const jv::MessageReporter previous = jv::SetMessageReporter([](const std::string&) {});
  namespace fs = std::filesystem;
  for (const char* name : {"Zoé", "Anne_Martin", "Bruno"}) {
    fs::create_directories(root.root() / "Enfants" / name);
  }
  CKidList family;
  // The guest's own picture; the others, without the icon editor's pictures, keep the frame.
  ASSERT_EQ(family.Kids().front()->GetFullName(), "Invité");
  ASSERT_TRUE(family.Kids().front()->GetImage() && family.Kids().front()->GetImage()->IsLoaded());

  QImage rows[2];
  for (int scale : {1, 2}) {
    auto tiles = CreateKidGriddies(&family, scale, &kDeskFont);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles.front()->GetPictureSize(scale), QSize(164 * scale, 114 * scale));
    EXPECT_EQ(tiles.front()->GetPictureOffset(scale), QPoint(3 * scale, 0));
    EXPECT_EQ((*std::next(tiles.begin()))->GetCaption(), QStringLiteral("Anne\nMartin"));
    EXPECT_GT(tiles.front()->GetCellSize(scale, &kDeskFont).height(), 114 * scale);
    // At scale 2 the first two fill the screenshot's width.
    if (scale == 2) tiles.resize(2);
    rows[scale - 1] = paintTiles(tiles, scale);
  }
  // The guest's picture sits in its window of the frame.
  const QColor guestBackground(rows[0].pixel(3 + 55 + 2, 12 + 2));
  EXPECT_GT(guestBackground.blue(), 200);

  QImage message;
  CJVArtMessageBox box(nullptr, &kDeskFont, 1, jv::IDS_CHILD_NO_CONNECTION, {}, &kArtButtonOk,
                       &kNoArtButton);
  QTimer::singleShot(0, &box, [&] {
    EXPECT_TRUE(waitExposed(box));
    message = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseClick(box.GetYesButton(), Qt::LeftButton);
  });
  box.DoModal();
  EXPECT_EQ(box.GetMessage().left(32), QStringLiteral("Impossible de se connecter à Int"));

  // Shown in a real window, as the screen shows them.
  const int width = std::max({rows[0].width(), rows[1].width(), message.width()});
  QImage sheet(width, rows[0].height() + rows[1].height() + message.height() + 20,
               QImage::Format_RGB32);
  sheet.fill(QColor(64, 64, 64));
  QPainter painter(&sheet);
  painter.drawImage(0, 0, rows[0]);
  painter.drawImage(0, rows[0].height() + 10, rows[1]);
  painter.drawImage(0, rows[0].height() + rows[1].height() + 20, message);
  painter.end();
  QLabel window;
  window.setPixmap(QPixmap::fromImage(sheet));
  window.resize(sheet.size());  // past the two thirds of the screen a window starts with
  window.show();
  ASSERT_TRUE(waitExposed(window));
  ASSERT_TRUE(window.grab().toImage().save(screenshotPath(QStringLiteral("kid-tiles.png"))));
  jv::SetMessageReporter(previous);
}

}  // namespace
