// The calendar's costs, offscreen, with a note and a sticker on every day of its fourteen
// months: reading and rolling the child's Calendar.inf, writing it back, printing the fullest
// month to a PDF file, and a click on the calendar to its painted window.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <filesystem>

#include "CCalendar.h"
#include "CCalendarWnd.h"
#include "CImage.h"
#include "CMonthView.h"
#include "CalendarFile.h"
#include "CalendarPrint.h"
#include "RegistryStore.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"

namespace {

using namespace jv::calendar;

constexpr int kMonth = 3;  // March 2024: 31 days and a sixth row
constexpr int kYear = 2024;

// Members are built in the order they are declared, so root has to stay first: kids takes its path
// from root.root(). It is also destroyed last.
struct FullCalendar {
  jv::test::TestRoot root;
  QString kids = QString::fromStdString((root.root() / "Enfants").string());
  std::unique_ptr<CFullList> list = std::make_unique<CFullList>();

  explicit FullCalendar(int month = kMonth, int year = kYear) {
    std::filesystem::create_directories(root.root() / "Enfants" / "Anna_Martin");
    // Build comes before the loop because GetCount and GetMonthDays work on the months it makes.
    list->Build(month, year);
    for (int i = 0; i < list->GetCount(); ++i) {
      for (int day = 1; day <= 31; ++day) {
        list->GetMonthDays(i)->SetNote(
            day, QStringLiteral("Jour %1 : piscine avec papa,\r\npuis goûter chez Zoé et devoirs")
                     .arg(day));
        // Numbers start at 2: day 1 of entry 0 gets 2 + 1 = 3, and day 31 of entry 13 gets 2 + 44
        // = 46. Neighbouring days, and the same day in neighbouring months, thus get different
        // stickers.
        list->GetMonthDays(i)->SetSticker(day, 2 + (day + i) % 79);
      }
    }
    // The list that Load returns is dropped here; what Save writes is the filled list.
    CalendarFile file(kids, "Anna_Martin");
    file.Load(month, year);
    file.Save(*list);
  }
};

// A sticker page of twenty discs on a transparent ground.
std::unique_ptr<CImage> StickerPage() {
  // Five columns by four rows of 36-pixel cells make the twenty discs.
  QImage page(180, 144, QImage::Format_Indexed8);
  QList<QRgb> colours(256, qRgb(255, 255, 255));
  for (int i = 1; i <= 20; ++i) colours[i] = qRgb(12 * i, 255 - 12 * i, 90);
  colours[0] = qRgb(0, 0, 0);
  page.setColorTable(colours);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 180; ++x) {
      const int dx = x % 36 - 18, dy = y % 36 - 18;
      // The offset from the cell's centre decides whether a pixel is in the disc, whose radius is
      // about 14. At x 100, y 50 the offset is (10, -4), 100 + 16 is under 200, and the index is 1
      // + 1 * 5 + 2 = 8.
      page.setPixel(x, y, dx * dx + dy * dy < 200 ? 1 + (y / 36) * 5 + x / 36 : 10);
    }
  }
  auto picture = std::make_unique<CImage>(page);
  picture->Mask();
  return picture;
}

void BM_CalendarLoadAndSave(benchmark::State& state) {
  // Filling the calendar happens before the loop, so it is not timed. Each pass then reads the
  // file that the pass before it wrote.
  FullCalendar calendar;
  for (auto _ : state) {
    CalendarFile file(calendar.kids, "Anna_Martin");
    std::unique_ptr<CFullList> list = file.Load(kMonth, kYear);
    benchmark::DoNotOptimize(list->GetMonthDays(1)->GetCount());
    file.Save(*list);
  }
}
BENCHMARK(BM_CalendarLoadAndSave)->Unit(benchmark::kMillisecond);

void BM_CalendarPrintFullMonthToPdf(benchmark::State& state) {
  FullCalendar calendar;
  const std::unique_ptr<CImage> page = StickerPage();
  PrintedMonth content;
  content.month = DisplayedMonthAt(0, {kMonth, 14, kYear});
  content.days = calendar.list->GetMonthDays(1);
  content.kidName = "Anna_Martin";
  // The lambda holds a reference to page, which must live as long as content is printed from.
  content.sticker = [&page](int k) { return StickerPrintImage(*page, k); };
  const QString pdf = QString::fromStdString((calendar.root.base() / "month.pdf").string());
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (!PrintCalendarMonth(&printer, content)) state.SkipWithError("the printer did not start");
  }
}
BENCHMARK(BM_CalendarPrintFullMonthToPdf)->Unit(benchmark::kMillisecond);

void BM_CalendarClickToPaintedWindow(benchmark::State& state) {
  // Nothing passed to the accessory below names a month, so the months are filled around today
  // instead of kMonth and kYear.
  const CalendarDate today = Today();
  FullCalendar full(today.month, today.year);
  // The plug-in in the install folder, for its pictures.
  const std::filesystem::path install = full.root.root() / "JVC";
  std::filesystem::create_directories(install);
  // The link and the Install Path setting are both put in place before the library is loaded. It
  // is asked for as JVClndr.dll, though the linked file is libJVClndr.so.
  std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / "libJVClndr.so",
                                  install / "libJVClndr.so");
  jv::RegistryStore::forDataRoot().setString(jv::Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                             "Install Path", install.string() + "/");
  const jv::ResourceLibrary library = jv::ResourceLibrary::load("JVClndr.dll");
  QWidget desk;
  DA_DESKINFO info;
  info.deskNumber = 1;
  info.scale = 1;
  // Declared after desk and library, so it is destroyed before the widget and the module it was
  // given.
  CCalendar calendar(&desk);
  calendar.Load(&desk, &info, "Anna_Martin", 40, 0, QPoint(10, 10), 0, QString(), QString(),
                library.module());
  calendar.DoAction();
  const auto* opened = static_cast<CCalendarWnd*>(CCalendar::m_this.data());
  if (!opened->MonthView().Days() || opened->MonthView().Days()->GetCount() < 28) {
    // An error reported before the loop makes the loop run zero times, so no time is given for an
    // unread calendar.
    state.SkipWithError("the calendar did not read");
  }
  delete opened;
  for (auto _ : state) {
    calendar.DoAction();
    QWidget* window = CCalendar::m_this;
    QImage painted(window->size(), QImage::Format_RGB32);
    QPainter painter(&painted);
    window->render(&painter);
    painter.end();
    benchmark::DoNotOptimize(painted.bits());
    delete window;
  }
}
BENCHMARK(BM_CalendarClickToPaintedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
