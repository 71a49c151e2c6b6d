/*
 * Splits an HTTP head into its first line and its header lines, answers lookups through an index
 * filled on demand, and rebuilds the text after a change. Index and text both derive from the list
 * of lines, so a change to the lines must also drop the index entry and recreate the text.
 */
#include "_ParseMime.h"

#include <cstring>
#include <string>
#include <string_view>

#include "AsciiLower.h"
#include "HttpHeadLines.h"

namespace {

// The name without the ':' a caller may have put at its end.
std::string_view bareName(const char* name) {
  std::string_view bare = name ? name : "";
  if (bare.ends_with(':')) bare.remove_suffix(1);
  return bare;
}

// The text with every CR and LF turned into a blank.
std::string oneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

}  // namespace

_ParseMime::_ParseMime(const LiteString& text) : raw_(text) {
  parseRawMime();
}

_ParseMime::_ParseMime(const char* text) : raw_(text ? text : "") {
  parseRawMime();
}

const char* _ParseMime::getByKey(const char* name, int lowered) {
  List<LiteString>* values = getAllByKey(name, lowered);
  // front() needs no check for an empty list: an entry is created only together with its first
  // value.
  return values ? values->front().getStr() : "";
}

List<LiteString>* _ParseMime::getAllByKey(const char* name, int lowered) {
  MimeObject* entry = findInSkiplist(keyOf(name));
  return entry ? &entry->values(lowered) : nullptr;
}

void _ParseMime::putByKey(const char* name, const char* value) {
  std::string_view bare = bareName(name);
  // Drops the collected values, so the next lookup gathers them again from the changed lines.
  index_.remove(keyOf(name).c_str());
  size_t place = lines_.size();
  // Walking backwards keeps the remaining indexes valid after an erase and leaves place at the
  // first match. With matches at 1 and 3 of 5 lines, place goes 5, 3, 1.
  for (size_t i = lines_.size(); i-- > 0;) {
    if (HttpHeadLines::hasName(lines_[i], bare)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      place = i;
    }
  }
  if (value) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(place),
                  oneLine(bare) + ": " + oneLine(value));
  }
  reCreateRawMime();
}

void _ParseMime::parseRawMime() {
  HttpHeadLines lines(raw_.getStr());
  firstLine_ = lines.firstLine();
  lines_.clear();
  for (std::string_view line; lines.next(line);) lines_.emplace_back(line);
}

void _ParseMime::reCreateRawMime() {
  std::string text = firstLine_ + "\r\n";
  for (const std::string& line : lines_) text += line + "\r\n";
  text += "\r\n";
  raw_ = text.c_str();
}

MimeObject* _ParseMime::findInSkiplist(const std::string& key) {
  if (MimeObject* entry = index_.find(key.c_str())) return entry;
  MimeObject* entry = nullptr;
  for (const std::string& line : lines_) {
    if (!HttpHeadLines::hasName(line, key)) continue;
    // Created at the first match, so a missing name is not indexed and is searched for again next
    // time.
    if (!entry) entry = new MimeObject(key.c_str());
    entry->addValue(HttpHeadLines::value(line));
  }
  if (entry) index_.insert(entry, entry->key().getStr());
  return entry;
}

std::string _ParseMime::keyOf(const char* name) {
  // "Host" and "HOST:" both give "host:".
  return asciiLower(bareName(name)) + ":";
}

int _ParseMime::compareKey(const char* key, const MimeObject* object) {
  return std::strcmp(object->key().getStr(), key);
}
