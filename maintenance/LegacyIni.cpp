/*
 * Keeps an INI file as its list of text lines and edits those lines in place, so comments, blank
 * lines, order and unknown entries survive a load and save. Lookups scan the lines afresh on each
 * call, first for a section header and then for a key up to the next header. In memory the text is
 * UTF-8; loading and saving translate it from and to Windows-1252 unless the file is UTF-8 itself.
 * Edits mark the object as changed, and nothing reaches the disk until it is saved.
 */
#include "LegacyIni.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "TextDecoding.h"

namespace jv::maint {
namespace {

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The section name of a header line, or none.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string text = Trim(line);
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  const size_t close = text.find(']');
  if (close == std::string::npos) return std::nullopt;
  // Text after the bracket is ignored: "[ App1 ] x" names the section "App1".
  return Trim(text.substr(1, close - 1));
}

// Section and key names match without regard to ASCII case; other letters must be identical.
bool SameName(const std::string& a, const std::string& b) {
  return asciiUpper(a) == asciiUpper(b);
}

// The code points of bytes 0x80 to 0x9F; 0 where Windows-1252 has none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Decodes each UTF-8 sequence to a code point and looks for its single byte. The euro sign, E2 82
// AC, becomes 0x20AC, found at index 0 of the table and written as 0x80. A character with no
// Windows-1252 byte becomes '?'.
std::string EncodeWindows1252(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = text[i];
    char32_t code = lead;
    size_t length = 1;
    if (lead >= 0xF0) {
      code = lead & 0x07, length = 4;
    } else if (lead >= 0xE0) {
      code = lead & 0x0F, length = 3;
    } else if (lead >= 0xC0) {
      code = lead & 0x1F, length = 2;
    }
    // The size check stops a sequence cut off at the end of the text from reading past it.
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    char byte = '?';
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      byte = static_cast<char>(code);
    } else {
      for (int k = 0; k < 32; ++k) {
        // The zero entries cannot match here, since codes below 0x80 were handled above.
        if (kHighControls[k] == code) byte = static_cast<char>(0x80 + k);
      }
      // Bytes that Windows-1252 leaves undefined were read as their own code point.
      if (code >= 0x80 && code < 0xA0 && kHighControls[code - 0x80] == 0) {
        byte = static_cast<char>(code);
      }
    }
    out += byte;
  }
  return out;
}

// Gives none when the file exists but cannot be opened, so a caller can avoid overwriting it. A
// missing file gives an empty object that Save can create.
std::optional<LegacyIni> LegacyIni::Load(const std::string& file, Encoding encoding) {
  LegacyIni ini;
  ini.file_ = file;
  ini.encoding_ = encoding;
  if (encoding == Encoding::Utf8) ini.lineEnd_ = "\n";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return ini;
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  const std::string text = encoding == Encoding::Utf8 ? bytes : decodeWindows1252(bytes);
  // The line end found in the file replaces the default. One "\r\n" anywhere makes a save use it
  // for the whole file, so mixed line ends come out uniform.
  if (text.find("\r\n") != std::string::npos) ini.lineEnd_ = "\r\n";
  if (text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos) {
    ini.lineEnd_ = "\n";
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines_.push_back(line);
    // Remembers whether the last line was terminated, so that a save neither adds nor drops a
    // final line end.
    ini.finalLineEnd_ = !last;
    start = end + 1;
  }
  return ini;
}

// Returns the first header of that name, or lines_.size() when there is none; callers must test
// for that before using it as an index. A repeated section further down is not looked at.
size_t LegacyIni::FindSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i]);
    if (name && SameName(*name, section)) return i;
  }
  return lines_.size();
}

// The search ends at the next header, so it cannot pick up another section's key. Lines starting
// with ';' or lacking '=' are skipped, and the first of duplicate keys wins.
std::optional<size_t> LegacyIni::FindKey(size_t header, const std::string& key) const {
  for (size_t i = header + 1; i < lines_.size() && !SectionOf(lines_[i]); ++i) {
    const std::string& line = lines_[i];
    const size_t equals = line.find('=');
    if (equals == std::string::npos || Trim(line).starts_with(";")) continue;
    if (SameName(Trim(line.substr(0, equals)), key)) return i;
  }
  return std::nullopt;
}

std::string LegacyIni::Get(const std::string& section, const std::string& key,
                           const std::string& def) const {
  const size_t header = FindSection(section);
  if (header == lines_.size()) return def;
  const auto at = FindKey(header, key);
  if (!at) return def;
  const std::string& line = lines_[*at];
  // Cuts at the first '=', so a value may contain more of them.
  std::string value = Trim(line.substr(line.find('=') + 1));
  // One matching pair of quotes is removed, which keeps spaces inside them: "' a '" yields " a ".
  // The size test stops a lone quote from counting as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

int LegacyIni::GetInt(const std::string& section, const std::string& key, int def) const {
  const std::string value = Get(section, key);
  if (value.empty()) return def;
  // The default covers only a missing or empty value. Text without a leading number gives 0, and
  // "12abc" gives 12.
  return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool LegacyIni::HasSection(const std::string& section) const {
  return FindSection(section) != lines_.size();
}

bool LegacyIni::HasKey(const std::string& section, const std::string& key) const {
  const size_t header = FindSection(section);
  return header != lines_.size() && FindKey(header, key).has_value();
}

std::vector<std::string> LegacyIni::Sections() const {
  std::vector<std::string> sections;
  for (const std::string& line : lines_) {
    if (const auto name = SectionOf(line)) sections.push_back(*name);
  }
  return sections;
}

std::vector<std::string> LegacyIni::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  const size_t header = FindSection(section);
  // For a missing section the scan starts beyond the last line, so the result is empty.
  for (size_t i = header + 1; i < lines_.size() && !SectionOf(lines_[i]); ++i) {
    const size_t equals = lines_[i].find('=');
    if (equals != std::string::npos && !Trim(lines_[i]).starts_with(";")) {
      keys.push_back(Trim(lines_[i].substr(0, equals)));
    }
  }
  return keys;
}

// Changes the key's line, or adds the key, and the section too if needed. The value is written as
// given, without quoting, so outer spaces are lost when it is read back.
void LegacyIni::Set(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value;
  size_t header = FindSection(section);
  if (header == lines_.size()) {
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    changed_ = true;
    return;
  }
  if (const auto at = FindKey(header, key)) {
    // The key keeps the spelling it has in the file.
    const std::string kept = lines_[*at].substr(0, lines_[*at].find('=') + 1) + value;
    if (lines_[*at] != kept) changed_ = true;
    lines_[*at] = kept;
    return;
  }
  size_t end = header + 1;
  while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
  // After the section's last non-blank line, so a blank line before the next section stays.
  while (end > header + 1 && Trim(lines_[end - 1]).empty()) --end;
  lines_.insert(lines_.begin() + static_cast<long>(end), line);
  changed_ = true;
}

void LegacyIni::RemoveQuotes() {
  for (std::string& line : lines_) {
    const size_t before = line.size();
    std::erase(line, '"');
    if (line.size() != before) changed_ = true;
  }
}

// Only the lines go; the file name, encoding and line end stay for a later save.
void LegacyIni::Clear() {
  if (!lines_.empty()) changed_ = true;
  lines_.clear();
}

bool LegacyIni::Save(unsigned newFileMode) const {
  // Without a change the file is not touched, so a missing file that was loaded and never set is
  // not created.
  if (!changed_) return true;
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    // Lines are stored without their ends, so these are put back between lines, and after the last
    // one only if finalLineEnd_ says so.
    if (i + 1 < lines_.size() || finalLineEnd_) text += lineEnd_;
  }
  return WriteFileAtomically(file_, encoding_ == Encoding::Utf8 ? text : EncodeWindows1252(text),
                             newFileMode);
}

}  // namespace jv::maint
