// The first-version converter from its start to its end: set-up starts it with the new
// installation's folder as its command line. It asks how the desk is to start, looks for the
// first version and, when the parents want it, converts that version's programs and children
// into the new installation.
#pragma once

#include <optional>
#include <string>

#include "ConverterDialogs.h"

namespace jv::maint {

// The target folder of the command line: trailing '/' and '\' dropped and one '/' added;
// none unless that names an existing absolute folder other than "/".
std::optional<std::string> TargetFolderOf(const std::string& commandLine);

// `InitConverter`: the whole flow.
void RunFirstVersionConverter(const std::string& commandLine, ConverterDialogs& dialogs);

}  // namespace jv::maint
