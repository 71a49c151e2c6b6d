/*
 * Classifies attribute values by their scheme. The two exact tests first build a normalised copy
 * of the value and compare its beginning. The quick test allocates nothing and answers true
 * whenever normalising could change the outcome, so callers can use it to skip the exact tests.
 */
#include "ScriptUrl.h"

#include <string>

#include "CharacterReferences.h"
#include "HtmlChars.h"

using namespace std::string_view_literals;

namespace {

// The value as a browser's address parser takes it.
std::string AsAddress(std::string_view value) {
  std::string decoded = DecodeCharacterReferences(value);
  std::string address;
  address.reserve(decoded.size());
  for (char c : decoded) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    // Blanks are skipped only while nothing has been kept, so " java\nscript:x" becomes
    // "javascript:x" but "java script:x" keeps its inner blank and matches no scheme.
    if (address.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
    address += c;
  }
  return address;
}

}  // namespace

bool IsScriptUrl(std::string_view value) {
  std::string address = AsAddress(value);
  for (std::string_view scheme : {"javascript:"sv, "jscript:"sv, "vbscript:"sv, "vbs:"sv}) {
    if (StartsWithIgnoringCase(address, scheme)) return true;
  }
  return false;
}

bool IsDocumentDataUrl(std::string_view value) {
  std::string address = AsAddress(value);
  if (!StartsWithIgnoringCase(address, "data:")) return false;
  std::string_view rest = std::string_view(address).substr(5);
  std::string type;
  // The type ends at the first comma or semicolon: "data:image/svg+xml;base64,AA" gives
  // "image/svg+xml", which matches. Markup in the data after it is not searched.
  for (char c : rest.substr(0, rest.find_first_of(",;"))) type += AsciiLowerChar(c);
  for (std::string_view kind : {"html"sv, "xml"sv, "svg"sv}) {
    if (type.find(kind) != std::string::npos) return true;
  }
  return false;
}

bool MayBeScriptOrDataUrl(std::string_view value) {
  if (value.find('&') != std::string_view::npos) return true;
  const size_t colon = value.find(':');
  // Without a reference to decode, dropping characters cannot produce a colon, so there is no
  // scheme.
  if (colon == std::string_view::npos) return false;
  size_t first = 0;
  while (first < colon && static_cast<unsigned char>(value[first]) <= 0x20) ++first;
  const std::string_view scheme = value.substr(first, colon - first);
  for (char c : scheme) {
    // A tab inside the scheme, as in "java\tscript:", lands here and goes to the exact tests.
    if (!IsAsciiAlpha(c)) return true;
  }
  for (std::string_view name : {"javascript"sv, "jscript"sv, "vbscript"sv, "vbs"sv, "data"sv}) {
    if (EqualsIgnoringCase(scheme, name)) return true;
  }
  return false;
}
