// A child's real desk on the test X server with the shipped calendar library registered as a
// first run registers it: the calendar picture of the theme shows today's month abbreviation
// over today's day in the theme's date box; and, driven with the pointer and the keyboard as a
// child drives it, Anna opens the calendar, goes to next month, picks the 14th, turns the
// sticker box to its second page and sticks its third sticker, writes a note, prints the month
// on the PDF printer of Printer.inf, closes, and finds everything again when she reopens it.
// Screenshots build/screenshots/calendar-desk.png and calendar-window.png.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <chrono>

#include "CDDB.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CPrintSettings.h"
#include "DeskScreensFixture.h"
#include "IniSettings.h"
#include "PrinterFile.h"
#include "ResourceModule.h"
#include "SettingsFolders.h"
#include "X11Input.h"
#include "XdgFolders.h"

namespace jv::test {
namespace {

// The calendar window's parts, in design pixels.
constexpr QSize kCalendarSize(535, 400);
constexpr QPoint kGridCorner(210, 39);
constexpr QSize kCellPitch(45, 57);
constexpr QSize kCell(42, 54);
constexpr int kCellInset = 3;
constexpr QPoint kStickerArea(3, 1);
constexpr int kSticker = 36;
constexpr int kNextMonthId = 9110;
constexpr int kPrintId = 9050;
constexpr int kStopId = 1200;
constexpr int kNextStickerPageId = 9090;

QImage Screen() {
  QTest::qWait(300);
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The cell of `day` in the calendar window at scale `s`, in the window.
QRect DayCell(QDate month, int day, int s) {
  using namespace std::chrono;
  const year_month_day first{year(month.year()), std::chrono::month(unsigned(month.month())),
                             std::chrono::day(1)};
  const int slot = int(weekday(sys_days(first)).c_encoding()) + day - 1;
  const QPoint corner = kGridCorner + QPoint(slot % 7 * kCellPitch.width() + kCellInset,
                                             slot / 7 * kCellPitch.height() + kCellInset);
  return QRect(corner * s, kCell * s);
}

// Types as the child does: small letters and spaces on the keyboard, the others (capitals,
// accented letters) as the keys' text to the widget that has the focus.
void TypeText(const QString& text) {
  for (const QChar c : text) {
    if ((c >= u'a' && c <= u'z') || c == u' ') {
      pressKey(xcb_keysym_t(c.unicode()));
    } else if (QWidget* focus = QApplication::focusWidget()) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(focus, &press);
    }
  }
  QTest::qWait(100);
}

int PageCount(const QString& pdf) {
  QProcess info;
  info.start("pdfinfo", {pdf});
  if (!info.waitForFinished()) return -1;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

class DeskCalendarX11Test : public DeskScreensTest {
 protected:
  DeskCalendarX11Test() {
    std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / "libJVClndr.so",
                                    install() / "libJVClndr.so");
    SetAccessories({"JVClndr.dll"});
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
  }
  ~DeskCalendarX11Test() override { CDDB::SetStaticPalette(nullptr); }

  // Anna's desk on the whole test screen, her tile picked after the guest's; null when it did
  // not show.
  CDeskWin* OpenAnnasDesk() {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    platform_.screen = {screen.width(), screen.height()};
    AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
    Start();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    Choose(1);
    CDeskWin* desk = main_->DeskWin();
    if (!desk || !QTest::qWaitFor([&] { return desk->isVisible(); }, 5000)) return nullptr;
    return desk;
  }
  QWidget* OpenCalendar(CDeskWin* desk) {
    for (const auto& accessory : desk->Theme().Accessories()) {
      if (accessory->GetAccessoryId() == kCalendarAccessory) {
        clickAt(desk->mapToGlobal(accessory->GetRect().center()));
      }
    }
    QWidget* window = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (window = AccessoryWindow()) != nullptr; }, 5000));
    if (window) {
      EXPECT_TRUE(waitExposed(*window));
    }
    QTest::qWait(200);
    return window;
  }
  QWidget* AccessoryWindow() const {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window->windowTitle() == "Main Calendar Window") return window;
    }
    return nullptr;
  }
  static CImageButton* ButtonOf(QWidget* window, int id) {
    for (CImageButton* button : window->findChildren<CImageButton*>()) {
      if (button->GetDlgCtrlID() == id) return button;
    }
    ADD_FAILURE() << "no button " << id;
    return nullptr;
  }
  static void Press(QWidget* window, int id) {
    if (CImageButton* button = ButtonOf(window, id)) {
      clickAt(button->mapToGlobal(button->rect().center()));
      QTest::qWait(150);
    }
  }
  static QPlainTextEdit* NoteBox(QWidget* window) {
    return window->findChild<QPlainTextEdit*>(QStringLiteral("note"));
  }

  std::unique_ptr<Palette> palette_;
};

TEST_F(DeskCalendarX11Test, TheDeskShowsTodaysDateInTheThemesBox) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QDate today = QDate::currentDate();
  CDeskWin* desk = OpenAnnasDesk();
  ASSERT_NE(desk, nullptr);
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  QTest::qWait(400);

  CAccessory* calendar = nullptr;
  for (const auto& accessory : desk->Theme().Accessories()) {
    if (accessory->GetAccessoryId() == kCalendarAccessory) calendar = accessory.get();
  }
  ASSERT_NE(calendar, nullptr) << "the calendar library was not loaded";
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  EXPECT_TRUE(shot.save(screenshotPath(QStringLiteral("calendar-desk.png"))));
  if (today != QDate::currentDate()) GTEST_SKIP() << "midnight passed during the test";

  // What the calendar paints, and its picture alone: the difference is the date, and it lies
  // in the first theme's date box (18, 44) .. (62, 76), its month over its day.
  const int s = desk->GetScale();
  const QRect place = calendar->GetRect();
  QImage painted(desk->size(), QImage::Format_RGB32), bare(desk->size(), QImage::Format_RGB32);
  painted.fill(Qt::white);
  bare.fill(Qt::white);
  RasterDC paintedDc(&painted), bareDc(&bare);
  calendar->Paint(&paintedDc, false, s, desk);
  calendar->CAccessory::Paint(&bareDc, false, s, desk);
  const QRect box(place.topLeft() + QPoint(18, 44) * s, QSize(44, 32) * s);
  const QPoint onScreen = desk->mapToGlobal(QPoint(0, 0));
  int upper = 0, lower = 0, outside = 0;
  for (int y = place.top(); y <= place.bottom(); ++y) {
    for (int x = place.left(); x <= place.right(); ++x) {
      if (painted.pixel(x, y) == bare.pixel(x, y)) continue;
      if (!box.adjusted(-2, 0, 2, 8 * s).contains(x, y)) {
        ++outside;
      } else {
        (y < box.top() + box.height() / 2 ? upper : lower)++;
      }
      // The desk shows what the calendar painted.
      EXPECT_EQ(shot.pixel(onScreen + QPoint(x, y)), painted.pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_GT(upper, 10) << "the month abbreviation";
  EXPECT_GT(lower, 5) << "the day";
  EXPECT_EQ(outside, 0);
}

TEST_F(DeskCalendarX11Test, AnnaSticksAStickerWritesANotePrintsAndFindsThemAgain) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  CDeskWin* desk = OpenAnnasDesk();
  ASSERT_NE(desk, nullptr);
  const std::string folder = desk->Kid()->m_folderName;
  // The child may print; the adults chose the PDF printer, which writes into the documents
  // folder of a home of the test's own.
  WriteIniString(GetKidIniSection(), "IsPrintingAllowed", "1", GetKidIniPath(folder, true));
  root_.set("HOME", (root_.base() / "home").string());
  PrinterFileRecord record;
  record.driver = "PDF";
  std::filesystem::create_directories(CPrintSettings().GetPath().parent_path());
  ASSERT_TRUE(WritePrinterFileRecord(CPrintSettings().GetPath(), record));
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  QTest::qWait(300);

  QWidget* window = OpenCalendar(desk);
  ASSERT_NE(window, nullptr);
  const int s = window->width() / kCalendarSize.width();
  ASSERT_GE(s, 1);
  EXPECT_EQ(window->size(), kCalendarSize * s);
  EXPECT_TRUE(desk->InAccessoryMode());

  // Next month, its 14th.
  const QDate nextMonth = QDate::currentDate().addMonths(1);
  Press(window, kNextMonthId);
  const QRect fourteenth = DayCell(nextMonth, 14, s);
  clickAt(window->mapToGlobal(fourteenth.center()));
  QTest::qWait(150);

  // The sticker box's second page, its third sticker: sticker 23.
  QWidget* stickers = nullptr;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (child->windowTitle() == "Icon Box of Calendar") stickers = child;
  }
  ASSERT_NE(stickers, nullptr);
  Press(stickers, kNextStickerPageId);
  const QPoint third = (kStickerArea + QPoint(2 * kSticker + kSticker / 2, kSticker / 2)) * s;
  clickAt(stickers->mapToGlobal(third));
  QTest::qWait(150);

  // The note, typed into the note box, which has the focus.
  QPlainTextEdit* note = NoteBox(window);
  ASSERT_NE(note, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return note->hasFocus(); }, 2000));
  TypeText(QString::fromUtf8("Anniversaire de Zoé"));
  EXPECT_EQ(note->toPlainText(), QString::fromUtf8("Anniversaire de Zoé"));

  // Printing gives one page on the PDF printer.
  std::filesystem::path documentsFolder = XdgFolders::userFolder(XdgFolders::UserFolder::Documents);
  if (documentsFolder.empty()) documentsFolder = XdgFolders::home();
  const QDir documents(QString::fromStdString(documentsFolder.string()));
  Press(window, kPrintId);
  QStringList printed;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        printed = documents.entryList({"Calendar*.pdf"}, QDir::Files);
        return !printed.isEmpty();
      },
      10000));
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(PageCount(documents.filePath(printed.front())), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 5000));

  // Closed with Stop, the desk is the child's again.
  Press(window, kStopId);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  EXPECT_FALSE(desk->InAccessoryMode());
  EXPECT_TRUE(std::filesystem::exists(GetKidIniPath(folder, false) + "/Calendar.inf"));

  // Reopened: next month's 14th holds the sticker, the note and its mark.
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  window = OpenCalendar(desk);
  ASSERT_NE(window, nullptr);
  Press(window, kNextMonthId);
  const QImage before = window->grab().toImage();
  clickAt(window->mapToGlobal(fourteenth.center()));
  QTest::qWait(200);
  EXPECT_EQ(NoteBox(window)->toPlainText(), QString::fromUtf8("Anniversaire de Zoé"));
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  const QImage shot = Screen();
  const QRect onScreen(window->mapToGlobal(QPoint(0, 0)), window->size());
  const QImage calendar = shot.copy(onScreen);
  EXPECT_TRUE(calendar.save(screenshotPath(QStringLiteral("calendar-window.png"))));
  // The cell shows "NOTE" at its top and the sticker at its bottom, over the cell's colour.
  const auto inks = [&](const QImage& image, const QRect& area, QRgb background) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) != background;
    }
    return count;
  };
  const QRect noteMark(fourteenth.center().x() - 5 * s, fourteenth.top() + 2, 20 * s, 7 * s);
  const QRect sticker(fourteenth.left() + 2, fourteenth.bottom() - 1 - (kSticker + 2) * s,
                      kSticker * s, kSticker * s);
  const QRgb cellColour = before.pixel(fourteenth.topRight() + QPoint(-2, 2));
  EXPECT_GT(inks(before, noteMark, cellColour), 10);
  EXPECT_GT(inks(before, sticker, cellColour), 100);
  EXPECT_EQ(calendar.pixel(fourteenth.topRight() + QPoint(-2, 2)), qRgb(255, 255, 0));
  Press(window, kStopId);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
}

}  // namespace
}  // namespace jv::test
