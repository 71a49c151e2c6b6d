// The product's settings in the registry store, read by one piece of code for every module:
// the product key HKEY_LOCAL_MACHINE\Software\Quorly\Joyvale with one subkey per settings
// section, how a value's text and an integer value are read, and the settings that the graphics
// library reads as well as the desk (the install path and the display scale).
//
// The names are the desk program's texts by number: the lookup chain answers first (the desk's
// own texts where it runs), then this library's copy of them.
#pragma once

#include <optional>
#include <string>

namespace jv {

// "Software\Quorly\Joyvale", followed by "\<section>" when the section is not empty.
std::string ProductKeyPath(const std::string& section);

// The raw bytes of value `name` of the section's key (the product key itself for an empty
// section), whatever type is stored; a Win32 error code (REG_NOT_FOUND when it is missing).
long QueryProductValue(const std::string& section, const std::string& name, std::string* bytes);

// A text value's text: its bytes up to the first NUL.
std::string SettingText(const std::string& bytes);
// An integer value's number: integers are kept as decimal text, read as atoi reads them (the
// number the text begins with, clamped to int; 0 when it begins with none).
int SettingInt(const std::string& text);

// "Install Path" of the product key, ending in '/', when it holds an absolute path of at most
// 260 bytes (its NUL counted); none when it is missing, empty or anything else.
std::optional<std::string> InstallPathSetting();

// "ScaleDisplay" of the general settings (default 1), read again on every call: the desk is
// drawn at the display's scale only while it is not 0.
bool ScaleDisplaySetting();

}  // namespace jv
