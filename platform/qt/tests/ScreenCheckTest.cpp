// The machine check of windows against windows made with its faults, and Qt's own texts once
// the program has loaded the French catalogues.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "QtTranslations.h"
#include "ScreenCheck.h"

namespace jv::test {
namespace {

class ScreenCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadQtTranslations()); }
};

TEST_F(ScreenCheckTest, QtsOwnTextsReadFrenchOnceTheCataloguesAreLoaded) {
  EXPECT_EQ(ScreenCheck::UntranslatedQtTexts().join('\n').toStdString(), "");
  EXPECT_EQ(QLocale().language(), QLocale::French);
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                           QDialogButtonBox::No | QDialogButtonBox::Help);
  QStringList texts;
  for (QAbstractButton* button : buttons.buttons()) texts << button->text();
  texts.sort();
  EXPECT_EQ(texts, QStringList({"&Non", "&Oui", "Aide", "Annuler", "OK"}));
}

// The file dialog the adults import pictures with, in its detailed view over a folder that
// holds a folder and a picture: its labels, buttons, column heads and kinds of file are French.
TEST_F(ScreenCheckTest, TheFileDialogReadsFrench) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Photos")));
  QFile picture(folder.filePath(QStringLiteral("chat.png")));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  QFileDialog dialog(nullptr, QStringLiteral("Importer"), folder.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  dialog.show();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return model->rowCount(model->index(folder.path())) == 2; }, 5000));
  const QModelIndex photos = model->index(folder.filePath(QStringLiteral("Photos")));
  EXPECT_EQ(model->data(photos.siblingAtColumn(2)).toString(), QStringLiteral("Dossier"));
  EXPECT_EQ(ScreenCheck::EnglishQtTexts(dialog).join('\n').toStdString(), "");
}

// A window with every fault the check looks for, and with what it must let pass: a picture
// laid on the frame that is its place, and a label whose text fits.
TEST_F(ScreenCheckTest, FindsWhatAFamilyWouldSee) {
  QWidget window;
  window.resize(400, 300);
  window.setWindowTitle(QStringLiteral("Fenêtre"));
  auto* clipped = new QLabel(QStringLiteral("Un texte bien trop long pour sa place"), &window);
  clipped->setGeometry(10, 10, 60, 20);
  auto* wrapped = new QLabel(QStringLiteral("Un texte qui passe à la ligne deux ou trois fois "
                                            "dans sa place étroite"),
                             &window);
  wrapped->setWordWrap(true);
  wrapped->setGeometry(10, 40, 120, 16);
  auto* first = new QPushButton(QStringLiteral("Oui"), &window);
  first->setGeometry(200, 10, 80, 30);
  auto* second = new QPushButton(QStringLiteral("Non"), &window);
  second->setGeometry(250, 20, 80, 30);
  auto* english = new QPushButton(QStringLiteral("Cancel"), &window);
  english->setGeometry(200, 100, 120, 30);
  auto* frame = new QFrame(&window);
  frame->setGeometry(10, 150, 100, 100);
  auto* inside = new QLabel(QStringLiteral("Photo"), &window);
  inside->setGeometry(20, 160, 80, 30);
  window.show();

  const QStringList clippedFaults = ScreenCheck::ClippedTexts(window);
  ASSERT_EQ(clippedFaults.size(), 2) << clippedFaults.join('\n').toStdString();
  EXPECT_TRUE(clippedFaults[0].contains(QStringLiteral("Un texte bien trop long")));
  EXPECT_TRUE(clippedFaults[1].contains(QStringLiteral("deux ou trois fois")));
  const QStringList overlaps = ScreenCheck::OverlappingSiblings(window);
  ASSERT_EQ(overlaps.size(), 1) << overlaps.join('\n').toStdString();
  EXPECT_TRUE(overlaps[0].contains(QStringLiteral("\"Oui\"")));
  EXPECT_TRUE(overlaps[0].contains(QStringLiteral("\"Non\"")));
  EXPECT_EQ(ScreenCheck::EnglishQtTexts(window), QStringList({"texte anglais de Qt : Cancel"}));
  EXPECT_EQ(ScreenCheck::Check(window, true).size(), 3);
  EXPECT_EQ(ScreenCheck::Check(window).size(), 4);

  // Laid out, the same texts fit and nothing overlaps.
  QWidget laidOut;
  auto* layout = new QVBoxLayout(&laidOut);
  layout->addWidget(new QLabel(clipped->text()));
  auto* wraps = new QLabel(wrapped->text());
  wraps->setWordWrap(true);
  layout->addWidget(wraps);
  layout->addWidget(new QPushButton(QStringLiteral("Annuler")));
  laidOut.adjustSize();
  laidOut.show();
  EXPECT_EQ(ScreenCheck::Check(laidOut).join('\n').toStdString(), "");
}

// Pictures a desk draws, against each other and against the desk's widgets (a shelf here):
// sharing one pixel is an overlap, touching is not.
TEST_F(ScreenCheckTest, PlacesThatShareAPixelOverlapAndNeighboursDoNot) {
  QWidget desk;
  desk.resize(640, 480);
  auto* shelf = new QWidget(&desk);
  shelf->setGeometry(139, 184, 362, 73);
  desk.show();
  const QRect plate(234, 125, 187, 50);
  struct Case {
    QRect calendar;
    int overlaps;
  } cases[] = {{QRect(490, 121, 89, 64), 1},     // one row into the shelf
               {QRect(490, 121, 89, 63), 0},     // ends on the row above it
               {QRect(501, 121, 89, 200), 0},    // right beside it
               {QRect(150, 150, 100, 100), 2}};  // into the shelf and the plate
  for (const Case& c : cases) {
    const QStringList faults =
        ScreenCheck::OverlappingPlaces(desk, {{"plaque", plate}, {"calendrier", c.calendar}});
    EXPECT_EQ(faults.size(), c.overlaps) << faults.join('\n').toStdString();
  }
  // A picture button's text names its window: it is neither measured nor read.
  auto* picture = new QPushButton(QStringLiteral("Cancel"), &desk);
  picture->setGeometry(10, 10, 20, 20);
  picture->show();
  const auto pictures = [picture](const QWidget& widget) { return &widget == picture; };
  EXPECT_EQ(ScreenCheck::Check(desk, false, pictures).join('\n').toStdString(), "");
  EXPECT_EQ(ScreenCheck::Check(desk).size(), 2);
}

}  // namespace
}  // namespace jv::test
