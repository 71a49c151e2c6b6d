/*
 * Builds binary shortcuts byte by byte and checks which fields ShellLinkReader takes from them and
 * which inputs it refuses. A link starts with a header whose flags announce the parts that follow,
 * and the parts are then appended in the format's order, so a test that changes one must change
 * the other. Most tests parse bytes in memory and one goes through a file on disk. The last test
 * calls the Windows-1252 and UTF-16 decoders directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ScratchDir.h"
#include "ShellLinkBytes.h"
#include "ShellLinkReader.h"
#include "TextDecoding.h"

namespace jv {
namespace {

using namespace test::shell_link;

// Sizes and offsets are written as 0 and patched once the bytes they describe are in place. The
// seven leading fields take 28 bytes, the 0x1C of the second field, so the share's block starts at
// offset 28.
std::string networkLinkInfo(const std::string& share, const std::string& suffix) {
  Blob info;
  info.u32(0);
  info.u32(0x1C);
  info.u32(2);
  info.u32(0), info.u32(0);
  size_t network = info.u32(0), common = info.u32(0);
  info.at32(network, static_cast<uint32_t>(info.bytes.size()));
  Blob net;
  net.u32(0), net.u32(2), net.u32(0x14), net.u32(0), net.u32(0);
  net.ansi(share);
  net.at32(0, static_cast<uint32_t>(net.bytes.size()));
  info.bytes += net.bytes;
  info.at32(common, static_cast<uint32_t>(info.bytes.size()));
  info.ansi(suffix);
  info.at32(0, static_cast<uint32_t>(info.bytes.size()));
  return info.bytes;
}

std::string unicodeGameLink() {
  Blob link = header(kIdList | kLinkInfo | kName | kWorkingDir | kArguments | kIcon | kUnicode, 3);
  link.u16(4);
  link.u32(0xDEADBEEF);  // an item list that is skipped
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
  // and 'a' is one.
  link.bytes += localLinkInfo(
      "C:\\Jeux\\L\xE9"
      "a\\",
      "jeu.exe", u"", u"");
  counted(link, true, u"Raccourci vers Jeu \u263A");
  counted(link, true, u"C:\\Jeux");
  counted(link, true, u"/niveau 2 \"x y\"");
  counted(link, true, u"C:\\Jeux\\jeu.ico");
  return link.bytes;
}

TEST(ShellLinkReaderTest, ReadsAUnicodeLink) {
  std::optional<ShellLink> link = ShellLinkReader::parse(unicodeGameLink());
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->target, "C:\\Jeux\\Léa\\jeu.exe");
  EXPECT_EQ(link->description, "Raccourci vers Jeu ☺");
  EXPECT_EQ(link->workingDir, "C:\\Jeux");
  EXPECT_EQ(link->arguments, "/niveau 2 \"x y\"");
  EXPECT_EQ(link->icon, (IconLocation{"C:\\Jeux\\jeu.ico", 3}));
}

// The ANSI path has a '?' where the Unicode path has the euro sign, so the expected target shows
// that the Unicode paths win. Without kUnicode the counted strings are Windows-1252, where byte
// 0x80 is the euro sign.
TEST(ShellLinkReaderTest, ReadsAnAnsiLinkWithUnicodePaths) {
  Blob link = header(kLinkInfo | kArguments | kIcon, -1);
  link.bytes += localLinkInfo("C:\\?\\", "x.exe", u"C:\\\u20AC\\", u"x.exe");
  counted(link, false, u"\x80 \xE9t\xE9");
  counted(link, false, u"shell32.dll");
  std::optional<ShellLink> read = ShellLinkReader::parse(link.bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->target, "C:\\€\\x.exe");
  EXPECT_EQ(read->arguments, "€ été");
  EXPECT_EQ(read->icon, (IconLocation{"shell32.dll", -1}));
  EXPECT_EQ(read->description, "");
  EXPECT_EQ(read->workingDir, "");
}

TEST(ShellLinkReaderTest, TargetsOnAShareOrRelative) {
  Blob network = header(kLinkInfo, 0);
  network.bytes += networkLinkInfo("\\\\serveur\\partage", "jeux\\jeu.exe");
  EXPECT_EQ(ShellLinkReader::parse(network.bytes)->target, "\\\\serveur\\partage\\jeux\\jeu.exe");

  Blob relative = header(kRelative | kUnicode, 0);
  counted(relative, true, u".\\jeu.exe");
  EXPECT_EQ(ShellLinkReader::parse(relative.bytes)->target, ".\\jeu.exe");
}

// The fixture must end with its last string: with a spare byte after it, a shorter prefix would
// already parse.
TEST(ShellLinkReaderTest, RefusesWhatIsNotAWholeLink) {
  std::string whole = unicodeGameLink();
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(ShellLinkReader::parse(whole.substr(0, size)).has_value()) << size;
  }
  std::string otherClass = whole;
  otherClass[4] ^= 1;
  EXPECT_FALSE(ShellLinkReader::parse(otherClass).has_value());
}

TEST(ShellLinkReaderTest, OffsetsOutsideTheLinkInformationGiveNoTarget) {
  std::string info = localLinkInfo("C:\\a\\", "b.exe", u"", u"");
  Blob patched;
  patched.bytes = info;
  // So near the 32-bit limit that adding 0x10 wraps to 0. The block's own size stays right, so the
  // arguments behind it are still found.
  patched.at32(0x10, 0xFFFFFFF0);  // the local path's offset
  Blob link = header(kLinkInfo | kArguments, 0);
  link.bytes += patched.bytes;
  counted(link, false, u"-x");
  std::optional<ShellLink> read = ShellLinkReader::parse(link.bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->target, "");
  EXPECT_EQ(read->arguments, "-x");
}

TEST(ShellLinkReaderTest, ReadsAFile) {
  test::ScratchDir root;
  test::ScopedEnv rootVariable("JOYVALE_ROOT", root.path().string());
  test::writeText(root.file("Jeu.lnk"), unicodeGameLink());
  EXPECT_EQ(ShellLinkReader::read(root.file("Jeu.lnk"))->target, "C:\\Jeux\\Léa\\jeu.exe");
  EXPECT_FALSE(ShellLinkReader::read(root.file("missing.lnk")).has_value());
}

TEST(TextDecodingTest, DecodesWindows1252AndUtf16) {
  EXPECT_EQ(decodeWindows1252("A\x80\x81\x9F\xA0\xE9\xFF"), "A€\u0081Ÿ\u00A0éÿ");
  // The 13 bytes hold a surrogate pair (D83D DE00), then a lone D800 that becomes U+FFFD without
  // swallowing the 'x', then an odd last byte that is dropped.
  EXPECT_EQ(decodeUtf16Le(std::string("A\0\xAC\x20\x3D\xD8\x00\xDE\x00\xD8x\0\x01", 13)),
            "A€😀\uFFFDx");
}

}  // namespace
}  // namespace jv
