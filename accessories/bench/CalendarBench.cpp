// The calendar's costs, offscreen, with a note and a sticker on every day of its fourteen
// months: reading and rolling the child's Calendar.inf, writing it back, and printing the
// fullest month to a PDF file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <filesystem>

#include "CImage.h"
#include "CalendarFile.h"
#include "CalendarPrint.h"
#include "TestRoot.h"

namespace {

using namespace jv::calendar;

constexpr int kMonth = 3;  // March 2024: 31 days and a sixth row
constexpr int kYear = 2024;

struct FullCalendar {
  jv::test::TestRoot root;
  QString kids = QString::fromStdString((root.root() / "Enfants").string());
  std::unique_ptr<CFullList> list = std::make_unique<CFullList>();

  FullCalendar() {
    std::filesystem::create_directories(root.root() / "Enfants" / "Anna_Martin");
    list->Build(kMonth, kYear);
    for (int i = 0; i < list->GetCount(); ++i) {
      for (int day = 1; day <= 31; ++day) {
        list->GetMonthDays(i)->SetNote(
            day, QStringLiteral("Jour %1 : piscine avec papa,\r\npuis goûter chez Zoé et devoirs")
                     .arg(day));
        list->GetMonthDays(i)->SetSticker(day, 2 + (day + i) % 79);
      }
    }
    CalendarFile file(kids, "Anna_Martin");
    file.Load(kMonth, kYear);
    file.Save(*list);
  }
};

// A sticker page of twenty discs on a transparent ground.
std::unique_ptr<CImage> StickerPage() {
  QImage page(180, 144, QImage::Format_Indexed8);
  QList<QRgb> colours(256, qRgb(255, 255, 255));
  for (int i = 1; i <= 20; ++i) colours[i] = qRgb(12 * i, 255 - 12 * i, 90);
  colours[0] = qRgb(0, 0, 0);
  page.setColorTable(colours);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 180; ++x) {
      const int dx = x % 36 - 18, dy = y % 36 - 18;
      page.setPixel(x, y, dx * dx + dy * dy < 200 ? 1 + (y / 36) * 5 + x / 36 : 10);
    }
  }
  auto picture = std::make_unique<CImage>(page);
  picture->Mask();
  return picture;
}

void BM_CalendarLoadAndSave(benchmark::State& state) {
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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
