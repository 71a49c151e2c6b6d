// The children's browser as the desktop's handler of web pages while the desk runs.
//
// The shell's handler is the XDG default application: "text/html", "x-scheme-handler/http"
// and "x-scheme-handler/https" in [Default Applications] of $XDG_CONFIG_HOME/mimeapps.list
// name our entry joyvale-jbrowser.desktop (in $XDG_DATA_HOME/applications), whose command
// hands the address to the browser's DDE service through jvddeexec. These are the shell's
// open commands of HTML files and http and https addresses; the other shell keys (the menu
// texts, the "opennew" verb, the separate ddeexec keys) have no XDG form and count as absent.
//
// The user's own defaults are saved in the "Browser" subkey of the product key the first time,
// under the shell keys' saved names ("" for a type that had none), with "ShellState" 1 while
// ours are in force, and written back (a type that had none loses ours) by unregistering.
#pragma once

#include <filesystem>
#include <string>

namespace jv {

class BrowserShellHandler {
 public:
  // Our desktop entry's file name, which the defaults name.
  static constexpr const char* kDesktopEntry = "joyvale-jbrowser.desktop";

  // False, changing nothing, when the "Browser" subkey is missing or mimeapps.list exists but
  // cannot be read; false when "ShellState" cannot be written after saving.
  static bool registerHandler();
  // False when the "Browser" subkey is missing, mimeapps.list cannot be read or written, or
  // "ShellState" cannot be written.
  static bool unregisterHandler();

  static std::filesystem::path mimeAppsFile();
  static std::filesystem::path desktopEntryFile();
};

}  // namespace jv
