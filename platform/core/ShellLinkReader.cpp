/*
 * Parses a shortcut front to back: parse() checks the fixed header, then moves one offset, `at`,
 * over the optional parts that the header's flags announce. Reads go through Bytes, which gives 0
 * or an empty view outside its range and remembers the failure, so the code can read straight on
 * and test failed() at the end. linkInfoTarget() gets a range of its own, so a bad offset inside
 * it only leaves the target empty, and the relative path takes its place.
 */
#include "ShellLinkReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "TextDecoding.h"

namespace jv {
namespace {

constexpr uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr size_t kLargestFile = 1 << 20;

enum LinkFlags : uint32_t {
  kHasIdList = 0x1,
  kHasLinkInfo = 0x2,
  kHasName = 0x4,
  kHasRelativePath = 0x8,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
};

enum LinkInfoFlags : uint32_t { kLocalPath = 0x1, kNetworkPath = 0x2 };

// Little-endian reads within a range of the file; a read outside it marks the range failed.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}

  bool failed() const { return failed_; }
  size_t size() const { return data_.size(); }

  uint32_t u16(size_t at) { return read(at, 2); }
  uint32_t u32(size_t at) { return read(at, 4); }
  std::string_view slice(size_t at, size_t length) {
    // Comparing with what is left after `at`, instead of adding the two, cannot wrap for a huge
    // length; the first test keeps the subtraction from going below zero.
    if (at > data_.size() || length > data_.size() - at) return fail();
    return data_.substr(at, length);
  }
  // A zero-terminated string of 1-byte or 2-byte units starting at `at`.
  std::string_view terminated(size_t at, size_t unit) {
    // Steps in whole units from `at`, so the bytes 41 00 00 00 with a unit of 2 end at offset 2,
    // not at the zero in offset 1.
    for (size_t end = at; end + unit <= data_.size(); end += unit) {
      if (data_.substr(end, unit).find_first_not_of('\0') == std::string_view::npos) {
        return data_.substr(at, end - at);
      }
    }
    return fail();
  }

 private:
  uint32_t read(size_t at, size_t length) {
    std::string_view bytes = slice(at, length);
    uint32_t value = 0;
    // Goes from the last byte down, so 4C 00 00 00 gives 0x4C.
    for (size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return value;
  }
  std::string_view fail() {
    failed_ = true;
    return {};
  }

  std::string_view data_;
  bool failed_ = false;
};

std::string decode(std::string_view text, bool unicode) {
  return unicode ? decodeUtf16Le(text) : decodeWindows1252(text);
}

// The target from the link information structure: the local base path, or the network
// share; either followed by the common path suffix.
std::string linkInfoTarget(Bytes info) {
  uint32_t headerSize = info.u32(4);
  uint32_t flags = info.u32(8);
  // The Unicode suffix offset fills bytes 0x20 to 0x23, so it is there only when the header
  // reaches 0x24.
  bool unicode = headerSize >= 0x24;
  std::string suffix = unicode ? decode(info.terminated(info.u32(0x20), 2), true)
                               : decode(info.terminated(info.u32(0x18), 1), false);
  std::string base;
  if (flags & kLocalPath) {
    base = unicode ? decode(info.terminated(info.u32(0x1C), 2), true)
                   : decode(info.terminated(info.u32(0x10), 1), false);
  } else if (flags & kNetworkPath) {
    uint32_t offset = info.u32(0x14);
    // Offsets in the network part count from its own start, hence a second range, cut to the
    // length in its first field.
    Bytes network(info.slice(offset, info.u32(offset)));
    uint32_t nameOffset = network.u32(8);
    // A name that starts beyond 0x14 leaves room for the offset of a Unicode name at 0x14.
    base = nameOffset > 0x14 ? decode(network.terminated(network.u32(0x14), 2), true)
                             : decode(network.terminated(nameOffset, 1), false);
    if (network.failed()) return {};
    // A share \\srv\docs and a suffix a.txt give \\srv\docs\a.txt.
    if (!suffix.empty() && !base.empty() && base.back() != '\\') base += '\\';
  }
  if (info.failed()) return {};
  return base + suffix;
}

}  // namespace

std::optional<ShellLink> ShellLinkReader::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  // One byte over the limit is asked for, so a file that is too large shows by its count.
  bytes.resize(kLargestFile + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > kLargestFile) return std::nullopt;
  return parse(bytes);
}

std::optional<ShellLink> ShellLinkReader::parse(std::string_view data) {
  Bytes file(data);
  // The size test must come first: memcmp() reads bytes 4 to 19 directly, without the checks of
  // Bytes.
  if (data.size() < kHeaderSize || file.u32(0) != kHeaderSize ||
      std::memcmp(data.data() + 4, kLinkClsid, sizeof kLinkClsid) != 0) {
    return std::nullopt;
  }
  uint32_t flags = file.u32(20);
  ShellLink link;
  link.icon.index = static_cast<int32_t>(file.u32(56));
  size_t at = kHeaderSize;
  // The list's 2-byte length does not count itself, so it is added here; the link information's
  // size below does include its own field.
  if (flags & kHasIdList) at += 2 + file.u16(at);
  if (flags & kHasLinkInfo) {
    uint32_t size = file.u32(at);
    link.target = linkInfoTarget(Bytes(file.slice(at, size)));
    at += size;
  }
  bool unicode = flags & kIsUnicode;
  std::string relativePath;
  // The strings carry no tag, only their order in the file, so this list must keep that order and
  // each one present must be stepped over to reach the next.
  for (auto [flag, text] :
       {std::pair{kHasName, &link.description}, std::pair{kHasRelativePath, &relativePath},
        std::pair{kHasWorkingDir, &link.workingDir}, std::pair{kHasArguments, &link.arguments},
        std::pair{kHasIconLocation, &link.icon.file}}) {
    if (!(flags & flag)) continue;
    // The length counts characters: 5 in a Unicode file means 10 bytes, and `at` moves on by 12.
    size_t length = file.u16(at) * (unicode ? 2 : 1);
    *text = decode(file.slice(at + 2, length), unicode);
    at += 2 + length;
  }
  if (file.failed()) return std::nullopt;
  if (link.target.empty()) link.target = relativePath;
  return link;
}

}  // namespace jv
