// The one command of the browser's DDE service: [open("<address>")], the opening part
// compared ignoring case.
#pragma once

#include <optional>
#include <string>

namespace jv {

// The address of an open command, or none when the text has not that form (also when it is
// too short for the opening and closing parts to stand apart).
std::optional<std::string> parseOpenCommand(const std::string& command);

}  // namespace jv
