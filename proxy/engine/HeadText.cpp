#include "HeadText.h"

#include "AsciiLower.h"

namespace HeadText {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view firstLine(std::string_view head) {
  return head.substr(0, head.find_first_of("\r\n"));
}

// Where the n-th word of the first line starts and how long it is; npos when there is none.
std::pair<size_t, size_t> wordSpan(std::string_view head, int n) {
  std::string_view line = firstLine(head);
  size_t pos = 0;
  for (int i = 1;; ++i) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == line.size()) return {std::string_view::npos, 0};
    size_t end = pos;
    while (end < line.size() && !isBlank(line[end])) ++end;
    if (i == n) return {pos, end - pos};
    pos = end;
  }
}

// The line break directly before the first header line named `name`, or npos.
size_t findHeaderLine(std::string_view head, std::string_view name) {
  std::string lowered = asciiLower(head);
  std::string key = "\n" + asciiLower(name) + ":";
  size_t at = lowered.find(key);
  if (at == std::string::npos) {
    key[0] = '\r';
    at = lowered.find(key);
  }
  return at;
}

}  // namespace

size_t headLength(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\r') return i + 2;
    if (c == '\r' && text.substr(i, 4) == "\r\n\r\n") return i + 4;
    if (c == '\n' && i + 1 < text.size() && text[i + 1] == '\n') return i + 2;
    if (c == '\n' && text.substr(i, 3) == "\n\r\n") return i + 3;
  }
  return 0;
}

std::string firstLineWord(std::string_view head, int n) {
  auto [pos, len] = wordSpan(head, n);
  return pos == std::string_view::npos ? std::string() : std::string(head.substr(pos, len));
}

std::string headerValue(std::string_view head, std::string_view name, bool& found) {
  size_t at = findHeaderLine(head, name);
  found = at != std::string::npos;
  if (!found) return {};
  size_t start = at + 1 + name.size() + 1;
  size_t end = head.find_first_of("\r\n", start);
  std::string_view text = head.substr(start, end == std::string_view::npos ? end : end - start);
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string withoutConnectionLine(std::string_view head) {
  size_t at = findHeaderLine(head, "connection");
  if (at == std::string::npos) return std::string(head);
  // From the line break before the header up to, not including, the line feed (or the single
  // line-end character) that ends it, so exactly one line goes.
  size_t end = head[at] == '\n' ? head.find('\n', at + 1) : head.find_first_of("\r\n", at + 1);
  if (end == std::string_view::npos) end = head.size();
  std::string out(head.substr(0, at));
  out += head.substr(end);
  return out;
}

std::string withURL(std::string_view head, std::string_view url) {
  auto [pos, len] = wordSpan(head, 2);
  if (pos == std::string_view::npos) return std::string(head);
  std::string out(head);
  out.replace(pos, len, url);
  return out;
}

}  // namespace HeadText
