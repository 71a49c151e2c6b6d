// The calendar's cost, offscreen: a click on the calendar to its painted window when the
// child's calendar holds a note and a sticker on every day of its fourteen months.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "CCalendar.h"
#include "CCalendarWnd.h"
#include "CFullList.h"
#include "CMonthList.h"
#include "CMonthView.h"
#include "CalendarFile.h"
#include "MonthFacts.h"
#include "RegistryStore.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"

namespace {

constexpr char kChild[] = "Anna_Martin";

// A calendar with something on every day, written as the child's Calendar.inf.
void FillCalendar(const QString& kidDirPath) {
  const jv::calendar::CalendarDate today = jv::calendar::Today();
  jv::calendar::CalendarFile file(kidDirPath, kChild);
  const std::unique_ptr<CFullList> list = file.Load(today.month, today.year);
  for (int i = 0; i < list->GetCount(); ++i) {
    const CMonthObj* month = list->GetMonth(i);
    const int length = jv::calendar::FactsOf(month->m_month, month->m_year).length;
    for (int day = 1; day <= length; ++day) {
      month->m_days->SetNote(day, QStringLiteral("Piscine à %1 h\r\navec Zoé").arg(day % 12 + 8));
      month->m_days->SetSticker(day, 2 + day % 79);
    }
  }
  file.Save(*list);
}

void BM_CalendarClickToPaintedWindow(benchmark::State& state) {
  jv::test::TestRoot root;
  const std::filesystem::path install = root.root() / "JVC";
  std::filesystem::create_directories(install);
  std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / "libJVClndr.so",
                                  install / "libJVClndr.so");
  jv::RegistryStore::forDataRoot().setString(jv::Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                             "Install Path", install.string() + "/");
  const jv::ResourceLibrary library = jv::ResourceLibrary::load("JVClndr.dll");
  QWidget desk;
  DA_DESKINFO info;
  info.deskNumber = 1;
  info.scale = 1;
  CCalendar calendar(&desk);
  calendar.Load(&desk, &info, kChild, 40, 0, QPoint(10, 10), 0, QString(), QString(),
                library.module());
  std::filesystem::create_directories(calendar.GetKidDirPath().toStdString() + kChild);
  FillCalendar(calendar.GetKidDirPath());
  calendar.DoAction();
  const auto* opened = static_cast<CCalendarWnd*>(CCalendar::m_this.data());
  if (!opened->MonthView().Days() || opened->MonthView().Days()->GetCount() < 28) {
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

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
