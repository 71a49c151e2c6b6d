/*
 * Reads a command line in one pass, gathering characters and expansions in an Argument that a
 * separator or the end of the line finishes. An invalid part gives up the whole line, so callers
 * never get half a command. join() writes the quoting that split() undoes, and both use
 * kEscapedInQuotes, so reading and writing change together.
 */
#include "ExecLine.h"

namespace jv {
namespace {

constexpr std::string_view kSeparators = " \t\n";
constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// One argument being read: it is kept when it holds a character, quotes or an expansion
// that is not empty.
struct Argument {
  std::string text;
  // Set by an empty expansion too, so %F directly after an empty %c still counts as inside a
  // longer argument.
  bool started = false;
  // Separates a quoted empty argument, which stays, from a lone %f without files, which goes.
  bool kept = false;

  void append(std::string_view more, bool literal) {
    text += more;
    started = true;
    kept = kept || literal || !more.empty();
  }
};

}  // namespace

std::optional<std::vector<std::string>> ExecLine::split(std::string_view line,
                                                        const Fields& fields) {
  std::vector<std::string> argv;
  Argument arg;
  auto finish = [&] {
    if (arg.kept) argv.push_back(arg.text);
    arg = Argument();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (kSeparators.find(c) != std::string_view::npos) {
      finish();
    } else if (c == '"') {
      std::string quoted;
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;  // unclosed quote
        if (line[i] == '"') break;
        // A backslash before any other character stays as text: "a\b" in quotes keeps all three
        // characters.
        if (line[i] == '\\' && i + 1 < line.size() &&
            kEscapedInQuotes.find(line[i + 1]) != std::string_view::npos) {
          ++i;
        } else if (line[i] == '%') {
          if (i + 1 >= line.size() || line[i + 1] != '%') return std::nullopt;
          ++i;
        }
        quoted += line[i];
      }
      arg.append(quoted, true);
    } else if (c != '%') {
      arg.append(std::string_view(&c, 1), true);
    } else {
      if (++i >= line.size()) return std::nullopt;
      char code = line[i];
      // "x%F" fails this by what comes before, "%Fx" by what follows.
      bool alone = !arg.started && (i + 1 == line.size() ||
                                    kSeparators.find(line[i + 1]) != std::string_view::npos);
      switch (code) {
        case '%':
          arg.append("%", true);
          break;
        case 'f':
        case 'u':
          arg.append(fields.files.empty() ? "" : fields.files.front(), false);
          break;
        case 'c':
          arg.append(fields.name, false);
          break;
        case 'k':
          arg.append(fields.location, false);
          break;
        case 'F':
        case 'U':
          if (!alone) return std::nullopt;
          // Added past `arg`, which is still empty because the code stands alone, so the next
          // finish() adds nothing more.
          argv.insert(argv.end(), fields.files.begin(), fields.files.end());
          break;
        case 'i':
          if (!alone) return std::nullopt;
          if (!fields.icon.empty()) argv.insert(argv.end(), {"--icon", fields.icon});
          break;
        case 'd':
        case 'D':
        case 'n':
        case 'N':
        case 'v':
        case 'm':
          arg.append("", false);
          break;
        default:
          return std::nullopt;
      }
    }
  }
  finish();
  return argv;
}

std::string ExecLine::join(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& arg : argv) {
    // Works for an empty first argument too, as that has already been written as a pair of quotes.
    if (!line.empty()) line += ' ';
    // The percent sign is not in the reserved set: split() reads "%%" alike inside and outside
    // quotes. The arguments [a b] and [50%] become "a b" 50%%, with only the first quoted.
    bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
    if (quote) line += '"';
    for (char c : arg) {
      if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) line += '\\';
      line += c;
      if (c == '%') line += '%';
    }
    if (quote) line += '"';
  }
  return line;
}

}  // namespace jv
