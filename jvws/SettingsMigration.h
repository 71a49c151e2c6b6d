// Settings of older editions brought forward at start-up. Both moves are safe to interrupt:
// what has not been moved yet stays where it was and moves at the next start.
#pragma once

#include <string>

namespace jv {

// The older edition kept its programs and children in one file, joyvale.ini of the program's
// folder. Each of its sections whose name begins with "Ap" moves to apps.ini, each whose name
// begins with "Kd" or has "s" as its fourth letter after a "K" moves to kids.ini (the upgrade
// converter reads both); other sections stay. A moved section replaces the one of the same
// name in the new file, every key but "Path" with one pair of surrounding quotes dropped,
// "Executable" as "Name" = <Path>\<Executable>; only then is it removed from the old file.
// The old file is Windows-1252 text; the new files are UTF-8. False when a write failed: the
// sections not yet moved stay in the old file.
bool MigrateOldSettingsFile(const std::string& folder);

// Takes the program (every entry equal to `programPath` ignoring case) out of the "run" line
// of win.ini's section "windows", adds back the entries saved in the settings value "run" of
// section "Joyvale" (emptied afterwards) and drops repeated entries. True when the program
// was in the line and the line was rewritten: the desk then belongs in RunServices.
bool MigrateRunLine(const std::string& programPath);

// The blank-separated entries of `line` without later repeats (ignoring case), joined by
// single blanks.
std::string RemoveDuplicateRunEntries(const std::string& line);

}  // namespace jv
