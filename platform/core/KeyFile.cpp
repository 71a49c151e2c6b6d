/*
 * Parses text into a flat list of lines, each tagged with its group and, for an entry, its key;
 * the value stays only inside the line's text. Lookups scan that list from the top and cut the
 * value out on demand. Edits replace, insert or erase whole lines, so comments and unknown entries
 * reach text() in their old order. Values go in and out raw, so callers pair value() with
 * unescape() and setValue() with escape().
 */
#include "KeyFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AtomicFile.h"

namespace jv {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text) {
  size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// The locale names to try for `locale`, best first (without the unlocalised key).
std::vector<std::string> localeCandidates(std::string_view locale) {
  // The modifier keeps its '@' and comes off before the encoding: "de_DE.UTF-8@euro" gives "@euro"
  // and "de_DE", hence the names "de_DE@euro", "de_DE", "de@euro" and "de".
  std::string_view modifier;
  if (size_t at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at);
    locale = locale.substr(0, at);
  }
  locale = locale.substr(0, locale.find('.'));
  std::string_view lang = locale.substr(0, locale.find('_'));
  if (lang.empty() || locale == "C" || locale == "POSIX") return {};
  std::vector<std::string> names;
  auto add = [&](std::string name) {
    // A locale without a country, such as "de", equals its own language and would otherwise be
    // listed twice.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (!modifier.empty()) add(std::string(locale) + std::string(modifier));
  add(std::string(locale));
  if (!modifier.empty()) add(std::string(lang) + std::string(modifier));
  add(std::string(lang));
  return names;
}

}  // namespace

KeyFile KeyFile::parse(std::string_view text) {
  KeyFile file;
  std::string group;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A final line feed starts no extra empty line. text() ends every line with one, so a file
    // that lacked it gains it when saved.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line{std::string(raw), group, false, {}};
    std::string_view body = trim(raw);
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
      group = std::string(body.substr(1, body.size() - 2));
      line.group = group;
      line.header = true;
    } else if (!body.empty() && body.front() != '#') {
      // A line without '=' keeps an empty key and survives as text only.
      if (size_t equals = body.find('='); equals != std::string_view::npos) {
        line.key = std::string(trim(body.substr(0, equals)));
      }
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::optional<KeyFile> KeyFile::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the stream's fail bit here, yet str() is still empty, so the result is a
  // KeyFile without lines, not a missing value.
  text << in.rdbuf();
  return parse(text.str());
}

std::string KeyFile::text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + '\n';
  return text;
}

bool KeyFile::save(const std::filesystem::path& file) const {
  return WriteFileAtomically(file, text());
}

int KeyFile::findEntry(std::string_view group, std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!lines_[i].header && lines_[i].group == group && lines_[i].key == key) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string_view KeyFile::rawValue(const std::string& line) {
  // Cuts at the first '=', as parse() does, so a value may contain more of them. Only leading
  // blanks go; trailing ones belong to the value.
  std::string_view value = std::string_view(line).substr(line.find('=') + 1);
  size_t begin = value.find_first_not_of(kBlanks);
  return begin == std::string_view::npos ? std::string_view() : value.substr(begin);
}

bool KeyFile::hasGroup(std::string_view group) const {
  for (const Line& line : lines_) {
    // Only a header counts, so a group without entries exists, while lines before the first header
    // make no group.
    if (line.header && line.group == group) return true;
  }
  return false;
}

std::optional<std::string> KeyFile::value(std::string_view group, std::string_view key) const {
  int entry = findEntry(group, key);
  if (entry < 0) return std::nullopt;
  return std::string(rawValue(lines_[entry].text));
}

std::optional<std::string> KeyFile::localeValue(std::string_view group, std::string_view key,
                                                std::string_view locale) const {
  for (const std::string& name : localeCandidates(locale)) {
    if (auto found = value(group, std::string(key) + "[" + name + "]")) return found;
  }
  return value(group, key);
}

void KeyFile::setValue(std::string_view group, std::string_view key, std::string_view raw) {
  std::string text = std::string(key) + "=";
  for (char c : raw) {
    // A line break would end the entry and start a line of its own choosing.
    text += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  }
  if (int entry = findEntry(group, key); entry >= 0) {
    // The whole line is rebuilt, so blanks around the old '=' go. The stored key stays valid
    // because findEntry() matched it exactly.
    lines_[entry].text = text;
    return;
  }
  // After the group's last line that is not blank, so a blank line before the next group
  // stays where it is.
  int at = -1;
  // Runs to the end of the file: when a group appears twice, the new entry goes into the later
  // part. With "[A]", "x=1", "", "[B]", `at` is 1 and the entry lands before the blank line.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].group == group && (lines_[i].header || !trim(lines_[i].text).empty())) {
      at = static_cast<int>(i);
    }
  }
  if (at < 0) {
    if (!lines_.empty() && !trim(lines_.back().text).empty()) {
      // Sets the new group apart with one blank line, unless the file is empty or already ends in
      // one.
      lines_.push_back({"", lines_.back().group, false, {}});
    }
    lines_.push_back({"[" + std::string(group) + "]", std::string(group), true, {}});
    at = static_cast<int>(lines_.size()) - 1;
  }
  lines_.insert(lines_.begin() + at + 1, Line{text, std::string(group), false, std::string(key)});
}

void KeyFile::removeKey(std::string_view group, std::string_view key) {
  // The bracket is part of the prefix, so removing "Name" takes "Name[de]" but leaves "NameExtra".
  std::string localised = std::string(key) + "[";
  std::erase_if(lines_, [&](const Line& line) {
    return !line.header && line.group == group &&
           (line.key == key || line.key.rfind(localised, 0) == 0);
  });
}

std::string KeyFile::messagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to an empty string counts as unset, and the next one is tried.
    if (const char* value = std::getenv(variable); value && *value) return value;
  }
  return {};
}

std::string KeyFile::unescape(std::string_view raw) {
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    // A backslash at the very end has nothing to combine with and is copied as it is.
    if (c == '\\' && i + 1 < raw.size()) {
      switch (raw[i + 1]) {
        case 's':
          c = ' ';
          break;
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case 'r':
          c = '\r';
          break;
        case '\\':
          c = '\\';
          break;
        default:
          // Only the backslash is copied; the character after it takes its own turn in the loop,
          // so "\;" comes out unchanged.
          text += c;
          continue;
      }
      ++i;
    }
    text += c;
  }
  return text;
}

std::string KeyFile::escape(std::string_view text) {
  std::string raw;
  for (size_t i = 0; i < text.size(); ++i) {
    switch (char c = text[i]) {
      case '\\':
        raw += "\\\\";
        break;
      case '\n':
        raw += "\\n";
        break;
      case '\t':
        raw += "\\t";
        break;
      case '\r':
        raw += "\\r";
        break;
      case ' ':
        // One "\s" is enough, as rawValue() stops skipping at the backslash: two blanks before "a"
        // become "\s a".
        raw += i == 0 ? "\\s" : " ";
        break;  // a leading blank would be lost
      default:
        raw += c;
    }
  }
  return raw;
}

}  // namespace jv
