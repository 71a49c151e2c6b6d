// Fuzz target for the binary shortcut reader: any bytes must be read or refused without a
// fault, and what is read must be whole UTF-8 text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ShellLinkReader.h"

namespace {

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<jv::ShellLink> link =
      jv::ShellLinkReader::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (link) {
    for (const std::string* text : {&link->target, &link->workingDir, &link->arguments,
                                    &link->description, &link->icon.file}) {
      if (!isUtf8(*text)) {
        std::fprintf(stderr, "shell link fuzz: text is not UTF-8\n");
        std::abort();
      }
    }
  }
  return 0;
}
