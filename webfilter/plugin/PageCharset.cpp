#include "PageCharset.h"

#include <algorithm>
#include <cctype>
#include <optional>

using namespace std::string_view_literals;

namespace PageCharset {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool oneOf(const std::string& label, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), label) != names.end();
}

// The charset of a label when it is not ASCII-compatible; empty otherwise. `inPage`: the
// label was found in the page, where browsers read UTF-16 as UTF-8.
std::string unreadable(const std::string& label, bool inPage) {
  if (label.starts_with("iso-2022") || label.starts_with("csiso2022")) {
    std::string name = label.starts_with("cs") ? label.substr(2) : label;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
  }
  if (oneOf(label, {"utf-7", "utf7", "unicode-1-1-utf-7", "csunicode11utf7"})) return "UTF-7";
  if (inPage) return {};
  if (oneOf(label, {"utf-16", "utf-16le", "unicode", "ucs-2", "iso-10646-ucs-2", "csunicode",
                    "unicodefeff"})) {
    return "UTF-16LE";
  }
  if (oneOf(label, {"utf-16be", "unicodefffe"})) return "UTF-16BE";
  if (label.starts_with("utf-32") || label.starts_with("ucs-4") || label == "ucs4") {
    return label.ends_with("le") ? "UTF-32LE" : "UTF-32BE";
  }
  return {};
}

// The label after "charset" or "encoding" at `at`: spaces, '=', spaces and quotes skipped.
std::string labelAfter(std::string_view text, size_t at) {
  auto skip = [&](std::string_view chars) {
    while (at < text.size() && chars.find(text[at]) != std::string_view::npos) ++at;
  };
  skip(" \t\r\n\f");
  if (at >= text.size() || text[at] != '=') return {};
  ++at;
  skip(" \t\r\n\f\"'");
  size_t end = at;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                               std::string_view("-_.:").find(text[end]) != std::string_view::npos))
    ++end;
  return lowered(text.substr(at, end - at));
}

// The charset the header's label names; none when the header gives no label.
std::optional<std::string> headerLabel(std::string_view contentType) {
  const std::string type = lowered(contentType);
  const size_t at = type.find("charset");
  if (at == std::string::npos) return std::nullopt;
  std::string label = labelAfter(type, at + 7);
  if (label.empty()) return std::nullopt;
  return label;
}

// The charset a byte-order mark names, which a browser follows whatever the labels say.
std::optional<std::string> byteOrderMark(std::string_view start) {
  if (start.starts_with("\xEF\xBB\xBF"sv)) return std::string();
  if (start.starts_with("\xFF\xFE\x00\x00"sv)) return "UTF-32LE";
  if (start.starts_with("\x00\x00\xFE\xFF"sv)) return "UTF-32BE";
  if (start.starts_with("\xFE\xFF"sv)) return "UTF-16BE";
  if (start.starts_with("\xFF\xFE"sv)) return "UTF-16LE";
  return std::nullopt;
}

// A page without a mark that starts with '<' in two or four bytes.
std::string wideLook(std::string_view start) {
  if (start.starts_with("<\x00\x00\x00"sv)) return "UTF-32LE";
  if (start.starts_with("\x00\x00\x00<"sv)) return "UTF-32BE";
  if (start.starts_with("<\x00"sv)) return "UTF-16LE";
  if (start.starts_with("\x00<"sv)) return "UTF-16BE";
  return {};
}

// The first label in the page's first bytes that is not ASCII-compatible.
std::string pageLabel(std::string_view start) {
  const std::string text = lowered(start);
  for (std::string_view word : {"charset"sv, "encoding"sv}) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      std::string charset = unreadable(labelAfter(text, at + word.size()), true);
      if (!charset.empty()) return charset;
    }
  }
  return {};
}

}  // namespace

std::string transcodeFrom(std::string_view contentType, std::string_view start) {
  if (std::optional<std::string> marked = byteOrderMark(start)) return *marked;
  if (std::optional<std::string> label = headerLabel(contentType)) return unreadable(*label, false);
  std::string charset = wideLook(start);
  if (charset.empty()) charset = pageLabel(start);
  // Browsers guess the charset of a page that names none; ISO-2022-JP is guessed from its
  // escapes.
  if (charset.empty() && (start.find("\x1B$"sv) != std::string_view::npos ||
                          start.find("\x1B("sv) != std::string_view::npos))
    charset = "ISO-2022-JP";
  return charset;
}

std::string asUtf8(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
    type.remove_suffix(1);
  while (!type.empty() && std::isspace(static_cast<unsigned char>(type.front())))
    type.remove_prefix(1);
  return std::string(type.empty() ? "text/html" : type) + "; charset=utf-8";
}

}  // namespace PageCharset
