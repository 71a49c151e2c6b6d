// The command line of a Desktop Entry's Exec key, once the key's string escapes are undone.
//
// Arguments are separated by blanks. An argument that holds a reserved character is quoted
// in double quotes, inside which '"', '`', '$' and '\' are preceded by a backslash. Outside
// quotes every other character stands for itself. "%%" is a percent sign; the other field
// codes are expanded: %f and %u to the first file, %F and %U to all of them (each on its own
// argument), %i to "--icon" and the icon, %c to the name, %k to the entry's location; the
// deprecated %d %D %n %N %v %m are dropped. An argument made only of field codes that expand
// to nothing disappears.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

class ExecLine {
 public:
  struct Fields {
    std::vector<std::string> files;  // files or addresses to open
    std::string icon;
    std::string name;
    std::string location;
  };

  // The argument vector, or no value when the line is invalid: an unclosed quote, an
  // unknown field code, a field code inside quotes (a file name must never become part of a
  // text that a shell reads), or %F, %U or %i inside a longer argument.
  static std::optional<std::vector<std::string>> split(std::string_view line,
                                                       const Fields& fields = {});
  // The line that split() turns back into `argv`.
  static std::string join(const std::vector<std::string>& argv);
};

}  // namespace jv
