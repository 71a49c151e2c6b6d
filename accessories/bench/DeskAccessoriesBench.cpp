// What a child waits for on a real desk window, offscreen, with the shipped themes and
// accessory libraries: a click on a theme in the desk changer to the new desk painted with its
// accessories, and a click on the photo frame to the photo window painted with its 84 stock
// pictures.
#include <benchmark/benchmark.h>

#include <QTest>

#include "CBitmapGridWnd.h"
#include "IniSettings.h"
#include "SettingsFolders.h"
#include "ShippedAccessoriesFixture.h"

namespace {

// The desk tests' family: Anna's desk with the shipped themes and accessories.
class Family : public jv::test::ShippedAccessoriesTest {
 public:
  // The screen of a desk at scale 1 or 2.
  explicit Family(int scale) {
    platform_.screen = scale == 1 ? jv::ScreenSize{800, 600} : jv::ScreenSize{1280, 1024};
    AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
    Start();
    Choose(1);
  }
  void TestBody() override {}
  using DeskScreensTest::Pump;
  using DeskScreensTest::WaitFor;
  using ShippedAccessoriesTest::AccessoryWindow;

  CDeskWin* Desk() const { return main_->DeskWin(); }
  // A click on the desk's accessory `id`, then its window once it shows.
  QWidget* Open(int id) {
    QTest::mouseClick(Desk(), Qt::LeftButton, {}, AccessoryOf(Desk(), id)->GetRect().center());
    WaitFor([&] { return AccessoryWindow() != nullptr; });
    return AccessoryWindow();
  }
  int DeskInUse() const {
    int desk = 0;
    jv::ReadIniInt(jv::GetKidIniSection(), "Desk", &desk, 0,
                   jv::GetKidIniPath(Desk()->Kid()->m_folderName, true));
    return desk;
  }
};

void BM_ThemeClickToPaintedDesk(benchmark::State& state) {
  Family family(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    QWidget* changer = family.Open(kDeskChangerAccessory);
    changer->grab();  // painted once, so that it takes a click
    CBitmapGridWnd* themes = jv::test::ChildOf<CBitmapGridWnd>(changer);
    // The other theme of the page: the first theme's neighbour, and back.
    const int wanted = family.DeskInUse() == 1 ? 2 : 1;
    const QPoint cell = themes->CellRects()[wanted - 1].center();
    state.ResumeTiming();
    QTest::mouseClick(themes, Qt::LeftButton, {}, cell);
    family.WaitFor([&] { return family.DeskInUse() == wanted && !family.AccessoryWindow(); });
    benchmark::DoNotOptimize(family.Desk()->grab());
  }
  state.SetLabel("decor11 <-> decor12, four accessories, scale " +
                 std::to_string(family.Desk()->GetScale()));
}
BENCHMARK(BM_ThemeClickToPaintedDesk)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_PhotoClickToPaintedWindow(benchmark::State& state) {
  Family family(int(state.range(0)));
  for (auto _ : state) {
    QWidget* photo = family.Open(kPhotoAccessory);
    benchmark::DoNotOptimize(photo->grab());
    state.PauseTiming();
    photo->close();
    Family::Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetLabel("84 stock pictures, scale " + std::to_string(family.Desk()->GetScale()));
}
BENCHMARK(BM_PhotoClickToPaintedWindow)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
