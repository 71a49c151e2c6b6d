// A disc's autorun.inf: the program its "open" key of section "autorun" names. The command is
// only read and matched against the desk's programs, never run as it stands.
#pragma once

#include <string>

// The "open" command of the autorun.inf (its name's case ignored) at the top of `root`; empty
// when there is none.
std::string FindAutorunCommand(const std::string& root);
