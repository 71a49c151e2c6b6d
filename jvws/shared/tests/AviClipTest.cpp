// The animate control's clips: the art generator's run-length coded AVI read back frame for
// frame, uncompressed clips, the progress animation itself, and damaged clips refused.
#include <gtest/gtest.h>

#include <QByteArray>

#include "AnimateControl.h"
#include "AviReader.h"
#include "AviWriter.h"
#include "Resources.h"
#include "SharedResources.h"

namespace {

// A test picture whose rows hold runs of three equal pixels, shifted from row to row by the seed;
// seed 0 makes all rows alike. Each palette entry has its own red value, so a wrong index shows as
// a wrong colour.
QImage frame(int width, int height, int seed) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 256; ++i) table.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
  image.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, uint((x / 3 + y * seed) % 256));
  }
  return image;
}

// Copies the bytes, so the result stays valid after a temporary vector passed in is gone.
QByteArray toBytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

TEST(AviClipTest, RunLengthClipsComeBackFrameForFrame) {
  // Widths around a run of 255 and an odd width, so rows end in every way.
  for (int width : {1, 7, 300}) {
    const std::vector<QImage> frames = {frame(width, 5, 1), frame(width, 5, 2), frame(width, 5, 0)};
    const auto clip = jv::ReadAviClip(toBytes(artgen::encodeRle8Avi(frames, 80000)));
    // Stops here on failure, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << width;
    EXPECT_EQ(clip->microsecondsPerFrame, 80000);
    ASSERT_EQ(clip->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(clip->frames[i], frames[i]) << width << " frame " << i;
    }
  }
}

// An uncompressed clip of 8-bit frames, bottom row first, rows padded to 4 bytes.
QByteArray uncompressedClip(const QImage& image) {
  // RIFF numbers are little-endian: 50000 (0xC350) becomes 50 C3 00 00.
  auto dword = [](QByteArray& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.append(char(v >> s));
  };
  // An odd body gets a padding byte so that the next chunk starts at an even offset, but the size
  // field leaves that byte out.
  auto chunk = [&](const char* id, const QByteArray& body) {
    QByteArray out(id, 4);
    dword(out, uint32_t(body.size()));
    out += body;
    if (body.size() & 1) out.append('\0');
    return out;
  };
  // The list type is part of the body, so the size written by chunk() includes its four bytes.
  auto list = [&](const char* type, const QByteArray& body) {
    return chunk("LIST", QByteArray(type, 4) + body);
  };
  QByteArray strh("vids", 4);
  strh += QByteArray(52, '\0');
  QByteArray strf;
  // The start of a BITMAPINFOHEADER: its own size of 40, the width, and a positive height, which
  // means that the bottom row comes first.
  for (uint32_t v : {40u, uint32_t(image.width()), uint32_t(image.height())}) dword(strf, v);
  // One plane and 8 bits a pixel, as two 16-bit words. The six zero dwords after them complete the
  // 40 bytes; the first is the compression field, where 0 means uncompressed.
  strf += QByteArray("\x01\x00\x08\x00", 4);
  for (int i = 0; i < 6; ++i) dword(strf, 0);
  // Masking off alpha leaves 0x00RRGGBB, which in little-endian order is the blue, green, red,
  // zero layout of a palette entry.
  for (QRgb c : image.colorTable()) dword(strf, uint32_t(c) & 0xFFFFFF);
  QByteArray avih;
  dword(avih, 50000);
  avih += QByteArray(52, '\0');
  QByteArray bits;
  // Rounds up to a multiple of 4: a width of 5 gives 8, so each row carries 3 padding bytes that
  // the reader has to skip.
  const int stride = (image.width() + 3) & ~3;
  for (int y = image.height() - 1; y >= 0; --y) {
    bits += QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
    bits += QByteArray(stride - image.width(), '\0');
  }
  const QByteArray body =
      QByteArray("AVI ", 4) +
      list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf))) +
      list("movi", list("rec ", chunk("00db", bits)));
  return chunk("RIFF", body);
}

TEST(AviClipTest, UncompressedClips) {
  const QImage picture = frame(5, 3, 4);
  const auto clip = jv::ReadAviClip(uncompressedClip(picture));
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frames.size(), 1u);
  EXPECT_EQ(clip->frames[0], picture);
  EXPECT_EQ(clip->microsecondsPerFrame, 50000);
}

TEST(AviClipTest, DamagedClipsAreRefused) {
  const QByteArray good = toBytes(artgen::encodeRle8Avi({frame(9, 4, 1)}, 1000));
  // The undamaged clip must open first; otherwise the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(jv::ReadAviClip(good));
  QByteArray hugeChunk = good;
  // Bytes 16 to 19 hold the size of the first list, after "RIFF", the file size, "AVI " and
  // "LIST".
  hugeChunk[16] = '\xFF';  // the header list's size runs past the file
  hugeChunk[17] = '\xFF';
  QByteArray notRiff = good;
  notRiff[0] = 'X';
  QByteArray hugeWidth = good;
  const qsizetype strf = good.indexOf("strf");
  // Eight bytes past the tag comes the bitmap header, and offset 5 there is the second byte of the
  // width: 9 turns into 0x7F09, or 32521, far more than the pixel data can fill.
  hugeWidth[strf + 8 + 5] = '\x7F';
  // The last sample needs its explicit length of 12 because it contains zero bytes. Its declared
  // size of 2 cannot even hold the four-byte type, and its literal is split so that the 'A' is not
  // read as part of the \x00 escape.
  for (const QByteArray& bad :
       {good.left(good.size() / 2), hugeChunk, notRiff, hugeWidth, QByteArray(),
        QByteArray("RIFF\x02\x00\x00\x00"
                   "AVI ",
                   12)}) {
    EXPECT_FALSE(jv::ReadAviClip(bad));
  }
}

TEST(AviClipTest, TheProgressAnimationLoops) {
  const auto data = jv::Resources::dataIn(jv::kSharedModule, QStringLiteral("AVI"), 205);
  ASSERT_TRUE(data);
  jv::AnimateControl control;
  ASSERT_TRUE(control.Open(*data));
  EXPECT_EQ(control.FrameCount(), 12);
  EXPECT_EQ(control.sizeHint(), QSize(72, 72));
  // As with the Windows animate control, this plays from frame 0 to the last frame (-1) and
  // repeats without end (-1), so only Stop() ends it.
  ASSERT_TRUE(control.Play(0, -1, -1));
  EXPECT_TRUE(control.IsPlaying());
  control.Stop();
  EXPECT_FALSE(control.IsPlaying());
  control.Close();
  EXPECT_FALSE(control.IsOpen());
  EXPECT_FALSE(control.Open(QByteArray("not a clip")));
}

}  // namespace
