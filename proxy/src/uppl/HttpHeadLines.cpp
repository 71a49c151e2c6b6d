#include "HttpHeadLines.h"

#include "AsciiLower.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Length of the line end that starts at `pos` of `text`: 2 for CR LF, 1 for LF or a lone CR,
// 0 when there is none.
size_t lineEndAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

}  // namespace

HttpHeadLines::HttpHeadLines(std::string_view head) : rest_(head) {
  takeLine(firstLine_);
}

bool HttpHeadLines::takeLine(std::string_view& line) {
  if (rest_.empty()) return false;
  size_t end = rest_.find_first_of("\r\n");
  if (end == std::string_view::npos) end = rest_.size();
  line = rest_.substr(0, end);
  rest_.remove_prefix(end + lineEndAt(rest_, end));
  return true;
}

bool HttpHeadLines::next(std::string_view& line) {
  std::string_view first;
  if (!takeLine(first) || first.empty()) {
    rest_ = {};  // the empty line ends the head: whatever follows is the body
    return false;
  }
  // Continuation lines lie right behind in the text, so the header stays one span.
  size_t length = first.size();
  const char* start = first.data();
  std::string_view more;
  while (!rest_.empty() && isBlank(rest_.front()) && takeLine(more)) {
    length = static_cast<size_t>(more.data() + more.size() - start);
  }
  line = std::string_view(start, length);
  return true;
}

bool HttpHeadLines::hasName(std::string_view line, std::string_view name) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  size_t end = colon;
  while (end > 0 && isBlank(line[end - 1])) --end;
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (end != name.size()) return false;
  for (size_t i = 0; i < end; ++i) {
    if (asciiLower(line[i]) != asciiLower(name[i])) return false;
  }
  return true;
}

std::string HttpHeadLines::value(std::string_view line) {
  std::string result;
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return result;
  size_t pos = colon + 1;
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  while (pos < line.size()) {
    if (size_t end = lineEndAt(line, pos)) {
      pos += end;
      while (pos < line.size() && isBlank(line[pos])) ++pos;
      result += ' ';
    } else {
      result += line[pos++];
    }
  }
  return result;
}

std::string HttpHeadLines::firstValue(std::string_view head, std::string_view name) {
  HttpHeadLines lines(head);
  for (std::string_view line; lines.next(line);) {
    if (hasName(line, name)) return value(line);
  }
  return {};
}
