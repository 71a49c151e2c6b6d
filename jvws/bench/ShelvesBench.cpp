// Repaint times of the desk's grids, offscreen: the three desk shelves (fifteen tiles with
// captions) at scale 1 and 2, and a fitted grid of 600 items paged through.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "CAppTabGriddie.h"
#include "CDimmingBitmapGridWnd.h"
#include "GridTestSupport.h"

namespace {

const char* const kTitles[] = {"Jeux", "Dessin", "Calculatrice", "Musique",
                               "Mon grand livre de coloriage des animaux de la ferme"};

// A tile picture with transparent corners, masked as the desk masks its tiles.
std::unique_ptr<CImage> tilePicture(int grey) {
  QImage bitmap = jv::test::GreySquare(grey);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) bitmap.setPixel(x, y, 10);
  }
  auto picture = std::make_unique<CImage>(bitmap);
  picture->Mask();
  return picture;
}

// The lists hold plain pointers to the tiles, and the tiles are given plain pointers to the
// pictures; the two vectors own them. Members are destroyed in reverse order, so the tiles go
// before their pictures.
struct DeskShelves {
  QWidget desk;
  std::vector<std::unique_ptr<CImage>> pictures;
  std::vector<std::unique_ptr<CAppTabGriddie>> tiles;
  CObList lists[3];
  std::vector<CDimmingBitmapGridWnd*> shelves;

  explicit DeskShelves(int scale) {
    // Tiles and shelves are given the font's address; being static, it stays valid after the
    // constructor returns.
    static const LOGFONTA font = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);
    desk.resize(640 * scale, 480 * scale);
    for (int i = 0; i < 15; ++i) {
      const QString title = QString::fromLatin1(kTitles[i % 5]);
      pictures.push_back(tilePicture(40 + 10 * i));
      tiles.push_back(std::make_unique<CAppTabGriddie>(pictures.back().get(), &title, nullptr,
                                                       jv::RGB(0, 0, 0), scale, &font));
      // Tiles 0 to 4 go to the first shelf, 5 to 9 to the second, 10 to 14 to the third, so each
      // shelf shows all five titles once.
      lists[i / 5].append(tiles.back().get());
    }
    for (int s = 0; s < 3; ++s) {
      auto* shelf = new CDimmingBitmapGridWnd(&lists[s], 6, 1, scale, &font, 0);
      shelf->CreateGridWindow(QBrush(QColor(250, 230, 190)), &desk);
      // Position and size are in design pixels and multiplied together: at scale 2 the second
      // shelf lies at (200, 352) and measures 880 x 144.
      shelf->setGeometry(QRect(QPoint(100, 56 + 120 * s) * scale, QSize(440, 72) * scale));
      shelf->UpdateVisibleCount();
      shelves.push_back(shelf);
    }
    desk.show();
  }
};

void render(QWidget* widget, QImage* target) {
  QPainter painter(target);
  widget->render(&painter);
}

void BM_DeskShelvesRepaint(benchmark::State& state) {
  const int scale = int(state.range(0));
  DeskShelves desk(scale);
  // One image serves all three shelves, since they have the same size, and making it stays outside
  // the timed loop.
  QImage target(desk.shelves[0]->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    for (CDimmingBitmapGridWnd* shelf : desk.shelves) render(shelf, &target);
  }
  state.SetLabel("three shelves, 15 tiles, scale " + std::to_string(scale));
}
BENCHMARK(BM_DeskShelvesRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FittedGridPagedThrough(benchmark::State& state) {
  static const LOGFONTA font = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);
  jv::test::GridItems items;
  for (int i = 0; i < 600; ++i) {
    items.Add(std::make_unique<jv::test::CaptionedItem>(jv::test::GreySquare(i % 200),
                                                        QStringLiteral("Image %1").arg(i), 1));
  }
  // Declared after the items, so it is destroyed before them.
  QWidget owner;
  auto* grid = new CBitmapGridWnd(&items.list, 1, 1, 1, &font, GS_SCROLLBAR | GS_MULTISELECT);
  grid->CreateGridWindow(QBrush(Qt::white), &owner);
  grid->setGeometry(0, 0, 640, 480);
  grid->show();
  owner.show();  // the grid fits itself to its size
  QImage target(grid->size(), QImage::Format_RGB32);
  // Rounds up so that a partly filled last page counts: with 35 cells a page, 600 items take 18
  // pages, the last with 5. The page size must be read after the grid has fitted itself.
  const int pages = (600 + grid->GetPageSize() - 1) / grid->GetPageSize();
  for (auto _ : state) {
    for (int page = 0; page < pages; ++page) {
      // The scroll position counts rows, not items: with 5 rows a page, page 2 starts at row 10.
      grid->OnVScroll(SB_THUMBPOSITION, page * grid->GetRows());
      render(grid, &target);
    }
    // Each iteration starts again from the top, so all of them page through the same positions.
    grid->OnVScroll(SB_TOP, 0);
  }
  state.counters["pages"] = pages;
  // The inverted rate gives seconds per page: 18 pages in 10 iterations taking 1.8 s show as 0.01
  // s.
  state.counters["per page"] =
      benchmark::Counter(double(pages) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("600 items, " + std::to_string(grid->GetColumns()) + " x " +
                 std::to_string(grid->GetRows()) + " cells a page");
}
BENCHMARK(BM_FittedGridPagedThrough)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which chooses its platform plugin when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
