// The upgrade converter's checks and small steps around the conversion: where the earlier and
// the current editions lie, the uninstall entry, the browser's version, a pending restart and
// how an outside program's command line is split.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace jv::maint {

// `path` without its trailing '/' (the root "/" stays).
std::string StripTrailingSeparators(std::string path);

// The earlier edition's program folder from "Install Path" of its 1.5 key, else its 1.2 key:
// the value's folder when it names the program file (ends in "EXE", any case), else the value,
// '\' read as '/'. Empty when there is no earlier edition.
std::string FindOldProgramFolder();
// The current edition's program folder ("Install Path" of the desk's key, no final '/'), when
// it is an existing absolute folder with a parent.
std::optional<std::string> FindCurrentProgramFolder();

// Writes "UninstallString" = the uninstaller front end of `programFolder` into the product's
// uninstall entry, only when that entry exists.
void RegisterUninstaller(const std::string& programFolder);

// Compares '.'-separated versions part by part up to the shorter count; parts that are both
// numbers compare as numbers, others as texts. True when `installed` is at least `required`.
bool IsVersionAtLeast(const std::string& required, const std::string& installed);
// "Version" of "SOFTWARE\Microsoft\Internet Explorer" (the page-view engine's version that the
// first run records) is at least `required`.
bool IsBrowserVersionAtLeast(const std::string& required);

// A restart is pending: "PendingFileRenameOperations" of the session manager, a [Rename] key
// in wininit.ini of the Windows folder, a RunOnce or RunServicesOnce value, a RunOnceEx
// subkey, or the system's own /run/reboot-required (`rebootFlag`).
bool IsRebootPending(const std::string& rebootFlag = "/run/reboot-required");

// A Windows command line split as programs split theirs: blanks separate, double quotes group,
// backslashes escape only before a quote.
std::vector<std::string> SplitWindowsCommandLine(const std::string& line);

}  // namespace jv::maint
