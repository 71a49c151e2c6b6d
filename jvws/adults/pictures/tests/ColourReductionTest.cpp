// The reduction of pictures to 256 colours: few colours are kept exactly, many are brought to
// at most 256 close to the original, in every picture size, the table and the rows well formed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "ColourReduction.h"

using jv::pictures::ReduceColours;
using jv::pictures::ReducedPicture;

namespace {

using Colour = std::array<int, 3>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  Colour At(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Picture Make(int width, int height, const std::function<Colour(int, int)>& colour) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c : colour(x, y)) p.rgb.push_back(uint8_t(c));
    }
  }
  return p;
}

// Reduces the picture, checking it is read row by row in order, at most twice.
ReducedPicture Reduce(const Picture& p) {
  int read = 0;
  const ReducedPicture r = ReduceColours(p.width, p.height, [&p, &read](int y, uint8_t* rgb) {
    EXPECT_EQ(y, read % p.height);
    ++read;
    const size_t bytes = size_t(p.width) * 3;
    std::copy_n(p.rgb.data() + size_t(y) * bytes, bytes, rgb);
  });
  EXPECT_TRUE(read == p.height || read == 2 * p.height) << read << " rows read";
  return r;
}

size_t DistinctColours(const Picture& p) {
  std::set<Colour> seen;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) seen.insert(p.At(x, y));
  }
  return seen.size();
}

// The colour the reduced picture shows at (x, y), top row first; checks the index is in use.
Colour Shown(const ReducedPicture& r, int x, int y) {
  const size_t stride = jv::dibStride(r.info.width, 8);
  const int index = r.bits[size_t(r.info.height - 1 - y) * stride + size_t(x)];
  EXPECT_LT(index, r.colours) << x << "," << y;
  const jv::RgbQuad& q = r.info.colors[size_t(index)];
  return {q.red, q.green, q.blue};
}

// The table's unused entries are black and the rows' padding bytes zero.
void ExpectWellFormed(const ReducedPicture& r, const Picture& p, const std::string& name) {
  EXPECT_EQ(r.info.width, p.width) << name;
  EXPECT_EQ(r.info.height, p.height) << name;
  EXPECT_EQ(r.info.bitCount, 8) << name;
  ASSERT_GE(r.colours, 1) << name;
  ASSERT_LE(r.colours, 256) << name;
  for (size_t i = size_t(r.colours); i < 256; ++i) {
    EXPECT_EQ(r.info.colors[i], jv::RgbQuad{}) << name << " entry " << i;
  }
  const size_t stride = jv::dibStride(p.width, 8);
  ASSERT_EQ(r.bits.size(), stride * size_t(p.height)) << name;
  for (int y = 0; y < p.height; ++y) {
    for (size_t x = size_t(p.width); x < stride; ++x) {
      EXPECT_EQ(r.bits[size_t(y) * stride + x], 0) << name << " padding of row " << y;
    }
  }
}

// A photo: smooth gradients over the whole cube with a little fine noise.
Colour Photo(int x, int y, int width, int height) {
  const int noise = (x * 7 + y * 13) % 9 - 4;
  return {std::clamp(x * 255 / std::max(1, width - 1) + noise, 0, 255),
          std::clamp(y * 255 / std::max(1, height - 1) - noise, 0, 255),
          std::clamp((x + y) * 255 / std::max(1, width + height - 2) + noise / 2, 0, 255)};
}

TEST(ColourReductionTest, PicturesOfFewColoursKeepThemExactly) {
  struct Case {
    const char* name;
    int width, height;
    std::function<Colour(int, int)> colour;
  };
  const Case cases[] = {
      {"one pixel", 1, 1,
       [](int, int) {
         return Colour{12, 200, 99};
       }},
      {"one colour", 9, 4,
       [](int, int) {
         return Colour{255, 255, 255};
       }},
      {"odd width, five colours", 7, 3,
       [](int x, int y) {
         return Colour{(x + y) % 5 * 60, 3, 250};
       }},
      // The 256 colours of the cube's corner, each once: a full table and no dithering.
      {"256 colours", 16, 16,
       [](int x, int y) {
         return Colour{x * 17, y * 17, (x ^ y) * 3};
       }},
      {"one column", 1, 33,
       [](int, int y) {
         return Colour{y * 7, 0, 255 - y};
       }},
      {"one row", 301, 1,
       [](int x, int) {
         return Colour{x % 3 * 100, x % 2 ? 1 : 254, 0};
       }},
  };
  for (const Case& c : cases) {
    const Picture p = Make(c.width, c.height, c.colour);
    const ReducedPicture r = Reduce(p);
    ExpectWellFormed(r, p, c.name);
    EXPECT_EQ(size_t(r.colours), DistinctColours(p)) << c.name;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        ASSERT_EQ(Shown(r, x, y), p.At(x, y)) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(ColourReductionTest, PicturesOfManyColoursComeCloseInAtMost256) {
  struct Case {
    const char* name;
    int width, height;
    double meanError;   // a channel's mean difference, pixel by pixel
    double blockError;  // the same for the means of 4 x 4 blocks: what the eye sees
  };
  const Case cases[] = {
      {"photo", 320, 240, 6, 1.5}, {"odd width", 257, 63, 6, 1.5}, {"one column", 1, 500, 3, 1.5},
      {"one row", 700, 1, 3, 1.5}, {"two rows", 333, 2, 3, 1.5},
  };
  for (const Case& c : cases) {
    const Picture p =
        Make(c.width, c.height, [&c](int x, int y) { return Photo(x, y, c.width, c.height); });
    ASSERT_GT(DistinctColours(p), 256u) << c.name;
    const ReducedPicture r = Reduce(p);
    ExpectWellFormed(r, p, c.name);
    double error = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const Colour shown = Shown(r, x, y), wanted = p.At(x, y);
        for (int a = 0; a < 3; ++a) error += std::abs(shown[a] - wanted[a]);
      }
    }
    EXPECT_LT(error / (3.0 * p.width * p.height), c.meanError) << c.name;
    const int block = 4;
    double blockError = 0;
    int blocks = 0;
    for (int by = 0; by < p.height; by += block) {
      for (int bx = 0; bx < p.width; bx += block) {
        std::array<double, 3> difference{};
        for (int y = by; y < std::min(p.height, by + block); ++y) {
          for (int x = bx; x < std::min(p.width, bx + block); ++x) {
            const Colour shown = Shown(r, x, y), wanted = p.At(x, y);
            for (int a = 0; a < 3; ++a) difference[size_t(a)] += shown[a] - wanted[a];
          }
        }
        const int pixels =
            (std::min(p.height, by + block) - by) * (std::min(p.width, bx + block) - bx);
        for (double d : difference) blockError += std::abs(d) / pixels;
        ++blocks;
      }
    }
    EXPECT_LT(blockError / (3.0 * blocks), c.blockError) << c.name;
  }
}

// Errors spread to the neighbours inside the picture and go at its edges: a flat area under a
// busy strip settles on its own colour a few rows down, whatever the width.
TEST(ColourReductionTest, AFlatAreaUnderABusyStripSettlesOnItsColour) {
  for (const int width : {129, 300, 301}) {
    const Colour grey{128, 128, 128};
    const Picture p = Make(width, 40, [&grey](int x, int y) {
      return y < 2 ? Colour{200 + x % 50, (x * 37 + y * 101) % 256, (x * 11) % 256} : grey;
    });
    ASSERT_GT(DistinctColours(p), 256u) << width;
    const ReducedPicture r = Reduce(p);
    ExpectWellFormed(r, p, std::to_string(width));
    for (int y = 20; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        ASSERT_EQ(Shown(r, x, y), grey) << width << " wide, at " << x << "," << y;
      }
    }
  }
}

}  // namespace
