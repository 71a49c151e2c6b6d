// Adding one program to the base list, as the programs page's file dialog, a drop of files and
// the Start-menu search do.
#pragma once

#include <string>

namespace jv {
class CJoyvaleApp;
}

// Adds the file at `path` (a program, a document or a Desktop Entry, named as
// ProgramShownName gives it) to the application's desk items, after the warnings the file
// calls for; the programs page shows it when it exists. False when nothing was added.
bool AddProgramFromPath(jv::CJoyvaleApp& app, const std::string& path);
