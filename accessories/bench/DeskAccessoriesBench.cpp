// What a child waits for on a real desk window, offscreen, with the shipped themes and
// accessory libraries: a click on a theme in the desk changer to the new desk painted with its
// accessories, and a click on the photo frame to the photo window painted with its 84 stock
// pictures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "CBitmapGridWnd.h"
#include "DeskScreensFixture.h"
#include "IniSettings.h"
#include "ResourceModule.h"

namespace {

// The desk tests' family and install folder, with the shipped accessories registered.
class Family : public jv::test::DeskScreensTest {
 public:
  Family() {
    for (const char* library :
         {"libJVEmail.so", "libJVName.so", "libJVChngr.so", "libJVPhoto.so", "libJVIcnEdt.so"}) {
      std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / library,
                                      install() / library);
    }
    SetAccessories({"JVEmail.dll", "JVName.dll", "JVChngr.dll", "JVPhoto.dll"});
    jv::SetCurrentResourceModule(QStringLiteral("Joyvale"));
    AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
    Start();
    Choose(1);
  }
  void TestBody() override {}
  using DeskScreensTest::Pump;
  using DeskScreensTest::WaitFor;

  CDeskWin* Desk() const { return main_->DeskWin(); }
  QWidget* AccessoryWindow() const {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window != main_.get() && window != Desk()) return window;
    }
    return nullptr;
  }
  // A click on the desk's accessory `id`, then its window once it shows.
  QWidget* Open(int id) {
    for (const auto& accessory : Desk()->Theme().Accessories()) {
      if (accessory->GetAccessoryId() == id) {
        QTest::mouseClick(Desk(), Qt::LeftButton, {}, accessory->GetRect().center());
      }
    }
    WaitFor([&] { return AccessoryWindow() != nullptr; });
    return AccessoryWindow();
  }
  int DeskInUse() const {
    int desk = 0;
    jv::ReadIniInt(GetKidIniSection(), "Desk", &desk, 0,
                   GetKidIniPath(Desk()->Kid()->m_folderName, true));
    return desk;
  }
};

Family* TheFamily() {
  static Family* family = new Family;
  return family;
}

void BM_ThemeClickToPaintedDesk(benchmark::State& state) {
  Family& family = *TheFamily();
  for (auto _ : state) {
    state.PauseTiming();
    QWidget* changer = family.Open(kDeskChangerAccessory);
    changer->grab();  // painted once, so that it takes a click
    CBitmapGridWnd* themes = changer->findChild<CBitmapGridWnd*>();
    // The other theme of the page: the first theme's neighbour, and back.
    const int wanted = family.DeskInUse() == 1 ? 2 : 1;
    const QPoint cell = themes->CellRects()[wanted - 1].center();
    state.ResumeTiming();
    QTest::mouseClick(themes, Qt::LeftButton, {}, cell);
    family.WaitFor([&] { return family.DeskInUse() == wanted && !family.AccessoryWindow(); });
    benchmark::DoNotOptimize(family.Desk()->grab());
  }
  state.SetLabel("decor11 <-> decor12, four accessories");
}
BENCHMARK(BM_ThemeClickToPaintedDesk)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PhotoClickToPaintedWindow(benchmark::State& state) {
  Family& family = *TheFamily();
  for (auto _ : state) {
    QWidget* photo = family.Open(kPhotoAccessory);
    benchmark::DoNotOptimize(photo->grab());
    state.PauseTiming();
    photo->close();
    Family::Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetLabel("84 stock pictures");
}
BENCHMARK(BM_PhotoClickToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete TheFamily();
  return 0;
}
