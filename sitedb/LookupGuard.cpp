#include "LookupGuard.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace sitedb {

namespace {

bool isControl(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool IsLookupSafe(const char* url) {
  if (url == nullptr) return false;
  const std::string_view text(url);
  if (text.find("%00") != std::string_view::npos) return false;
  const size_t slashes = text.find("//");
  const size_t authorityStart = slashes == std::string_view::npos ? text.size() : slashes + 2;
  const size_t authorityEnd = std::min(text.find_first_of("/?#", authorityStart), text.size());
  if (text.substr(0, authorityEnd).find('%') != std::string_view::npos) return false;
  for (char c : text.substr(authorityStart, authorityEnd - authorityStart)) {
    if (isControl(c)) return false;
  }
  // An escaped '?', '#' or ';' in the path would end the path for the lookup, which decodes
  // before it splits, while the server keeps it inside the path: "/kids%3F/adult" would be
  // judged as "/kids".
  const std::string_view path =
      text.substr(authorityEnd, text.find_first_of("?#", authorityEnd) - authorityEnd);
  for (size_t percent = path.find('%'); percent != std::string_view::npos;
       percent = path.find('%', percent + 1)) {
    std::string escape(path.substr(percent + 1, 2));
    std::transform(escape.begin(), escape.end(), escape.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (escape == "3F" || escape == "23" || escape == "3B") return false;
  }
  return true;
}

}  // namespace sitedb
