/*
 * Checks the fixed opening and closing parts and returns what lies between them, unaltered.
 */
#include "OpenCommand.h"

#include <string_view>

#include "AsciiCase.h"

namespace jv {

std::optional<std::string> parseOpenCommand(const std::string& command) {
  constexpr std::string_view kOpening = "[open(\"";
  constexpr std::string_view kClosing = "\")]";
  // Without this, the nine characters [open(")] would pass both tests by sharing one quote.
  if (command.size() < kOpening.size() + kClosing.size()) return std::nullopt;
  if (!equalsIgnoringAsciiCase(std::string_view(command).substr(0, kOpening.size()), kOpening) ||
      !command.ends_with(kClosing))
    return std::nullopt;
  return command.substr(kOpening.size(), command.size() - kOpening.size() - kClosing.size());
}

}  // namespace jv
