#include "MakeTitleFromUrl.h"

#include <cstring>
#include <string_view>

#include "DeskStrings.h"
#include "Settings.h"
#include "Utf8Prefix.h"

namespace jv {
namespace {

// Host names and schemes are compared lower-cased (ASCII letters only).
std::string asciiLower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  }
  return folded;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string StripSchemeAndWww(const std::string& address, const std::string& scheme) {
  std::string rest = address;
  // The folded copy is only compared; erasing from the original keeps the case of the title.
  if (startsWith(asciiLower(rest), asciiLower(scheme))) rest.erase(0, scheme.size());
  if (startsWith(asciiLower(rest), "www.")) rest.erase(0, 4);
  return rest;
}

std::string ReadDomainTypes() {
  std::string types;
  ReadSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_DOMAIN_TYPES), &types, "");
  return types;
}

std::string RemoveDomainType(const std::string& host) {
  const std::string types = ReadDomainTypes();
  const std::string lower = asciiLower(host);
  size_t start = 0;
  while (start <= types.size()) {
    const size_t end = std::min(types.find('^', start), types.size());
    const std::string_view suffix = std::string_view(types).substr(start, end - start);
    // The first match wins, so a longer ending must be listed before a shorter one: with ".uk"
    // ahead of ".co.uk", "kids.co.uk" becomes "kids.co". Entries must be lower-case to match, and
    // an empty one ends the search with the host unchanged.
    if (suffix.size() <= lower.size() && std::string_view(lower).ends_with(suffix)) {
      return host.substr(0, host.size() - suffix.size());
    }
    start = end + 1;
  }
  return host;
}

char* MakeTitleFromUrl(const char* address, char* out, unsigned size) {
  // Zeroing the whole buffer leaves an empty text on the early returns and supplies the terminator
  // for the copy at the end.
  std::memset(out, 0, size);
  if (address == nullptr) return nullptr;
  std::string s = StripSchemeAndWww(address, "http://");
  if (s == address) s = StripSchemeAndWww(address, "https://");
  if (s.empty() || size == 0) return out;

  // A page file name goes with the '/' before it, unless that '/' starts the text.
  const size_t page = asciiLower(s).find(".html");
  if (page != std::string::npos && page != 0) {
    const size_t slash = s.rfind('/', page);
    if (slash != std::string::npos && slash != 0) s.erase(slash);
  }
  while (!s.empty() && s.back() == '/') s.pop_back();

  const size_t slash = s.find('/');
  const std::string path = slash == std::string::npos ? std::string() : s.substr(slash);
  s = RemoveDomainType(s.substr(0, slash)) + path;
  for (char& c : s) {
    if (c == '/' || c == '.' || c == ':') c = ' ';
  }
  // The limit of size - 1 keeps the last zero byte in place.
  std::memcpy(out, s.data(), Utf8Prefix(s, size - 1));
  return out;
}

}  // namespace jv
