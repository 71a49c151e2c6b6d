// The picture chooser offscreen: its pages, a pick, the icon editor, the importers of icons
// and pictures, Cancel, help, and the display scale it switches and puts back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include "CBitmapGridWnd.h"
#include "CEditIcon.h"
#include "CImportDlg.h"
#include "CImportIconDlg.h"
#include "CImportPictDlg.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "EditorArt.h"
#include "EditorTestSupport.h"
#include "FakeDeskPlatform.h"
#include "GridMessages.h"
#include "IconFile.h"
#include "IconFiles.h"
#include "PictureFiles.h"
#include "PictureHelp.h"
#include "ProgramHelp.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"
#include "WhenShown.h"

namespace fs = std::filesystem;
using jv::test::IconFileOf;
using jv::test::Plain;
using jv::test::WhenShown;

namespace {

// Sets up what a chooser needs: a data root, the icon editor's library and an application on a
// fake platform. The members' order matters: app_ is built on platform_, so it must come after it
// and be destroyed before it, and root_ outlives them all.
class PictureChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library has to be installed in the test's root before it can be loaded from there.
    jv::test::InstallIconEditorLibrary(root_.root());
    library_ = jv::ResourceLibrary::load(jv::iconedit::kEditorLibrary);
    ASSERT_TRUE(library_.isLoaded()) << library_.error();
  }

  // The chooser of the program and site settings: the 150 desk pictures, 5 × 5 a page.
  std::unique_ptr<CImportDlg> DeskChooser() {
    auto chooser = std::make_unique<CImportDlg>(1800, nullptr, true, QStringLiteral("Joyvale"), 150,
                                                5, 5, app_);
    // The chooser starts on picture 1805, the sixth of the desk pictures; tests that expect no
    // change look for this number again.
    const CImage current(1805, QStringLiteral("Joyvale"));
    chooser->SetCurrentImage(&current);
    return chooser;
  }

  jv::test::TestRoot root_;
  jv::ResourceLibrary library_;
  jv::test::FakeDeskPlatform platform_;
  jv::CJoyvaleApp app_{platform_};
};

// The desk pictures fill 150 / 25 = 6 pages and the children's 84 / 12 = 7. Scroll positions count
// from 0, so the last ones are 5 and 6.
TEST_F(PictureChooserTest, PagesOfBothConfigurations) {
  struct Case {
    int firstId;
    jv::ResourceModule library;
    int count, rows, columns, lastPage;
  };
  const Case cases[] = {{1800, QStringLiteral("Joyvale"), 150, 5, 5, 5},
                        {1700, library_.module(), 84, 4, 3, 6}};
  for (const Case& c : cases) {
    CImportDlg chooser(c.firstId, nullptr, true, c.library, c.count, c.rows, c.columns, app_);
    chooser.show();
    EXPECT_EQ(chooser.ScrollBar()->minimum(), 0);
    EXPECT_EQ(chooser.ScrollBar()->maximum(), c.lastPage) << c.count;
    EXPECT_EQ(chooser.Grid()->GetPageSize(), c.rows * c.columns);
    // The scroll bar moves by pages, the grid counts pictures: at the end of the desk pictures the
    // first one shown is 5 × 25 = 125, and one step back it is 100.
    chooser.ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(chooser.Grid()->FirstVisibleItem(), c.lastPage * c.rows * c.columns);
    chooser.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(chooser.Grid()->FirstVisibleItem(), (c.lastPage - 1) * c.rows * c.columns);
  }
}

// A pick is simulated by the grid's own message instead of a mouse click, so the test does not
// depend on where the cells lie.
TEST_F(PictureChooserTest, APickReplacesTheCurrentPictureWithoutMask) {
  auto chooser = DeskChooser();
  chooser->show();
  // The event queue takes ownership of the event, so it must be created with new; processEvents
  // then delivers it before the checks.
  QCoreApplication::postEvent(chooser.get(),
                              new GridMessageEvent(WM_GRIDACTIVATE, chooser->Grid(), 42));
  QCoreApplication::processEvents();
  const CImage* current = chooser->GetCurrentImage();
  ASSERT_TRUE(current && current->IsLoaded());
  // Item 42 counted from the first picture, 1800, gives 1842.
  EXPECT_EQ(current->GetSource(), QStringLiteral("1842"));
  EXPECT_TRUE(current->IsFromResource());
  EXPECT_EQ(current->GetMask(), nullptr);
  // Grabbing forces a paint offscreen. The mask used for painting must not stay on the current
  // picture afterwards.
  chooser->grab();  // painted masked, and left without mask
  EXPECT_EQ(chooser->GetCurrentImage()->GetMask(), nullptr);
}

// An edited picture no longer belongs to a resource, and its source becomes the pattern *.BMP in
// place of a number.
TEST_F(PictureChooserTest, TheEditorsWorkComesBackAsTheAdultsOwnPicture) {
  auto chooser = DeskChooser();
  chooser->show();
  // The handler is set up before OnCustomize, because the editor it acts on is opened by that
  // call.
  WhenShown<CEditIcon>([](CEditIcon& editor) {
    editor.Session().Clear();
    editor.accept();
  });
  chooser->OnCustomize();
  const CImage* current = chooser->GetCurrentImage();
  EXPECT_EQ(current->GetSource(), QStringLiteral("*.BMP"));
  EXPECT_FALSE(current->IsFromResource());
  EXPECT_EQ(current->GetSize(), QSize(32, 32));
  // Clearing leaves the transparent index 10, so finding it in the middle shows that the editor's
  // work came back and not the former picture.
  EXPECT_EQ(current->Bitmap().pixelIndex(16, 16), 10);
}

// The photo is 200 × 150, yet the result stays 32 × 32: the import fills the current picture and
// does not replace its size.
TEST_F(PictureChooserTest, AnImportedPictureIsStretchedOverTheCurrentOne) {
  const fs::path png = root_.base() / "photo.png";
  jv::test::WriteBytes(png, jv::test::Encode(jv::test::PhotoLikePicture({200, 150}), "PNG"));
  auto chooser = DeskChooser();
  // The file is answered by a function in place of the file dialog, which the test could not
  // operate.
  chooser->SetFileChooser([&png] { return QString::fromStdString(png.string()); });
  chooser->show();
  WhenShown<CImportPictDlg>([](CImportPictDlg& importer) { importer.accept(); });
  chooser->OnImport();
  const CImage* current = chooser->GetCurrentImage();
  EXPECT_EQ(current->GetSize(), QSize(32, 32));
  EXPECT_EQ(current->GetSource(), QStringLiteral("*.BMP"));
  EXPECT_FALSE(current->IsFromResource());
  EXPECT_NE(current->GetMask(), nullptr);  // the chooser is transparent
  // The PNG is converted into a passing BMP file on the way, and that file must be gone after the
  // import. The check also fails when the folder was never made, since is_empty throws on a
  // missing path.
  EXPECT_TRUE(fs::is_empty(root_.root() / "tmp"));
}

// Runs the same import for three kinds of source: an icon file with two icons, a Desktop Entry
// that names a theme icon, and a drawing. All three are arranged to give a blue icon.
TEST_F(PictureChooserTest, IconsFromFilesLandInTheCentre) {
  const fs::path ico = root_.base() / "two.ico";
  jv::test::WriteBytes(ico, IconFileOf({Plain(qRgb(255, 0, 0)), Plain(qRgb(0, 0, 255))}));
  // A program's Desktop Entry names its icon in the theme.
  const fs::path theme = root_.base() / "shared" / "icons" / "hicolor";
  fs::create_directories(theme / "32x32" / "apps");
  // The file name must match the Icon key of the Desktop Entry written below, which gives neither
  // folder nor extension.
  Plain(qRgb(0, 0, 255)).save(QString::fromStdString((theme / "32x32/apps/jvgame.png").string()));
  const fs::path desktop = root_.base() / "game.desktop";
  jv::test::WriteBytes(desktop,
                       "[Desktop Entry]\nType=Application\nName=Jeu\nExec=jvgame\n"
                       "Icon=jvgame\n");
  // The number of icons decides whether the importer has anything to page through: two in the icon
  // file, one for the Desktop Entry.
  EXPECT_EQ(jv::pictures::ReadIcons(QString::fromStdString(ico.string())).size(), 2u);
  EXPECT_EQ(jv::pictures::ReadIcons(QString::fromStdString(desktop.string())).size(), 1u);
  // A scalable icon is drawn at the icon size: an 8 × 8 drawing, blue but for its top-left
  // corner, fills the 32 × 32 icon.
  const fs::path svg = root_.base() / "drawn.svg";
  jv::test::WriteBytes(svg,
                       "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                       "<path d='M1 0H8V8H0V1H1Z' fill='#0000ff'/></svg>");

  const int blue = jv::test::DeskIndex(qRgb(0, 0, 255));
  struct Case {
    fs::path file;
    bool next;
    int index;
  };
  // The icon file's red icon comes first, so blue is reached only by moving on to index 1; the
  // other two sources have just index 0.
  for (const Case& c : {Case{ico, true, 1}, Case{desktop, false, 0}, Case{svg, false, 0}}) {
    auto chooser = DeskChooser();
    chooser->SetFileChooser([&c] { return QString::fromStdString(c.file.string()); });
    WhenShown<CImportIconDlg>([&c](CImportIconDlg& importer) {
      // At the first icon there is nothing to go back to, so Previous is hidden. Next is hidden at
      // the last icon, which is the second after a click or the first when there is only one.
      EXPECT_FALSE(importer.PreviousButton()->isVisible());
      if (c.next) importer.NextButton()->click();
      EXPECT_FALSE(importer.NextButton()->isVisible());
      importer.accept();
    });
    chooser->OnImport();
    const CImage* current = chooser->GetCurrentImage();
    // Unlike an imported picture, an icon keeps its file's path as source, together with its index
    // in that file.
    EXPECT_EQ(current->GetSource(), QString::fromStdString(c.file.string()));
    EXPECT_EQ(current->GetIconIndex(), c.index);
    EXPECT_FALSE(current->IsFromResource());
    ASSERT_NE(current->GetMask(), nullptr);
    // The mask is taken off a copy, so the chooser's own picture keeps its mask while the plain
    // indices are read.
    CImage flat(current, nullptr);
    flat.UnMask();
    // The drawing leaves one unit of its 8 × 8 grid empty at the top left, which becomes 4 × 4
    // pixels at the icon size. Pixel (0, 0) is therefore transparent, while (0, 31) lies in the
    // blue part.
    EXPECT_EQ(flat.Bitmap().pixelIndex(0, 0), 10);
    EXPECT_EQ(flat.Bitmap().pixelIndex(0, 31), blue);  // 32 × 32 icon at (0, 0) of 32 × 32
  }
}

// A source without icons must end in a message and leave the current picture alone.
TEST_F(PictureChooserTest, ProgramFilesHaveNoIconAndChangeNothing) {
  const fs::path exe = root_.base() / "game.exe";
  jv::test::WriteBytes(exe, "MZ\x90");
  auto chooser = DeskChooser();
  chooser->SetFileChooser([&exe] { return QString::fromStdString(exe.string()); });
  QString shown;
  // The message is copied while the box is still open, since the box must be closed before
  // OnImport can go on; the checks follow after that.
  WhenShown<QMessageBox>([&shown](QMessageBox& box) {
    shown = box.windowTitle() + " / " + box.text();
    box.accept();
  });
  chooser->OnImport();
  // The text is compared exactly, including its trailing spaces.
  EXPECT_EQ(shown, QStringLiteral("Error / Aucune icône présente          "));
  EXPECT_EQ(chooser->GetCurrentImage()->GetSource(), QStringLiteral("1805"));
}

// The scale belongs to the application, not to the chooser, so it has to be 1 while the chooser
// exists and 2 again once the chooser is gone.
TEST_F(PictureChooserTest, CancelDropsThePictureAndTheScaleComesBack) {
  app_.SetDisplayScale(2);
  ASSERT_EQ(app_.GetDisplayScale(), 2);
  int helpContext = 0;
  // The handler writes to a local variable by reference, so it must be taken out again before the
  // test ends.
  jv::SetProgramHelpHandlers({[&helpContext](int context) { helpContext = context; }, {}});
  {
    auto chooser = DeskChooser();
    EXPECT_EQ(app_.GetDisplayScale(), 1);
    // The help button is found by its text, mnemonic included; a changed label would leave
    // helpContext at 0 and fail the check.
    for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("&Aide")) button->click();
    }
    EXPECT_EQ(helpContext, 16);
    chooser->reject();
    // After Cancel the chooser answers null, so callers must be ready for no picture at all.
    EXPECT_EQ(chooser->GetCurrentImage(), nullptr);
  }
  EXPECT_EQ(app_.GetDisplayScale(), 2);
  jv::SetProgramHelpHandlers({});
}

// Every filter is in the toolkit's form, offers what this system has and no Windows program
// files; the first one takes every picture and icon source the chooser imports.
TEST(PictureChooserFilterTest, TheFileDialogOffersEveryKindOfPicture) {
  const QStringList filters = CImportDlg::ImportFilters();
  ASSERT_EQ(filters.size(), 8);
  // A filter is a name without brackets, a space and then a bracketed list of patterns, each a
  // star alone or a star with a lower-case extension. Both "(*.ico *.svg)" and "(*)" fit.
  const QRegularExpression form(QStringLiteral("^[^()]+ \\((\\*(\\.[a-z]+)? ?)+\\)$"));
  for (const QString& filter : filters) {
    EXPECT_TRUE(form.match(filter).hasMatch()) << filter.toStdString();
    EXPECT_FALSE(filter.contains(QStringLiteral(".exe")) || filter.contains(QStringLiteral(".dll")))
        << filter.toStdString();
  }
  for (const char* pattern :
       {"*.bmp", "*.gif", "*.jpg", "*.jpeg", "*.png", "*.pcx", "*.ico", "*.svg", "*.desktop"}) {
    EXPECT_TRUE(filters[0].contains(QLatin1String(pattern))) << pattern;
  }
  // The positions in the list are fixed by this test: icons come fourth and the filter for all
  // files last.
  EXPECT_EQ(filters[3], QStringLiteral("Icônes (*.desktop *.ico *.svg *.png)"));
  EXPECT_EQ(filters.last(), QStringLiteral("Tous les fichiers (*)"));
}

}  // namespace

namespace {

// The child record takes its picture through the library's KIDICONINF record.
TEST(ChildPictureRecordTest, ANewChildGetsOneOfTheLibrarysPictures) {
  // Builds its own root and library, as it needs no chooser or application.
  jv::test::TestRoot root;
  jv::test::InstallIconEditorLibrary(root.root());
  CKid kid(nullptr);
  CImage* picture = kid.GetImage();
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->IsLoaded());
  const int id = picture->GetSource().toInt();
  // The library's 84 pictures are numbered from 1700, so the last is 1700 + 83 = 1783. A range is
  // checked because the test does not fix which one a new child gets.
  EXPECT_GE(id, 1700);
  EXPECT_LE(id, 1783);
  const jv::ResourceLibrary library = jv::ResourceLibrary::load(jv::iconedit::kEditorLibrary);
  // Loading the same number straight from the library must give the same bitmap, so the record's
  // number and its picture belong together.
  EXPECT_EQ(picture->Bitmap(), CImage(unsigned(id), library.module()).Bitmap());
}

}  // namespace
