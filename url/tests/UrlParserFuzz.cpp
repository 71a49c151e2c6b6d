// Fuzz target for the URL parser: the input, cut at its first newline into a base and a
// relative URL, is parsed with and without decoding, written back, cut to a directory and
// resolved. Nothing may crash or write outside a buffer, every writer's length must agree
// with what it writes when given room, and a normalised text must parse back to the same
// text without decoding, as the site database relies on for its stored keys.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ResolveUrl.h"
#include "UrlParser.h"

namespace {

using webfilter::UrlParser;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "url fuzz: %s\n", what);
    std::abort();
  }
}

// Writes with room for everything and with too little room: the same length both times,
// the full text the first time and its start the second.
template <typename Writer>
std::string checkedWrite(Writer write) {
  char probe[8];
  const int length = write(probe, static_cast<int>(sizeof probe) - 1);
  require(length >= 0, "negative length");
  std::string text(length, '\0');
  require(write(text.data(), length) == length, "length changed");
  require(std::strlen(text.c_str()) == text.size(), "text shorter than its length");
  require(text.compare(0, std::strlen(probe), probe) == 0, "cut text is not the start");
  return text;
}

void checkParser(const std::string& url, int flags) {
  UrlParser parser;
  parser.set(url.c_str(), flags);
  const std::string text =
      checkedWrite([&](char* buffer, int limit) { return parser.getUrl(buffer, limit); });
  for (int level : {-1, 0, 1, 3, 40}) {
    // The documented room: the URL's length and 2 bytes.
    std::string directory(text.size() + 2, '*');
    const int reached =
        parser.getDirectoryUrl(directory.data(), static_cast<int>(text.size()) + 1, level);
    directory.resize(std::strlen(directory.c_str()));
    if (reached < 0) {
      require(directory.empty() && (!parser.scheme() || !parser.host()), "no level with a host");
      continue;
    }
    require(reached <= std::max(level, 0), "level beyond the one asked");
    require(!directory.empty() && directory.back() == '/', "directory does not end in '/'");
    require(text.compare(0, directory.size() - 1, directory, 0, directory.size() - 1) == 0,
            "directory is not the start of the URL");
    char small[8];
    parser.getDirectoryUrl(small, static_cast<int>(sizeof small) - 1, level);
    require(directory.compare(0, std::strlen(small), small) == 0, "cut directory differs");
  }
  if ((flags & UrlParser::kDecode) && parser.host()) {
    UrlParser again;
    again.set(text.c_str(), 0);
    const std::string back =
        checkedWrite([&](char* buffer, int limit) { return again.getUrl(buffer, limit); });
    require(back == text, "normalised text does not parse back to itself");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string first = input.substr(0, input.find('\0'));
  checkParser(first, 0);
  checkParser(first, UrlParser::kDecode);

  const size_t newline = first.find('\n');
  const std::string base = first.substr(0, newline);
  const std::string relative = newline == std::string::npos ? "" : first.substr(newline + 1);
  checkedWrite([&](char* buffer, int limit) {
    return webfilter::ResolveUrl(buffer, limit + 1, base.c_str(), relative.c_str());
  });
  char none = '*';
  webfilter::ResolveUrl(&none, 0, base.c_str(), relative.c_str());
  require(none == '*', "a buffer of size 0 was written");
  return 0;
}
