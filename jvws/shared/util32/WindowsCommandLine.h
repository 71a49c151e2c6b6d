// Argument texts that adults typed for a program, read as a Windows program reads its
// command line: blanks separate arguments, double quotes group them, 2n backslashes before
// a quote stand for n backslashes, 2n + 1 for n backslashes and a literal quote, and other
// backslashes for themselves; "" inside quotes is a literal quote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "JvwsSharedExport.h"

namespace jv {

JVWSSHARED_EXPORT std::vector<std::string> SplitWindowsCommandLine(std::string_view line);

}  // namespace jv
