/*
 * Walks the head's lines for the two fetch headers and answers yes at the first value that names a
 * navigation, no when those present name none, and yes when neither is there.
 */
#include "Navigation.h"

#include "AsciiLower.h"
#include "HttpHeadLines.h"

namespace {

constexpr std::string_view kNavigatingModes[] = {"navigate", "nested-navigate"};
constexpr std::string_view kDocumentDestinations[] = {"document", "nested-document", "iframe",
                                                      "frame",    "embed",           "object"};

template <size_t N>
bool OneOf(const std::string& value, const std::string_view (&words)[N]) {
  for (std::string_view word : words) {
    if (value == word) return true;
  }
  return false;
}

}  // namespace

bool IsNavigation(std::string_view requestHead) {
  bool told = false;
  HttpHeadLines lines(requestHead);
  for (std::string_view line; lines.next(line);) {
    bool mode = HttpHeadLines::hasName(line, "Sec-Fetch-Mode");
    bool destination = HttpHeadLines::hasName(line, "Sec-Fetch-Dest");
    if (!mode && !destination) continue;
    told = true;
    std::string value = asciiLower(HttpHeadLines::value(line));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    // Either header is enough: "no-cors" with destination "iframe" passes the first line and
    // returns true at the second, while "no-cors" with "image" runs to the end with told set and
    // gives false.
    if (mode ? OneOf(value, kNavigatingModes) : OneOf(value, kDocumentDestinations)) return true;
  }
  return !told;
}
