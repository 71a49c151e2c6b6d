// The children's browser as the desktop's handler of web pages while the desk runs.
//
// The shell's handler is the XDG default application: "text/html", "x-scheme-handler/http"
// and "x-scheme-handler/https" in [Default Applications] name our entry
// joyvale-jbrowser.desktop (in $XDG_DATA_HOME/applications), whose command hands the address
// to the browser's DDE service through jvddeexec. These are the shell's open commands of HTML
// files and http and https addresses; the other shell keys (the menu texts, the "opennew"
// verb, the separate ddeexec keys) have no XDG form and count as absent.
//
// Our entry goes into the lists of $XDG_CONFIG_HOME that XDG looks at first: the one of each
// desktop $XDG_CURRENT_DESKTOP names ("<desktop>-mimeapps.list", which outranks the rest),
// and mimeapps.list. Each list is saved as it was, byte for byte (or as missing), the first
// time it is changed, in the "ShellLists" subkey of the "Browser" key under its file name,
// with "ShellState" 1 while ours are in force; unregistering gives every saved list back as
// it was, or, when someone changed it meanwhile, puts back only the three defaults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace jv {

class BrowserShellHandler {
 public:
  // Our desktop entry's file name, which the defaults name.
  static constexpr const char* kDesktopEntry = "joyvale-jbrowser.desktop";

  // False, changing nothing, when the "Browser" subkey is missing or a list exists but cannot
  // be read; false when a list or "ShellState" cannot be written.
  static bool registerHandler();
  // False when the "Browser" subkey is missing, a saved list cannot be read or given back, or
  // "ShellState" cannot be written.
  static bool unregisterHandler();

  // The lists registering writes, the desktops' first.
  static std::vector<std::filesystem::path> mimeAppsFiles();
  static std::filesystem::path desktopEntryFile();
};

}  // namespace jv
