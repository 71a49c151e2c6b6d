/*
 * Assembles wave files from chunks in memory and checks which ones WaveFile::parse reads, which it
 * refuses, and that what serialize and write produce reads back equal. Small helpers build the
 * little-endian numbers, the chunks and the RIFF wrapper, and two parameterized suites feed the
 * good and the broken files through one test body each. The later tests start from a generated
 * sound instead, and cover the exact layout written, the duration and the file size limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "ScratchDir.h"
#include "WaveFile.h"

namespace {

// The low byte comes first whatever the host's byte order: 0x0190 gives 90 01.
std::string le16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The low half goes first, so 400 becomes 90 01 00 00.
std::string le32(uint32_t v) {
  return le16(static_cast<uint16_t>(v & 0xFFFF)) + le16(static_cast<uint16_t>(v >> 16));
}

// A chunk as a file holds it: id, size, bytes and the pad byte after an odd size.
std::string chunk(const std::string& id, const std::string& payload) {
  // The size field leaves the pad byte out: "abc" is stored as size 3 followed by four bytes.
  return id + le32(static_cast<uint32_t>(payload.size())) + payload +
         (payload.size() % 2 ? std::string(1, '\0') : "");
}

// A chunk head that claims `size` bytes, followed by what is given.
std::string chunkHead(const std::string& id, uint32_t size, const std::string& payload) {
  // No pad byte is added and the size is not checked against the payload, so a test can claim more
  // than it supplies.
  return id + le32(size) + payload;
}

// Gives the 16 bytes of a plain format chunk, with the byte rate and frame size derived from the
// rest: 44100 Hz, 2 channels and 16 bits give 4 bytes a frame and 176400 bytes a second.
// Impossible values are accepted, as the broken cases need them.
std::string fmtPayload(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

std::string fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  return chunk("fmt ", fmtPayload(tag, channels, rate, bits));
}

// The RIFF size counts the four bytes of "WAVE" and the body, but not the eight bytes before them.
std::string riff(const std::string& body) {
  return "RIFF" + le32(static_cast<uint32_t>(4 + body.size())) + "WAVE" + body;
}

const std::string kSamples8 = "\x80\xC8\x38\x80\xFF\x00\x80";                       // 7 mono frames
// The length is given because the bytes begin with zeros, which would end a plain C string. Read
// as stereo they are two frames.
const std::string kSamples16 = std::string("\x00\x00\xE8\x03\x18\xFC\xFF\x7F", 8);  // 4 frames

// The name also becomes the end of the test's name, so it must be unique in its suite and hold
// only letters, digits and underscores.
struct GoodCase {
  const char* name;
  std::string bytes;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  std::string samples;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of GoodCase. A
// failure then prints the name and not the binary bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
  *os << c.name;
}

class WaveReadGood : public testing::TestWithParam<GoodCase> {};

TEST_P(WaveReadGood, ReadsTheSound) {
  const GoodCase& c = GetParam();
  const std::optional<jv::WaveSound> sound = jv::WaveFile::parse(c.bytes);
  // Must be an ASSERT: the lines below dereference the optional.
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels, c.channels);
  EXPECT_EQ(sound->sampleRate, c.rate);
  EXPECT_EQ(sound->bitsPerSample, c.bits);
  EXPECT_EQ(sound->samples, c.samples);
}

// Covers what the reader tolerates. In TruncatedData the head claims 400 bytes and 11 follow; at 4
// bytes a frame, 8 are kept and 3 dropped. PartialFrame has an honest size of 9 and also keeps 8.
// Unknown chunks may stand before or after the format, and a data chunk of no bytes is still a
// sound.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveReadGood,
    testing::Values(
        GoodCase{"Mono8", riff(fmt(1, 1, 11025, 8) + chunk("data", kSamples8)), 1, 11025, 8,
                 kSamples8},
        GoodCase{"Stereo16", riff(fmt(1, 2, 44100, 16) + chunk("data", kSamples16)), 2, 44100, 16,
                 kSamples16},
        GoodCase{"OddRate", riff(fmt(1, 1, 7, 16) + chunk("data", kSamples16)), 1, 7, 16,
                 kSamples16},
        GoodCase{"ListBeforeData",
                 riff(fmt(1, 1, 8000, 16) + chunk("LIST", "INFOISFT\x04\0\0\0abcd") +
                      chunk("data", kSamples16)),
                 1, 8000, 16, kSamples16},
        GoodCase{"ListBeforeFormat",
                 riff(chunk("LIST", "INFO") + fmt(1, 1, 8000, 8) + chunk("data", kSamples8)), 1,
                 8000, 8, kSamples8},
        // An odd chunk is followed by a pad byte that is not part of the next chunk's head.
        GoodCase{"OddChunkPadded",
                 riff(fmt(1, 1, 8000, 8) + chunk("junk", "abc") + chunk("data", kSamples8)), 1,
                 8000, 8, kSamples8},
        GoodCase{"OddDataPadded",
                 riff(fmt(1, 1, 8000, 8) + chunk("data", kSamples8) + chunk("LIST", "INFO")), 1,
                 8000, 8, kSamples8},
        GoodCase{
            "FormatWithExtraBytes",
            riff(chunk("fmt ", fmtPayload(1, 1, 8000, 8) + le16(0)) + chunk("data", kSamples8)), 1,
            8000, 8, kSamples8},
        // The data is cut short: the whole frames that are there are kept.
        GoodCase{"TruncatedData",
                 riff(fmt(1, 2, 22050, 16) + chunkHead("data", 400, kSamples16 + "\x01\x02\x03")),
                 2, 22050, 16, kSamples16},
        // A partial frame at the end of the data is dropped.
        GoodCase{"PartialFrame", riff(fmt(1, 2, 8000, 16) + chunk("data", kSamples16 + "\x05")), 2,
                 8000, 16, kSamples16},
        // The RIFF size is not relied on (streaming writers leave 0 there).
        GoodCase{"RiffSizeZero",
                 "RIFF" + le32(0) + "WAVE" + fmt(1, 1, 8000, 8) + chunk("data", kSamples8), 1, 8000,
                 8, kSamples8},
        GoodCase{"EmptyData", riff(fmt(1, 1, 8000, 8) + chunk("data", "")), 1, 8000, 8, ""}),
    [](const testing::TestParamInfo<GoodCase>& info) { return info.param.name; });

struct BadCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class WaveReadBroken : public testing::TestWithParam<BadCase> {};

TEST_P(WaveReadBroken, IsRefused) {
  EXPECT_FALSE(jv::WaveFile::parse(GetParam().bytes));
}

// Only the data chunk may run past the end; a LIST or format chunk that does so makes the file
// unreadable. ChunkSizeAtMaximum is odd, so adding its pad byte in 32 bits would wrap to 0. The
// format must come before the data, and just tag 1 with one or two channels, 8 or 16 bits and a
// nonzero rate passes.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveReadBroken,
    testing::Values(
        BadCase{"Empty", ""}, BadCase{"HeaderOnly", riff("")}, BadCase{"ShortHeader", "RIFF\0\0\0"},
        BadCase{"NotRiff", "RIFX" + riff(fmt(1, 1, 8000, 8) + chunk("data", kSamples8)).substr(4)},
        BadCase{"NotWave", "RIFF" + le32(40) + "AVI " + fmt(1, 1, 8000, 8) + chunk("data", "a")},
        BadCase{"NoFormat", riff(chunk("data", kSamples8))},
        BadCase{"DataBeforeFormat", riff(chunk("data", kSamples8) + fmt(1, 1, 8000, 8))},
        BadCase{"NoData", riff(fmt(1, 1, 8000, 8) + chunk("LIST", "INFO"))},
        BadCase{"ListPastTheEnd", riff(fmt(1, 1, 8000, 8) + chunkHead("LIST", 1000, "INFO") +
                                       chunk("data", kSamples8))},
        BadCase{"ChunkSizeAtMaximum",
                riff(fmt(1, 1, 8000, 8) + chunkHead("LIST", 0xFFFFFFFF, "INFO") +
                     chunk("data", kSamples8))},
        BadCase{"FormatPastTheEnd",
                riff(chunkHead("fmt ", 16, fmtPayload(1, 1, 8000, 8).substr(0, 10)))},
        BadCase{"ShortFormat", riff(chunk("fmt ", fmtPayload(1, 1, 8000, 8).substr(0, 14)) +
                                    chunk("data", kSamples8))},
        BadCase{"Float", riff(fmt(3, 1, 8000, 32) + chunk("data", std::string(8, '\0')))},
        BadCase{"Adpcm", riff(fmt(2, 1, 8000, 4) + chunk("data", kSamples8))},
        BadCase{"Extensible", riff(fmt(0xFFFE, 1, 8000, 16) + chunk("data", kSamples16))},
        BadCase{"NoChannels", riff(fmt(1, 0, 8000, 8) + chunk("data", kSamples8))},
        BadCase{"ThreeChannels", riff(fmt(1, 3, 8000, 8) + chunk("data", kSamples8))},
        BadCase{"TwentyFourBits", riff(fmt(1, 1, 8000, 24) + chunk("data", kSamples16))},
        BadCase{"FourBits", riff(fmt(1, 1, 8000, 4) + chunk("data", kSamples8))},
        BadCase{"RateZero", riff(fmt(1, 1, 0, 8) + chunk("data", kSamples8))}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

jv::WaveSound makeSound(uint16_t channels, uint32_t rate, uint16_t bits, size_t frames) {
  jv::WaveSound sound;
  sound.channels = channels;
  sound.sampleRate = rate;
  sound.bitsPerSample = bits;
  // The frame size follows from the fields set above, so they must be filled in first. As 37 is
  // odd, the pattern runs through all 256 byte values before it repeats (0, 37, 74 and so on),
  // which makes a shifted or lost byte show.
  for (size_t i = 0; i < frames * sound.bytesPerFrame(); ++i) {
    sound.samples.push_back(static_cast<char>((i * 37) & 0xFF));
  }
  return sound;
}

// The 1001 mono frames of 8 bits give an odd data size: one pad byte makes the file 44 + 1002 =
// 1046 bytes and its RIFF size 1038. The sound without frames is the bare 44 byte header.
TEST(WaveWrite, ReadsBackTheSameInEveryFormat) {
  for (const jv::WaveSound& sound :
       {makeSound(1, 11025, 8, 1001), makeSound(2, 11025, 8, 3), makeSound(1, 44100, 16, 10),
        makeSound(2, 48000, 16, 7), makeSound(1, 8000, 8, 0)}) {
    const std::string bytes = jv::WaveFile::serialize(sound);
    // The canonical header, the data and its pad byte; the RIFF size covers the rest.
    const size_t padded = sound.samples.size() + sound.samples.size() % 2;
    EXPECT_EQ(bytes.size(), 44 + padded);
    EXPECT_EQ(bytes.substr(4, 4), le32(static_cast<uint32_t>(bytes.size() - 8)));
    // Equality also shows that the pad byte did not come back as a sample.
    EXPECT_EQ(jv::WaveFile::parse(bytes), sound) << sound.channels << "/" << sound.bitsPerSample;
  }
}

TEST(WaveWrite, AFileWrittenReadsBackTheSame) {
  jv::test::ScratchDir dir;
  // Spaces and quotes in the name must reach the file system unchanged.
  const std::filesystem::path file = dir.path() / "it's \"here\".wav";
  const jv::WaveSound sound = makeSound(1, 11025, 8, 11025);
  ASSERT_TRUE(jv::WaveFile::write(file, sound));
  EXPECT_EQ(jv::WaveFile::read(file), sound);
  // 11025 frames at 11025 Hz last exactly one second.
  EXPECT_EQ(sound.durationMs(), 1000u);
}

TEST(WaveRead, RefusesMissingAndOversizedFiles) {
  jv::test::ScratchDir dir;
  EXPECT_FALSE(jv::WaveFile::read(dir.path() / "missing.wav"));
  // A file past the limit is not read at all, whatever it begins with.
  const std::filesystem::path big = dir.path() / "big.wav";
  // The file starts as a valid sound of 60 bytes, so that its size is the one reason left to
  // refuse it.
  ASSERT_TRUE(jv::WaveFile::write(big, makeSound(1, 8000, 8, 16)));
  std::filesystem::resize_file(big, jv::WaveFile::kMaxFileBytes + 1);
  EXPECT_FALSE(jv::WaveFile::read(big));
  // Exactly at the limit the same file is read: the limit is inclusive, and the filler after the
  // data chunk does no harm.
  std::filesystem::resize_file(big, jv::WaveFile::kMaxFileBytes);
  EXPECT_TRUE(jv::WaveFile::read(big));
}

}  // namespace
