/*
 * Judges a body by a short peek: the stream overload fetches the bytes, and the text overload
 * first requires plain text throughout, then looks for a '<' with a known opening right behind it.
 */
#include "LooksLikeHtml.h"

#include <algorithm>
#include <cctype>

#include "MegStreams.h"

namespace {

constexpr int kPeekLength = 64;
// These must stay lower case, since only the body's character is lowered before the comparison.
constexpr std::string_view kOpenings[] = {"html", "head", "title", "body", "!--", "!doctype html"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char want, char got) {
           return std::tolower(static_cast<unsigned char>(got)) == want;
         });
}

}  // namespace

bool looksLikeHtml(std::string_view start) {
  bool plain = std::all_of(start.begin(), start.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return (b >= 0x20 && b <= 0x7E) || (b >= 0x09 && b <= 0x0D);
  });
  if (!plain) return false;
  // Each '<' gets its try: in "a < b <html" the first fails and the second says yes. An opening
  // cut short by the end, as in "<htm", does not match.
  for (size_t lt = start.find('<'); lt != std::string_view::npos; lt = start.find('<', lt + 1)) {
    std::string_view after = start.substr(lt + 1);
    if (std::any_of(std::begin(kOpenings), std::end(kOpenings),
                    [after](std::string_view o) { return startsWithIgnoringCase(after, o); }))
      return true;
  }
  return false;
}

bool looksLikeHtml(_databufferread* in) {
  return looksLikeHtml(MegStreams::peek(in, kPeekLength));
}
