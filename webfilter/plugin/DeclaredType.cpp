/*
 * Splits each Content-Type line of a head into values and folds them, in order, into one type and
 * charset; WithContentType() can then write a head with a single such line. The helpers pass views
 * into the header text, and only the lower-cased copies in DeclaredType outlive it.
 */
#include "DeclaredType.h"

#include <vector>

#include "AsciiLower.h"
#include "HttpHeadLines.h"

namespace {

bool IsLinearSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsLinearSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsLinearSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The comma-separated values of a header, commas inside double quotes included in a value.
std::vector<std::string_view> Values(std::string_view header) {
  std::vector<std::string_view> values;
  size_t start = 0;
  bool quoted = false;
  // One step past the end closes the last value as a comma would. Empty values are dropped and not
  // counted; a quote left open takes the rest of the header into one value.
  for (size_t i = 0; i <= header.size(); ++i) {
    if (i < header.size() && header[i] == '"') quoted = !quoted;
    if (i == header.size() || (header[i] == ',' && !quoted)) {
      std::string_view value = Trimmed(header.substr(start, i - start));
      if (!value.empty()) values.push_back(value);
      start = i + 1;
    }
  }
  return values;
}

// The charset parameter of a value, unquoted; `found` tells whether it has one.
std::string_view CharsetOf(std::string_view parameters, bool& found) {
  found = false;
  size_t at = 0;
  while ((at = parameters.find(';', at)) != std::string_view::npos) {
    std::string_view rest = parameters.substr(at + 1);
    size_t equals = rest.find('=');
    size_t end = rest.find(';');
    ++at;
    // An '=' behind the next ';' belongs to a later parameter: in ";a;charset=x" the first round
    // skips a, the second finds the charset.
    if (equals == std::string_view::npos || equals > end) continue;
    if (asciiLower(Trimmed(rest.substr(0, equals))) != "charset") continue;
    std::string_view value = Trimmed(rest.substr(equals + 1));
    if (value.starts_with('"')) {
      value.remove_prefix(1);
      // Without a closing quote the value runs to the end; a ';' inside the quotes stays in it.
      value = value.substr(0, value.find('"'));
    } else {
      value = Trimmed(value.substr(0, value.find(';')));
    }
    found = true;
    return value;
  }
  return {};
}

bool IsToken(std::string_view text) {
  // An empty charset is no token, so value() then writes the type alone.
  if (text.empty()) return false;
  for (char c : text) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

void ReadValue(std::string_view value, DeclaredType& type, bool& hadCharset) {
  if (value == "*/*" || value.find('/') == std::string_view::npos) return;
  size_t end = value.find_first_of(" \t;(");
  std::string mime = asciiLower(value.substr(0, end));
  bool hasCharset = false;
  std::string_view charset =
      end == std::string_view::npos ? std::string_view() : CharsetOf(value.substr(end), hasCharset);
  bool same = !type.mime.empty() && type.mime == mime;
  if (!same) type.mime = mime;
  // After "text/html;charset=x", a value "text/plain" clears the charset, since it came with
  // another type, while a second "text/html" keeps x.
  if ((!same && hadCharset) || hasCharset) {
    hadCharset = true;
    type.charset = asciiLower(charset);
  }
}

}  // namespace

std::string DeclaredType::value() const {
  return IsToken(charset) ? mime + "; charset=" + charset : mime;
}

DeclaredType ReadDeclaredType(std::string_view head) {
  DeclaredType type;
  bool hadCharset = false;
  HttpHeadLines lines(head);
  for (std::string_view line; lines.next(line);) {
    if (!HttpHeadLines::hasName(line, "Content-Type")) continue;
    ++type.lines;
    // Kept in a named string because the views from Values() point into it.
    const std::string header = HttpHeadLines::value(line);
    for (std::string_view value : Values(header)) {
      ++type.values;
      ReadValue(value, type, hadCharset);
    }
  }
  return type;
}

std::string WithContentType(std::string_view head, std::string_view value) {
  HttpHeadLines lines(head);
  std::string out(lines.firstLine());
  out += "\r\n";
  for (std::string_view line; lines.next(line);) {
    if (HttpHeadLines::hasName(line, "Content-Type")) continue;
    out += line;
    out += "\r\n";
  }
  out += "Content-Type: ";
  out += value;
  out += "\r\n\r\n";
  return out;
}
