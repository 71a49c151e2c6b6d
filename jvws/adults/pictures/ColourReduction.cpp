#include "ColourReduction.h"

#include <algorithm>
#include <array>
#include <utility>

namespace jv::pictures {
namespace {

constexpr size_t kMaxColours = 256;
// The histogram and the nearest-colour table have 32 cells a channel: the top five bits.
constexpr int kLevels = 32;
constexpr int kCellBits = 5;
constexpr int kCells = kLevels * kLevels * kLevels;
using Point = std::array<int, 3>;  // a colour or a cell: red, green, blue

int CellIndex(int red, int green, int blue) {
  return (red >> 3) << (2 * kCellBits) | (green >> 3) << kCellBits | (blue >> 3);
}

RgbQuad ToQuad(const Point& colour) {
  return {uint8_t(colour[2]), uint8_t(colour[1]), uint8_t(colour[0]), 0};
}

// Up to 256 colours with their indices, by open addressing.
class SmallColourSet {
 public:
  SmallColourSet() { keys_.fill(kEmpty); }

  // The colour's index, added when new; -1 when it is new and the set is full.
  int IndexOf(uint32_t key) {
    size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
    while (keys_[slot] != key) {
      if (keys_[slot] == kEmpty) {
        if (colours_.size() == kMaxColours) return -1;
        keys_[slot] = key;
        indices_[slot] = uint8_t(colours_.size());
        colours_.push_back({int(key >> 16), int(key >> 8 & 0xFF), int(key & 0xFF)});
        break;
      }
      slot = (slot + 1) & (kSlots - 1);
    }
    return indices_[slot];
  }
  const std::vector<Point>& Colours() const { return colours_; }

 private:
  static constexpr int kSlotBits = 10;  // four times the colours it holds at most
  static constexpr size_t kSlots = size_t(1) << kSlotBits;
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  std::array<uint32_t, kSlots> keys_;
  std::array<uint8_t, kSlots> indices_{};
  std::vector<Point> colours_;
};

// Writes each row's indices while the picture has shown at most 256 colours; false from
// the first row with more.
class FewColours {
 public:
  bool Index(const uint8_t* rgb, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x, rgb += 3) {
      const uint32_t key = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
      if (key != lastKey_) {
        lastIndex_ = colours_.IndexOf(key);
        if (lastIndex_ < 0) return false;
        lastKey_ = key;
      }
      out[x] = uint8_t(lastIndex_);
    }
    return true;
  }
  const std::vector<Point>& Colours() const { return colours_.Colours(); }

 private:
  SmallColourSet colours_;
  uint32_t lastKey_ = 0xFFFFFFFF;
  int lastIndex_ = 0;
};

// The colour table of a picture of many colours: the colour cube is cut, box by box, at the
// median of the box's longest side, and each box gives the mean colour of its pixels.
class MedianCut {
 public:
  MedianCut() : cells_(kCells) {}

  void Count(const uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x, rgb += 3) {
      Cell& cell = cells_[size_t(CellIndex(rgb[0], rgb[1], rgb[2]))];
      ++cell.count;
      cell.sum[0] += rgb[0];
      cell.sum[1] += rgb[1];
      cell.sum[2] += rgb[2];
    }
  }

  std::vector<Point> Palette() const {
    Box whole;
    whole.high = {kLevels - 1, kLevels - 1, kLevels - 1};
    Shrink(whole);
    std::vector<Box> boxes{whole};
    while (boxes.size() < kMaxColours) {
      const auto widest = std::max_element(
          boxes.begin(), boxes.end(), [](auto& a, auto& b) { return Priority(a) < Priority(b); });
      if (Priority(*widest) == 0) break;  // every box is a single cell
      auto [lower, upper] = Split(*widest);
      *widest = lower;
      boxes.push_back(upper);
    }
    std::vector<Point> palette;
    for (const Box& box : boxes) palette.push_back(Mean(box));
    return palette;
  }

 private:
  struct Cell {
    uint64_t count = 0;
    std::array<uint64_t, 3> sum{};
  };
  // Cells from `low` to `high` inclusive, and the pixels they hold.
  struct Box {
    Point low{};
    Point high{};
    uint64_t count = 0;
  };

  static int LongestSide(const Box& box) {
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
      if (box.high[a] - box.low[a] > box.high[axis] - box.low[axis]) axis = a;
    }
    return axis;
  }
  // Boxes of many pixels and long sides are cut first.
  static uint64_t Priority(const Box& box) {
    const int axis = LongestSide(box);
    return box.count * uint64_t(box.high[axis] - box.low[axis]);
  }

  template <class Visit>
  void ForEachCell(const Box& box, Visit visit) const {
    for (int r = box.low[0]; r <= box.high[0]; ++r) {
      for (int g = box.low[1]; g <= box.high[1]; ++g) {
        const size_t row = size_t(r << (2 * kCellBits) | g << kCellBits);
        for (int b = box.low[2]; b <= box.high[2]; ++b) {
          const Cell& cell = cells_[row + size_t(b)];
          if (cell.count) visit(Point{r, g, b}, cell);
        }
      }
    }
  }

  // Brings the box to the cells that hold pixels and counts them.
  void Shrink(Box& box) const {
    Box found;
    found.low = {kLevels, kLevels, kLevels};
    found.high = {-1, -1, -1};
    ForEachCell(box, [&found](const Point& p, const Cell& cell) {
      for (int a = 0; a < 3; ++a) {
        found.low[a] = std::min(found.low[a], p[a]);
        found.high[a] = std::max(found.high[a], p[a]);
      }
      found.count += cell.count;
    });
    box = found;
  }

  // Cuts a box of more than one cell in two, each holding pixels.
  std::pair<Box, Box> Split(const Box& box) const {
    const int axis = LongestSide(box);
    std::array<uint64_t, kLevels> counts{};
    ForEachCell(box,
                [&](const Point& p, const Cell& cell) { counts[size_t(p[axis])] += cell.count; });
    // The shrunk box holds pixels at both ends of the side: the cut keeps at least the last
    // layer above it.
    int cut = box.low[axis];
    uint64_t below = counts[size_t(cut)];
    while (cut + 1 < box.high[axis] && 2 * below < box.count) below += counts[size_t(++cut)];
    Box lower = box, upper = box;
    lower.high[axis] = cut;
    upper.low[axis] = cut + 1;
    Shrink(lower);
    Shrink(upper);
    return {lower, upper};
  }

  Point Mean(const Box& box) const {
    std::array<uint64_t, 3> sum{};
    ForEachCell(box, [&sum](const Point&, const Cell& cell) {
      for (int a = 0; a < 3; ++a) sum[a] += cell.sum[a];
    });
    Point mean;
    for (int a = 0; a < 3; ++a) mean[a] = int((sum[a] + box.count / 2) / box.count);
    return mean;
  }

  std::vector<Cell> cells_;
};

// The index of the palette colour nearest to the middle of each cell.
std::vector<uint8_t> NearestColourTable(const std::vector<Point>& palette) {
  std::vector<uint8_t> table(kCells);
  constexpr int kHalfCell = 1 << (7 - kCellBits);
  for (int cell = 0; cell < kCells; ++cell) {
    const Point middle{(cell >> (2 * kCellBits)) * 8 + kHalfCell,
                       (cell >> kCellBits & (kLevels - 1)) * 8 + kHalfCell,
                       (cell & (kLevels - 1)) * 8 + kHalfCell};
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
      const int dr = palette[i][0] - middle[0], dg = palette[i][1] - middle[1],
                db = palette[i][2] - middle[2];
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = int(i);
      }
    }
    table[size_t(cell)] = uint8_t(best);
  }
  return table;
}

// Floyd-Steinberg error diffusion, each row in the opposite direction of the one before.
// Errors are kept in sixteenths; one spare pixel each side of a row takes what would leave
// the picture.
void Dither(const RowReader& readRow, int width, int height, size_t stride,
            const std::vector<Point>& palette, std::vector<uint8_t>& bits) {
  const std::vector<uint8_t> nearest = NearestColourTable(palette);
  const size_t slots = size_t(width + 2) * 3;
  std::vector<int> current(slots, 0), next(slots, 0);
  std::vector<uint8_t> row(size_t(width) * 3);
  const uint8_t* in = row.data();
  for (int y = 0; y < height; ++y) {
    readRow(y, row.data());
    uint8_t* out = bits.data() + size_t(height - 1 - y) * stride;
    std::fill(next.begin(), next.end(), 0);
    const int step = y % 2 == 0 ? 1 : -1;
    for (int n = 0, x = step > 0 ? 0 : width - 1; n < width; ++n, x += step) {
      int* here = current.data() + size_t(x + 1) * 3;
      int* below = next.data() + size_t(x + 1) * 3;
      Point value;
      for (int a = 0; a < 3; ++a) {
        value[a] = std::clamp(in[size_t(x) * 3 + size_t(a)] + ((here[a] + 8) >> 4), 0, 255);
      }
      const uint8_t index = nearest[size_t(CellIndex(value[0], value[1], value[2]))];
      out[x] = index;
      const int ahead = 3 * step;
      for (int a = 0; a < 3; ++a) {
        const int error = value[a] - palette[index][size_t(a)];
        here[ahead + a] += error * 7;
        below[-ahead + a] += error * 3;
        below[a] += error * 5;
        below[ahead + a] += error;
      }
    }
    std::swap(current, next);
  }
}

}  // namespace

ReducedPicture ReduceColours(int width, int height, const RowReader& readRow) {
  ReducedPicture reduced;
  reduced.info.width = width;
  reduced.info.height = height;
  reduced.info.bitCount = 8;
  const size_t stride = dibStride(width, 8);
  reduced.bits.assign(stride * size_t(height), 0);
  // One reading gives either every index of a picture of few colours, or the counts of a
  // picture of many; the second reading dithers.
  FewColours few;
  MedianCut cut;
  bool exact = true;
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    readRow(y, row.data());
    cut.Count(row.data(), width);
    exact = exact &&
            few.Index(row.data(), width, reduced.bits.data() + size_t(height - 1 - y) * stride);
  }
  std::vector<Point> palette = few.Colours();
  if (!exact) {
    palette = cut.Palette();
    Dither(readRow, width, height, stride, palette, reduced.bits);
  }
  reduced.colours = int(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) reduced.info.colors[i] = ToQuad(palette[i]);
  return reduced;
}

}  // namespace jv::pictures
