// The four desk-theme libraries, loaded by their logical names from the install folder: the
// records hold the desk's exact values, every picture and sound is there at its size and where
// the accessories look for it, and the art generator draws the same bytes on every run.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CImage.h"
#include "ResourceLibrary.h"

namespace jv {
namespace {

using namespace std::string_literals;

// The bytes of little-endian int32 or int16 values.
QByteArray int32s(std::initializer_list<int32_t> values) {
  QByteArray bytes;
  for (int32_t v : values) {
    for (int b = 0; b < 4; ++b) bytes.append(char(uint32_t(v) >> (8 * b)));
  }
  return bytes;
}
QByteArray int16s(std::initializer_list<int16_t> values) {
  QByteArray bytes;
  for (int16_t v : values) {
    bytes.append(char(uint16_t(v) & 0xFF));
    bytes.append(char(uint16_t(v) >> 8));
  }
  return bytes;
}

int32_t int32At(const QByteArray& bytes, int index) {
  uint32_t v = 0;
  for (int b = 3; b >= 0; --b) v = (v << 8) | uint8_t(bytes[4 * index + b]);
  return int32_t(v);
}

struct Theme {
  const char* library;
  int base;
  QByteArray desk;      // DESKINF
  QByteArray drawing;   // DRAWINF
  QByteArray calendar;  // CALENINF's numbers, before the month text
};

void PrintTo(const Theme& theme, std::ostream* out) {
  *out << theme.library;
}

const std::vector<Theme>& themes() {
  static const std::vector<Theme> all = {
      {"decor11", 11000,
       int32s({0, 228, 1,   11000, 11000, 6, 255, 255, 255, 11, 434, 61,  74, 17,  10,  30,
               6, 1,   10,  96,    75,    2, 2,   20,  174, 68, 3,   0,   30, 258, 102, 1,
               3, 40,  360, 7,     4,     5, 70,  437, 60,  6,  4,   130, 15, 44,  5}),
       int16s({9, 0, 4, 11, 10, 7, 5, 6, 8, 2, 1, 3}), int32s({18, 44, 62, 76, 16, 1})},
      {"decor12", 12000,
       int32s({0,  216, 2,  12000, 12000, 6, 0,  0,   0,   11, 434, 68,  69, 14,  27, 20,
               52, 1,   10, 436,   97,    2, 2,  20,  530, 20, 3,   0,   30, 332, 0,  1,
               3,  40,  80, 111,   4,     5, 70, 188, 7,   6,  4,   130, 48, 21,  5}),
       int16s({9, 0, 3, 6, 7, 4, 10, 1, 2, 8, 5, 11}), int32s({60, 9, 93, 47, 18, 1})},
      {"decor15", 15000,
       int32s({0,  220, 7,   15000, 15000, 6, 255, 255, 255, 11, 434, 45,  172, 32,  47,  28,
               22, 1,   10,  548,   75,    2, 2,   20,  446, 3,  3,   0,   30,  252, 100, 1,
               3,  40,  119, 14,    4,     5, 70,  0,   0,   6,  4,   130, 331, 16,  5}),
       int16s({10, 8, 6, 7, 0, 3, 2, 1, 9, 5, 11, 4}), int32s({4, 8, 36, 50, 18, 1})},
      {"decor16", 16000,
       int32s({0,  220, 4,   16000, 16000, 6, 0,  0,   0,   11, 434, 60,  14, 40,  50,  44,
               11, 1,   10,  156,   0,     2, 2,  20,  365, 0,  3,   0,   30, 234, 125, 1,
               3,  40,  512, 121,   4,     5, 70, 128, 59,  6,  4,   130, 55, 65,  5}),
       int16s({10, 8, 6, 7, 0, 3, 2, 1, 9, 5, 11, 4}), int32s({35, 47, 82, 96, 20, 1})},
  };
  return all;
}

// The month abbreviations of every theme's calendar record, in Windows-1252, with the NUL.
const QByteArray kMonths(
    "janv,f\xE9v,mars,avr,mai,juin,juil,ao\xFBt,sept,oct,nov,d\xE9"
    "c,\0",
    55);

class ThemeLibraryTest : public testing::TestWithParam<Theme> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.isLoaded()) << library_.error();
    ASSERT_EQ(library_.module(), GetParam().library);
  }
  std::optional<QByteArray> pcx(int offset) const {
    return library_.data("PCX", GetParam().base + offset);
  }
  // The picture as the graphics library reads it from the theme.
  QImage picture(int offset) const {
    CImage image(unsigned(GetParam().base + offset), library_.module());
    return image.Bitmap();
  }

  ResourceLibrary library_ = ResourceLibrary::load(GetParam().library + ".dll"s, JV_INSTALL_DIR);
};

TEST_P(ThemeLibraryTest, RecordsHoldTheDesksExactBytes) {
  const Theme& theme = GetParam();
  EXPECT_EQ(library_.data("DESKINF", "IDR_DESKRES"), theme.desk);
  EXPECT_EQ(library_.data("DRAWINF", "IDR_DRAWRES"), theme.drawing);
  EXPECT_EQ(library_.data("CALENINF", "IDR_CALENRES"), theme.calendar + kMonths);
  EXPECT_EQ(theme.desk.size(), 47 * 4);
  EXPECT_EQ((theme.calendar + kMonths).size(), 79);
}

// A PCX picture of one 8-bit plane; its size from the header.
QSize pcxSize(const QByteArray& file) {
  if (file.size() < 128 + 769 || uint8_t(file[0]) != 0x0A || file[3] != 8 || file[65] != 1 ||
      uint8_t(file[file.size() - 769]) != 12) {
    return {};
  }
  const auto word = [&](int at) { return uint8_t(file[at]) | uint8_t(file[at + 1]) << 8; };
  return {word(8) - word(4) + 1, word(10) - word(6) + 1};
}

TEST_P(ThemeLibraryTest, EveryPictureIsThereAtItsSize) {
  // The desk and the thumbnail have fixed sizes; a pressed picture has the size of its normal
  // one, and so has the e-mail box with mail waiting.
  EXPECT_EQ(pcxSize(pcx(0).value_or("")), QSize(640, 480));
  EXPECT_EQ(pcxSize(pcx(2).value_or("")), QSize(282, 88));
  for (int offset : {10, 20, 30, 40, 70, 130, 140}) {
    SCOPED_TRACE(offset);
    const QSize normal = pcxSize(pcx(offset).value_or(""));
    EXPECT_TRUE(normal.isValid());
    EXPECT_EQ(pcxSize(pcx(offset + 1).value_or("")), normal);
    EXPECT_EQ(picture(offset).size(), normal) << "the graphics library reads it";
  }
  EXPECT_EQ(pcxSize(pcx(140).value_or("")), pcxSize(pcx(130).value_or("")));
  EXPECT_TRUE(pcxSize(pcx(95).value_or("")).isValid());
  EXPECT_EQ(pcx(80), std::nullopt) << "no part of the system reads offset 80";
}

// A rectangle of a picture in which every pixel has one opaque colour: a clear field for
// what an accessory draws on it.
bool isClearField(const QImage& image, const QRect& field) {
  if (!image.rect().contains(field)) return false;
  const int index = image.pixelIndex(field.topLeft());
  for (int y = field.top(); y <= field.bottom(); ++y) {
    for (int x = field.left(); x <= field.right(); ++x) {
      if (image.pixelIndex(x, y) != index) return false;
    }
  }
  return index != 10;
}

TEST_P(ThemeLibraryTest, TheAccessoriesPointsFallInsideTheirPictures) {
  const QByteArray desk = GetParam().desk;
  const QPoint lamp(int32At(desk, 11), int32At(desk, 12));
  const QPoint photo(int32At(desk, 13), int32At(desk, 14));
  const QPoint name(int32At(desk, 15), int32At(desk, 16));
  const QByteArray calendar = GetParam().calendar;
  const QRect box(QPoint(int32At(calendar, 0), int32At(calendar, 1)),
                  QPoint(int32At(calendar, 2) - 1, int32At(calendar, 3) - 1));

  // The date and the name are written in the desk's text colour on a clear field.
  EXPECT_TRUE(isClearField(picture(40), box)) << "calendar";
  EXPECT_TRUE(isClearField(picture(41), box.translated(1, 1))) << "pressed calendar";
  EXPECT_TRUE(isClearField(picture(30), QRect(name, QSize(135, 31)))) << "name plate";
  // Paper beside the name's box: a line as wide as the box keeps clear of the plate's frame.
  EXPECT_TRUE(isClearField(picture(30), QRect(name - QPoint(2, 0), QSize(135 + 4, 31))))
      << "name plate's paper";
  // The child's 48 × 48 picture lies inside the frame, and the lamp on the telephone.
  EXPECT_TRUE(picture(20).rect().contains(QRect(photo, QSize(48, 48))));
  const QImage telephone = picture(70);
  const QRect lampRect(lamp, picture(95).size());
  ASSERT_TRUE(telephone.rect().contains(lampRect));
  for (const QPoint& corner : {lampRect.topLeft(), lampRect.bottomRight()}) {
    EXPECT_NE(telephone.pixelIndex(corner), 10) << "the lamp sits on the telephone";
  }
}

TEST_P(ThemeLibraryTest, AccessoriesStandOnTheDeskAndShowItAroundThem) {
  const QByteArray desk = GetParam().desk;
  for (int k = 0; k < int32At(desk, 5); ++k) {
    const int offset = int32At(desk, 17 + 5 * k + 1);
    const QPoint at(int32At(desk, 17 + 5 * k + 2), int32At(desk, 17 + 5 * k + 3));
    SCOPED_TRACE(offset);
    const QImage normal = picture(offset);
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(at, normal.size())));
    // Masked on the desk: transparent at its corner, opaque at its centre; the photo frame's
    // centre is its see-through window, with the frame just around it.
    EXPECT_EQ(normal.pixelIndex(0, 0), 10);
    if (int32At(desk, 17 + 5 * k) == 2) {
      const QPoint photo(int32At(desk, 13), int32At(desk, 14));
      EXPECT_EQ(normal.pixelIndex(photo + QPoint(24, 24)), 10);
      EXPECT_NE(normal.pixelIndex(photo - QPoint(2, 2)), 10);
    } else {
      EXPECT_NE(normal.pixelIndex(normal.width() / 2, normal.height() / 2), 10);
    }
  }
}

// The luminance of a colour, 0 to 255.
int luminance(QRgb c) {
  return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

TEST_P(ThemeLibraryTest, ShelvesAreDrawnUnderTheShelfRectanglesAndTheirCaptionsRead) {
  const QByteArray desk = GetParam().desk;
  const QRgb caption = qRgb(int32At(desk, 6), int32At(desk, 7), int32At(desk, 8));
  const QImage picture = this->picture(0);
  // Top, middle, bottom and minimised shelves, right and bottom excluded.
  const QRect shelves[] = {
      QRect(QPoint(139, 184), QPoint(500, 256)), QRect(QPoint(96, 262), QPoint(542, 334)),
      QRect(QPoint(51, 340), QPoint(587, 412)), QRect(QPoint(139, 418), QPoint(500, 479))};
  for (const QRect& shelf : shelves) {
    SCOPED_TRACE(shelf.top());
    // The tiles stand on a clear back that fills the shelf, with a lip along its bottom.
    const QRect back = shelf.adjusted(4, 4, -4, -4);
    ASSERT_TRUE(isClearField(picture, back));
    const QRgb backColour = picture.color(picture.pixelIndex(back.topLeft()));
    EXPECT_GE(std::abs(luminance(backColour) - luminance(caption)), 110)
        << "captions in " << std::hex << caption << " on " << backColour;
    if (shelf.bottom() < 479) {
      const QRect lip(shelf.left() - 4, shelf.bottom() + 1, shelf.width() + 8, 1);
      EXPECT_TRUE(isClearField(picture, lip));
      EXPECT_NE(picture.pixelIndex(lip.topLeft()), picture.pixelIndex(back.topLeft()));
    }
  }
}

// The samples of an 8-bit mono 11025 Hz PCM WAVE file; empty when it is not one.
QByteArray waveSamples(const QByteArray& file) {
  const auto dword = [&](int at) {
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 |
           uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 3])) << 24;
  };
  const auto word = [&](int at) { return dword(at) & 0xFFFF; };
  if (file.size() < 44 || file.left(4) != "RIFF" || file.mid(8, 8) != "WAVEfmt " ||
      dword(4) != uint32_t(file.size() - 8) || dword(16) != 16 || word(20) != 1 || word(22) != 1 ||
      dword(24) != 11025 || dword(28) != 11025 || word(32) != 1 || word(34) != 8 ||
      file.mid(36, 4) != "data" || dword(40) > uint32_t(file.size() - 44)) {
    return {};
  }
  return file.mid(44, int(dword(40)));
}

TEST_P(ThemeLibraryTest, SoundsAreShortDistinctChimes) {
  std::vector<QByteArray> sounds;
  for (int offset = 0; offset <= 6; ++offset) {
    SCOPED_TRACE(offset);
    const QByteArray samples =
        waveSamples(library_.data("WAVE", GetParam().base + offset).value_or(""));
    ASSERT_FALSE(samples.isEmpty());
    EXPECT_GE(samples.size(), 11025 / 10);
    EXPECT_LE(samples.size(), 11025 * 3 / 2);
    int loudest = 0;
    for (char s : samples) loudest = std::max(loudest, std::abs(uint8_t(s) - 128));
    EXPECT_GE(loudest, 40) << "audible";
    EXPECT_LE(std::abs(uint8_t(samples.back()) - 128), 2) << "ends in silence, without a click";
    for (const QByteArray& other : sounds) EXPECT_NE(samples, other);
    sounds.push_back(samples);
  }
  EXPECT_EQ(library_.data("WAVE", GetParam().base + 7), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeLibraryTest, testing::ValuesIn(themes()),
                         [](const testing::TestParamInfo<Theme>& info) {
                           return std::string(info.param.library);
                         });

// Runs artgen for a set into a folder; the files by relative path.
std::map<QString, QByteArray> drawArt(const QString& set, const QString& into) {
  QProcess artgen;
  artgen.start(QStringLiteral(JV_BUILD_DIR "/tools/artgen/artgen"), {set, into});
  EXPECT_TRUE(artgen.waitForFinished(120000));
  EXPECT_EQ(artgen.exitCode(), 0) << artgen.readAllStandardError().toStdString();
  std::map<QString, QByteArray> files;
  QDirIterator it(into, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    files[QDir(into).relativeFilePath(file.fileName())] = file.readAll();
  }
  return files;
}

TEST(ThemeArtTest, ArtgenDrawsTheSameBytesThatTheLibrariesHold) {
  for (const Theme& theme : themes()) {
    SCOPED_TRACE(theme.library);
    QTemporaryDir first, second;
    const auto a = drawArt(theme.library, first.path());
    const auto b = drawArt(theme.library, second.path());
    EXPECT_EQ(a.size(), 17u + 7u);
    EXPECT_TRUE(a == b) << "a second run draws other bytes";
    ResourceLibrary library = ResourceLibrary::load(theme.library + ".dll"s, JV_INSTALL_DIR);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    for (const auto& [path, bytes] : a) {
      const QStringList parts = path.split('/');  // <module>/<type>/<id>
      ASSERT_EQ(parts.size(), 3);
      EXPECT_EQ(parts[0], theme.library);
      EXPECT_EQ(library.data(parts[1], parts[2]), bytes) << path.toStdString();
    }
  }
}

}  // namespace
}  // namespace jv
