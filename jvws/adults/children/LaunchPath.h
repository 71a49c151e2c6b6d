// Whether an accessory's click may start the program the adults named in its place: an
// executable file, or a shortcut (a Desktop Entry, or a Windows shortcut of the earlier
// edition) whose program exists and is executable. A shortcut's bare program name is looked
// up in PATH, as the desk's launcher finds it.
#pragma once

#include <string>

namespace jv::adults {

bool IsLaunchablePath(const std::string& path);

}  // namespace jv::adults
