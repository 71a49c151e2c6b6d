/*
 * Both constructors pass an identification to setBrowserInfo, which stores it and sets the flag
 * from the number after the first "Mozilla/".
 */
#include "_BrowserSupport.h"

#include <charconv>
#include <string_view>

#include "AsciiLower.h"
#include "_DocumentInfo.h"

namespace {

constexpr std::string_view kHeaderName = "user-agent: ";

}  // namespace

_BrowserSupport::_BrowserSupport(const char* text) {
  std::string_view identification = text ? text : "";
  if (asciiLower(identification.substr(0, kHeaderName.size())) == kHeaderName) {
    identification.remove_prefix(kHeaderName.size());
  }
  // Only the front was cut off, so the text is still zero-terminated.
  setBrowserInfo(identification.data());
}

_BrowserSupport::_BrowserSupport(_DocumentInfo* info) {
  setBrowserInfo(info->userAgent());
}

void _BrowserSupport::setBrowserInfo(const char* text) {
  info_ = text;
  modern_ = 0;
  std::string_view identification = info_.getStr();
  size_t mozilla = identification.find("Mozilla/");
  if (mozilla == std::string_view::npos) return;
  std::string_view version = identification.substr(mozilla + 8);
  // The major version: the digits before the first "." or blank.
  unsigned major = 0;
  // Without a leading digit, or on overflow, the number stays 0 and the flag 0; "4.0" gives 4.
  std::from_chars(version.data(), version.data() + version.size(), major);
  modern_ = major > 1;
}
