#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ScratchDir.h"
#include "ShellLinkReader.h"
#include "TextDecoding.h"

namespace jv {
namespace {

// Little-endian bytes built up in order, with offsets patched in afterwards.
struct Blob {
  std::string bytes;

  size_t u16(uint32_t value) { return put(value, 2); }
  size_t u32(uint32_t value) { return put(value, 4); }
  void at32(size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  }
  void ansi(const std::string& text) { bytes += text + '\0'; }
  void wide(const std::u16string& text, bool terminated) {
    for (char16_t unit : text) u16(unit);
    if (terminated) u16(0);
  }
  size_t put(uint32_t value, int size) {
    size_t at = bytes.size();
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
    return at;
  }
};

constexpr uint32_t kIdList = 0x1, kLinkInfo = 0x2, kName = 0x4, kRelative = 0x8, kWorkingDir = 0x10,
                   kArguments = 0x20, kIcon = 0x40, kUnicode = 0x80;

Blob header(uint32_t flags, int32_t iconIndex) {
  Blob link;
  link.u32(0x4C);
  for (unsigned char b : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x46}) {
    link.bytes += static_cast<char>(b);
  }
  link.u32(flags);
  link.bytes.append(32, '\0');  // attributes, three times, file size
  link.u32(static_cast<uint32_t>(iconIndex));
  link.bytes.append(16, '\0');  // show command, hot key, reserved
  return link;
}

// Link information with a local path, in ANSI only or with Unicode copies too.
std::string localLinkInfo(const std::string& base, const std::string& suffix,
                          const std::u16string& wideBase, const std::u16string& wideSuffix) {
  bool unicode = !wideBase.empty();
  Blob info;
  info.u32(0);
  info.u32(unicode ? 0x24 : 0x1C);
  info.u32(1);
  size_t volume = info.u32(0), local = info.u32(0), network = info.u32(0), common = info.u32(0);
  size_t wideLocal = unicode ? info.u32(0) : 0, wideCommon = unicode ? info.u32(0) : 0;
  info.at32(volume, static_cast<uint32_t>(info.bytes.size()));
  info.u32(0x11), info.u32(3), info.u32(0x1234), info.u32(0x10), info.ansi("");
  info.at32(local, static_cast<uint32_t>(info.bytes.size()));
  info.ansi(base);
  info.at32(network, 0);
  info.at32(common, static_cast<uint32_t>(info.bytes.size()));
  info.ansi(suffix);
  if (unicode) {
    info.at32(wideLocal, static_cast<uint32_t>(info.bytes.size()));
    info.wide(wideBase, true);
    info.at32(wideCommon, static_cast<uint32_t>(info.bytes.size()));
    info.wide(wideSuffix, true);
  }
  info.at32(0, static_cast<uint32_t>(info.bytes.size()));
  return info.bytes;
}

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

// The counted strings of the string data section, in their order.
void counted(Blob& link, bool unicode, const std::u16string& text) {
  link.u16(static_cast<uint32_t>(text.size()));
  if (unicode) {
    link.wide(text, false);
  } else {
    for (char16_t unit : text) link.bytes += static_cast<char>(unit);
  }
}

std::string unicodeGameLink() {
  Blob link = header(kIdList | kLinkInfo | kName | kWorkingDir | kArguments | kIcon | kUnicode, 3);
  link.u16(4);
  link.u32(0xDEADBEEF);  // an item list that is skipped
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
  EXPECT_EQ(decodeUtf16Le(std::string("A\0\xAC\x20\x3D\xD8\x00\xDE\x00\xD8x\0\x01", 13)),
            "A€😀\uFFFDx");
}

}  // namespace
}  // namespace jv
