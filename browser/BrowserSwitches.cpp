/*
 * Turns the parameters into flags one at a time; a flag is set and not cleared again, so order and
 * repeats make no difference.
 */
#include "BrowserSwitches.h"

#include "AsciiCase.h"

namespace jv {

BrowserSwitches parseSwitches(const std::vector<std::string>& arguments) {
  BrowserSwitches switches;
  for (std::string argument : arguments) {
    if (!argument.empty() && (argument[0] == '/' || argument[0] == '-')) argument.erase(0, 1);
    if (argument.empty()) continue;
    // Only the single letter counts here: "/adult" goes on to the switch and is ignored, while
    // "/offline" sets noHome by its first letter.
    if (equalsIgnoringAsciiCase(argument, "a")) {
      switches.adult = true;
      continue;
    }
    switch (asciiUpper(argument[0])) {
      case 'O':
        switches.noHome = true;
        break;
      case 'P':
        switches.printOff = true;
        break;
      case 'L':
        switches.onlineService = true;
        break;
      case 'S':
        switches.addSitesOff = true;
        break;
      default:
        break;
    }
  }
  return switches;
}

}  // namespace jv
