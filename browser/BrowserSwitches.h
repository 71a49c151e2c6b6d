// The browser's command-line switches. Each parameter, its leading '/' or '-' removed, is
// "a" (any case) for the adult mode, or else is known by its first letter.
#pragma once

#include <string>
#include <vector>

namespace jv {

struct BrowserSwitches {
  bool adult = false;          // "a": no web time, the proxy host in its adult mode
  bool noHome = false;         // "o": no start page, an address comes by DDE
  bool printOff = false;       // "p": the print button is disabled
  bool onlineService = false;  // "l": connect through the online-service client
  bool addSitesOff = false;    // "s": no add-these-sites button in adult mode

  bool operator==(const BrowserSwitches&) const = default;
};

BrowserSwitches parseSwitches(const std::vector<std::string>& arguments);

}  // namespace jv
