/*
 * Turns record text into bytes one line at a time: compileRecord cuts the text at each '\n' and
 * counts the lines, compileLine splits a line into words and takes a width or an encoding from the
 * first, and the append functions add each further word to the one byte string they share. Bytes
 * are only appended, in the order written and without padding. The line number is passed down with
 * every call so that the first fault can throw a RecordError naming it, and the partly built
 * string then never reaches the caller.
 */
#include "RecordCompiler.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "TextDecoding.h"

namespace reccomp {
namespace {

// One word of a line: a bare token or a quoted text (already unescaped).
struct Word {
  std::string text;
  // Kept because the text alone cannot tell a quoted "12" from a bare 12: integer fields refuse
  // the first, text fields the second.
  bool quoted = false;
};

// '\r' counts as a space so that a line ending in "\r\n" compiles like one ending in '\n'.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line into words; a '#' outside quotes ends it.
std::vector<Word> splitLine(std::string_view line, int number) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      Word word{{}, true};
      for (++i;; ++i) {
        if (i >= line.size()) throw RecordError(number, "text without its closing quote");
        char c = line[i];
        if (c == '"') break;
        if (c != '\\') {
          word.text += c;
          continue;
        }
        if (++i >= line.size()) throw RecordError(number, "text without its closing quote");
        switch (line[i]) {
          case '\\':
            word.text += '\\';
            break;
          case '"':
            word.text += '"';
            break;
          case '0':
            word.text += '\0';
            break;
          case 'n':
            word.text += '\n';
            break;
          case 't':
            word.text += '\t';
            break;
          case 'x': {
            // A digit past the end of the line counts as -1, like a character that is no digit, so
            // a lone digit before the closing quote is refused.
            int high = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
            int low = i + 2 < line.size() ? hexDigit(line[i + 2]) : -1;
            if (high < 0 || low < 0) throw RecordError(number, "\\x needs two hex digits");
            word.text += static_cast<char>(high * 16 + low);
            // This stops on the second digit; the loop's own ++i then steps past it.
            i += 2;
            break;
          }
          default:
            throw RecordError(number, std::string("unknown escape \\") + line[i]);
        }
      }
      ++i;
      // Refuses "a"b, which would otherwise pass as two words; a comment may still follow the
      // quote directly.
      if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
        throw RecordError(number, "a space must follow a closing quote");
      }
      words.push_back(std::move(word));
    } else {
      size_t end = i;
      while (end < line.size() && !isSpace(line[end]) && line[end] != '#' && line[end] != '"') {
        ++end;
      }
      words.push_back({std::string(line.substr(i, end - i)), false});
      i = end;
    }
  }
  return words;
}

// A decimal or 0x-hexadecimal integer, optionally negative.
std::optional<int64_t> parseNumber(std::string_view token) {
  bool negative = !token.empty() && token.front() == '-';
  if (negative) token.remove_prefix(1);
  int base = 10;
  // A bare "0x" has no digits to strip the prefix from, so it stays decimal and fails at the 'x'.
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    token.remove_prefix(2);
    base = 16;
  }
  uint64_t value = 0;
  // An unsigned target makes from_chars accept no sign, so "+1" and "--1" are refused.
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, base);
  // The bound keeps the conversion to int64_t and the negation in range. It lies one above the
  // largest 4-byte value, so 4294967296 still reaches the width check and its clearer message.
  if (token.empty() || error != std::errc() || end != token.data() + token.size() ||
      value > (uint64_t{1} << 32)) {
    return std::nullopt;
  }
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

void appendInteger(std::string& bytes, const Word& word, int width, int number) {
  const std::optional<int64_t> value = word.quoted ? std::nullopt : parseNumber(word.text);
  if (!value) throw RecordError(number, "\"" + word.text + "\" is not a number");
  // The range joins the signed and the unsigned one: a single byte takes -128 to 255, so -1 and
  // 255 both give FF.
  const int64_t lowest = -(int64_t{1} << (8 * width - 1));
  const int64_t highest = (int64_t{1} << (8 * width)) - 1;
  if (*value < lowest || *value > highest) {
    throw RecordError(number, word.text + " does not fit in " + std::to_string(width) +
                                  (width == 1 ? " byte" : " bytes"));
  }
  const auto bits = static_cast<uint64_t>(*value);
  for (int k = 0; k < width; ++k) bytes += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

void appendText(std::string& bytes, const Word& word, bool windows1252, int number) {
  if (!word.quoted) throw RecordError(number, "text must be in double quotes");
  if (!windows1252) {
    // Bytes written with \x pass through unchecked here, even where they are not valid UTF-8.
    bytes += word.text;
    return;
  }
  const std::optional<std::string> encoded = jv::encodeWindows1252(word.text);
  if (!encoded) {
    throw RecordError(number, "text that Windows-1252 cannot write: \"" + word.text + "\"");
  }
  bytes += *encoded;
}

void compileLine(std::string& bytes, std::string_view line, int number) {
  const std::vector<Word> words = splitLine(line, number);
  if (words.empty()) return;
  const Word& kind = words.front();
  if (kind.quoted) throw RecordError(number, "a line starts with a field type");
  if (words.size() == 1) throw RecordError(number, kind.text + " without a value");
  // Width 0 stands for a type that is no integer, which must then be one of the two text types.
  const int width = kind.text == "int8"    ? 1
                    : kind.text == "int16" ? 2
                    : kind.text == "int32" ? 4
                                           : 0;
  const bool isText = kind.text == "utf8" || kind.text == "cp1252";
  if (width == 0 && !isText) throw RecordError(number, "unknown field type \"" + kind.text + "\"");
  for (size_t k = 1; k < words.size(); ++k) {
    if (width != 0) {
      appendInteger(bytes, words[k], width, number);
    } else {
      appendText(bytes, words[k], kind.text == "cp1252", number);
    }
  }
}

}  // namespace

RecordError::RecordError(int line, const std::string& message)
    : std::runtime_error(message), line_(line) {}

std::string compileRecord(std::string_view text) {
  std::string bytes;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    // A last line without '\n' gives npos, for which substr takes all that is left.
    compileLine(bytes, text.substr(0, end), number);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return bytes;
}

}  // namespace reccomp
