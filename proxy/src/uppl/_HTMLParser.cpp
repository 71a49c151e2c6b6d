/*
 * Holds the document as one terminated array and answers each lookup by scanning it from the
 * start, so lookups do not depend on each other. firstTag does the scan with one of two name
 * comparisons, exact or by prefix, and the finders and extractors turn the brackets found into a
 * span or a new array. Span pointers lead into the document and end with the next load or the
 * parser.
 */
#include "_HTMLParser.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

#include "FrameworkLog.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"

namespace {

char* copyOf(const char* begin, const char* end) {
  size_t n = static_cast<size_t>(end - begin);
  char* text = new char[n + 1];
  std::memcpy(text, begin, n);
  text[n] = '\0';
  return text;
}

char* trimmedCopy(const char* begin, const char* end) {
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  return copyOf(begin, end);
}

// The length is compared first because the text is not terminated at its length. A bare prefix is
// enough: "b" also matches a tag "body".
bool startsWithName(const char* text, size_t length, const char* name) {
  size_t n = std::strlen(name);
  return n <= length && strncasecmp(text, name, n) == 0;
}

int clear(char** start, char** end, int result) {
  *start = nullptr;
  *end = nullptr;
  return result;
}

}  // namespace

_HTMLParser::~_HTMLParser() {
  delete[] document_;
}

int _HTMLParser::load(const char* path) {
  delete[] document_;
  // Cleared at once, so a file that cannot be opened leaves no document rather than a freed
  // pointer.
  document_ = nullptr;
  std::ifstream in(path);
  if (!in) return CANNOT_OPEN;
  // One character over the limit is requested to tell a file of exactly 65536, kept whole, from a
  // longer one, which reads as 65537 and is cut.
  std::string text(MAX_DOCUMENT + 1, '\0');
  in.read(text.data(), MAX_DOCUMENT + 1);
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > MAX_DOCUMENT) {
    text.resize(MAX_DOCUMENT);
    LogWhenWanted(miqLogOptions, MIQRecord::TYPE_WARNING, 0,
                  "_HTMLParser::load() %s is cut at 65536 characters", path);
  }
  document_ = copyOf(text.data(), text.data() + text.size());
  return FOUND;
}

int _HTMLParser::loadString(const char* text) {
  // The old document goes first, so text must not point into it.
  delete[] document_;
  document_ = copyOf(text, text + std::strlen(text));
  return FOUND;
}

char* _HTMLParser::extractHTML() const {
  if (!document_) return nullptr;
  return copyOf(document_, document_ + std::strlen(document_));
}

char* _HTMLParser::extractText() const {
  if (!document_) return nullptr;
  std::string text;
  bool quoted = false;
  bool inTag = false;
  bool lastWasSpace = false;
  for (const char* p = document_; *p; ++p) {
    // Quotes count in the text as well as in tags, so a bracket between two quotes in the text is
    // copied like any other character.
    if (*p == '"') quoted = !quoted;
    if (!quoted && !inTag && *p == '<') {
      inTag = true;
      continue;
    }
    if (inTag) {
      if (!quoted && *p == '>') inTag = false;
      continue;
    }
    bool space = std::isspace(static_cast<unsigned char>(*p));
    if (!(space && lastWasSpace)) text += *p;
    // Tags do not touch this flag, so blanks on both sides of a tag count as one run.
    lastWasSpace = space;
  }
  return copyOf(text.data(), text.data() + text.size());
}

// Callers check for a document first, as the scan needs one. A second opening bracket inside a tag
// is ignored, and a tag that does not match is dropped before the next one starts.
template <typename Match>
bool _HTMLParser::firstTag(Match match, char*& open, char*& close) const {
  bool quoted = false;
  char* tagStart = nullptr;
  for (char* p = document_; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (!quoted && !tagStart && *p == '<') {
      tagStart = p;
    } else if (!quoted && tagStart && *p == '>') {
      if (match(tagStart + 1, static_cast<size_t>(p - tagStart - 1))) {
        open = tagStart;
        close = p;
        return true;
      }
      tagStart = nullptr;
    }
  }
  return false;
}

int _HTMLParser::findExact(const char* name, char** start, char** end) const {
  if (!document_) return clear(start, end, NO_DOCUMENT);
  size_t n = std::strlen(name);
  char* open = nullptr;
  char* close = nullptr;
  // Equal length is required, so a tag with attributes does not match.
  auto exact = [&](const char* text, size_t length) {
    return length == n && strncasecmp(text, name, n) == 0;
  };
  if (!firstTag(exact, open, close)) return clear(start, end, NOT_FOUND);
  *start = open;
  *end = close + 1;
  return FOUND;
}

int _HTMLParser::findPrefixed(const char* name, char*& open, char*& close) const {
  if (!document_) return NO_DOCUMENT;
  auto prefixed = [&](const char* text, size_t length) {
    return startsWithName(text, length, name);
  };
  return firstTag(prefixed, open, close) ? FOUND : NOT_FOUND;
}

int _HTMLParser::findTag(const char* name, char** start, char** end) const {
  return findExact(name, start, end);
}

int _HTMLParser::findComplexTag(const char* name, char** start, char** end) const {
  char* open = nullptr;
  char* close = nullptr;
  int result = findPrefixed(name, open, close);
  if (result != FOUND) return clear(start, end, result);
  *start = open;
  *end = open + 1 + std::strlen(name);
  return FOUND;
}

int _HTMLParser::beforeTag(const char* name, char** start, char** end) const {
  char* open = nullptr;
  char* close = nullptr;
  int result = findPrefixed(name, open, close);
  if (result != FOUND) return clear(start, end, result);
  *start = document_;
  *end = open;
  return FOUND;
}

// When the tag ends the document, start and end meet at the terminator, and extractTextAfterTag
// gives an empty array, not null.
int _HTMLParser::afterTag(const char* name, char** start, char** end) const {
  char* open = nullptr;
  char* close = nullptr;
  int result = findPrefixed(name, open, close);
  if (result != FOUND) return clear(start, end, result);
  *start = close + 1;
  *end = document_ + std::strlen(document_);
  return FOUND;
}

char* _HTMLParser::extractTextBeforeTag(const char* name) const {
  char* start = nullptr;
  char* end = nullptr;
  return beforeTag(name, &start, &end) == FOUND ? trimmedCopy(start, end) : nullptr;
}

char* _HTMLParser::extractTextAfterTag(const char* name) const {
  char* start = nullptr;
  char* end = nullptr;
  return afterTag(name, &start, &end) == FOUND ? trimmedCopy(start, end) : nullptr;
}

char* _HTMLParser::extractComplexTag(const char* name) const {
  char* open = nullptr;
  char* close = nullptr;
  return findPrefixed(name, open, close) == FOUND ? copyOf(open, close + 1) : nullptr;
}

char* _HTMLParser::extractSection(const char* name) const {
  char* open = nullptr;
  char* afterOpen = nullptr;
  if (findExact(name, &open, &afterOpen) != FOUND) return nullptr;
  // The closing tag is looked up as a tag whose name starts with a slash, again from the
  // document's start; one that lies before the opening tag gives null.
  std::string endName = std::string("/") + name;
  char* close = nullptr;
  char* afterClose = nullptr;
  if (findExact(endName.c_str(), &close, &afterClose) != FOUND || close < afterOpen) {
    return nullptr;
  }
  return trimmedCopy(afterOpen, close);
}
