#include "PrivateProfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>

#include "AsciiCase.h"
#include "AtomicFile.h"

namespace jv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kNone = static_cast<size_t>(-1);

// The blanks the system trims around names and values: white space and the old end-of-file
// mark (Ctrl-Z).
constexpr std::string_view kBlanks = " \t\r\v\f\x1a";

std::string_view trim(std::string_view text) {
  size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(kBlanks);
  return text.substr(begin, end - begin + 1);
}

// What one line of a profile holds.
struct Line {
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // entry value, trimmed, quotes kept
};

Line classify(std::string_view text) {
  std::string_view body = trim(text);
  if (body.empty() || body.front() == ';') return {};
  if (body.front() == '[') {
    // As on Windows, text after the closing bracket is ignored and a missing one is forgiven.
    std::string_view name = body.substr(1);
    return {Line::kSection, trim(name.substr(0, name.find(']'))), {}};
  }
  size_t equals = body.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view key = trim(body.substr(0, equals));
  if (key.empty()) return {};
  return {Line::kEntry, key, trim(body.substr(equals + 1))};
}

std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// A profile file's lines, edited in memory and written back whole. Each line keeps its own
// line end, so lines that are not edited come back byte for byte; new lines take the file's
// first line end, and the last line gets one when it had none.
class Profile {
 public:
  explicit Profile(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      bom_ = true;
      text.remove_prefix(kByteOrderMark.size());
    }
    size_t firstEnd = text.find('\n');
    if (firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r') {
      eol_ = "\r\n";
    }
    while (!text.empty()) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      std::string_view lineEnd = end == std::string_view::npos ? "" : "\n";
      // A last line ending in CR is a CR LF that lost its LF.
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        if (!lineEnd.empty()) lineEnd = "\r\n";
      }
      lines_.push_back({std::string(line), std::string(lineEnd)});
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }

  std::string text() const {
    std::string out = bom_ ? std::string(kByteOrderMark) : std::string();
    for (const RawLine& line : lines_) {
      out.append(line.text).append(line.end.empty() ? eol_ : line.end);
    }
    return out;
  }

  size_t size() const { return lines_.size(); }
  Line line(size_t index) const { return classify(lines_[index].text); }

  // The header line of the first section named `section`, or kNone.
  size_t findSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
      Line parsed = line(i);
      if (parsed.kind == Line::kSection && equalsIgnoringAsciiCase(parsed.name, section)) {
        return i;
      }
    }
    return kNone;
  }

  // One past the last line of the section whose header is at `header`.
  size_t sectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && line(i).kind != Line::kSection) ++i;
    return i;
  }

  // The line of the first `key` in the section whose header is at `header`, or kNone.
  size_t findEntry(size_t header, std::string_view key) const {
    for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
      Line parsed = line(i);
      if (parsed.kind == Line::kEntry && equalsIgnoringAsciiCase(parsed.name, key)) return i;
    }
    return kNone;
  }

  void set(std::string_view section, std::string_view key, std::string_view value) {
    size_t header = findSection(section);
    if (header == kNone) {
      if (!lines_.empty() && !trim(lines_.back().text).empty()) lines_.push_back({});
      lines_.push_back({"[" + std::string(section) + "]", ""});
      lines_.push_back({std::string(key) + "=" + std::string(value), ""});
      return;
    }
    if (size_t entry = findEntry(header, key); entry != kNone) {
      lines_[entry].text = std::string(line(entry).name) + "=" + std::string(value);  // stored case
      return;
    }
    // After the section's last non-blank line, so the blank lines before the next one stay.
    size_t at = sectionEnd(header);
    while (at > header + 1 && trim(lines_[at - 1].text).empty()) --at;
    lines_.insert(lines_.begin() + at, {std::string(key) + "=" + std::string(value), ""});
  }

  void eraseKey(std::string_view section, std::string_view key) {
    size_t header = findSection(section);
    if (header == kNone) return;
    if (size_t entry = findEntry(header, key); entry != kNone) lines_.erase(lines_.begin() + entry);
  }

  void eraseSection(std::string_view section) {
    size_t header = findSection(section);
    if (header == kNone) return;
    lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
  }

 private:
  struct RawLine {
    std::string text;
    std::string end;  // "\n", "\r\n", or empty for a new line or a last one without end
  };

  std::vector<RawLine> lines_;
  std::string eol_ = "\n";
  bool bom_ = false;
};

// The whole file, or nothing when it cannot be read (a missing file reads as empty).
std::optional<std::string> readFile(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
  std::string text;
  char buffer[16384];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

std::optional<Profile> load(const std::string& file) {
  std::optional<std::string> text = readFile(file);
  if (!text) return std::nullopt;
  return Profile(*text);
}

// Reads, edits and rewrites `file` under its lock, so that writers in several processes take
// turns and none loses another's change. A file that exists but does not read is left alone.
template <typename Edit>
bool editFile(const std::string& file, Edit&& edit) {
  // No file name is no file: its lock would land in the current folder.
  if (file.empty()) return false;
  AtomicFileLock lock(file);
  if (!lock.held()) return false;
  std::optional<std::string> before = readFile(file);
  if (!before) return false;
  Profile profile(*before);
  edit(profile);
  std::string after = profile.text();
  return after == *before || WriteFileAtomically(file, after);
}

bool holdsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool validSection(std::string_view section) {
  return !section.empty() && !holdsLineBreakOrNul(section) &&
         section.find(']') == std::string_view::npos;
}

bool validKey(std::string_view key) {
  return !key.empty() && !holdsLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
         key.front() != '[' && key.front() != ';';
}

std::optional<std::string> lookup(const std::string& file, const std::string& section,
                                  const std::string& key) {
  std::optional<Profile> profile = load(file);
  if (!profile) return std::nullopt;
  size_t header = profile->findSection(trim(section));
  if (header == kNone) return std::nullopt;
  size_t entry = profile->findEntry(header, trim(key));
  if (entry == kNone) return std::nullopt;
  return std::string(unquote(profile->line(entry).value));
}

}  // namespace

std::string profileString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& def) {
  return lookup(file, section, key).value_or(def);
}

int profileInt(const std::string& file, const std::string& section, const std::string& key,
               int def) {
  std::optional<std::string> value = lookup(file, section, key);
  if (!value || value->empty()) return def;
  std::string_view digits = *value;
  bool negative = false;
  if (digits.front() == '-' || digits.front() == '+') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Wraps on overflow, as the system's own conversion does.
  uint32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int>(negative ? 0u - number : number);
}

bool writeProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
  return writeProfileStrings(file, {{section, key, value}});
}

bool writeProfileStrings(const std::string& file, const std::vector<ProfileValue>& values) {
  for (const ProfileValue& value : values) {
    if (!validSection(trim(value.section)) || !validKey(trim(value.key)) ||
        holdsLineBreakOrNul(value.value))
      return false;
  }
  return editFile(file, [&](Profile& profile) {
    for (const ProfileValue& value : values)
      profile.set(trim(value.section), trim(value.key), value.value);
  });
}

bool deleteProfileKey(const std::string& file, const std::string& section, const std::string& key) {
  return editFile(file, [&](Profile& profile) { profile.eraseKey(trim(section), trim(key)); });
}

bool deleteProfileSection(const std::string& file, const std::string& section) {
  return editFile(file, [&](Profile& profile) { profile.eraseSection(trim(section)); });
}

std::vector<std::string> profileSections(const std::string& file) {
  std::vector<std::string> names;
  std::optional<Profile> profile = load(file);
  if (!profile) return names;
  for (size_t i = 0; i < profile->size(); ++i) {
    Line line = profile->line(i);
    if (line.kind == Line::kSection && profile->findSection(line.name) == i) {
      names.emplace_back(line.name);
    }
  }
  return names;
}

std::vector<std::string> profileKeys(const std::string& file, const std::string& section) {
  std::vector<std::string> names;
  std::optional<Profile> profile = load(file);
  if (!profile) return names;
  size_t header = profile->findSection(trim(section));
  if (header == kNone) return names;
  for (size_t i = header + 1, end = profile->sectionEnd(header); i < end; ++i) {
    Line line = profile->line(i);
    if (line.kind == Line::kEntry && profile->findEntry(header, line.name) == i) {
      names.emplace_back(line.name);
    }
  }
  return names;
}

}  // namespace jv
