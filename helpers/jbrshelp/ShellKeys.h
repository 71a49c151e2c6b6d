// The registry places of the web-page handler and the autorun switch.
#pragma once

namespace jv {

// HKEY_LOCAL_MACHINE: "Install Path", "AutoRunState" and "OriginalAutoRunValue".
inline constexpr const char* kProductKey = "SOFTWARE\\Quorly\\Joyvale";
// HKEY_LOCAL_MACHINE: "ShellState" and the user's saved handlers.
inline constexpr const char* kBrowserKey = "SOFTWARE\\Quorly\\Joyvale\\Browser";
// HKEY_CURRENT_USER: "NoDriveTypeAutoRun".
inline constexpr const char* kExplorerPolicyKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

}  // namespace jv
