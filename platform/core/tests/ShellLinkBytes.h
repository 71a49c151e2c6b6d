// Binary Windows shortcuts (".lnk") built byte by byte, for the tests of their reader and of
// the programs that convert the earlier edition's shortcuts.
#pragma once

#include <cstdint>
#include <string>

namespace jv::test::shell_link {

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

inline Blob header(uint32_t flags, int32_t iconIndex) {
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
inline std::string localLinkInfo(const std::string& base, const std::string& suffix,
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

// The counted strings of the string data section, in their order.
inline void counted(Blob& link, bool unicode, const std::u16string& text) {
  link.u16(static_cast<uint32_t>(text.size()));
  if (unicode) {
    link.wide(text, false);
  } else {
    for (char16_t unit : text) link.bytes += static_cast<char>(unit);
  }
}

// An ANSI shortcut to a local `target` ("C:\\dir\\file.exe" form), with its working folder,
// arguments and icon file.
inline std::string AnsiLink(const std::string& target, const std::string& workingDir,
                            const std::string& arguments, const std::string& iconFile,
                            int iconIndex) {
  const size_t cut = target.rfind('\\') + 1;
  Blob link = header(kLinkInfo | kWorkingDir | kArguments | kIcon, iconIndex);
  link.bytes += localLinkInfo(target.substr(0, cut), target.substr(cut), u"", u"");
  for (const std::string* text : {&workingDir, &arguments, &iconFile}) {
    link.u16(static_cast<uint32_t>(text->size()));
    link.bytes += *text;
  }
  return link.bytes;
}

}  // namespace jv::test::shell_link
