// The escaping of names, keys and values in upmiq.ini, which keeps "=", "[", "]" and line ends
// out of the file's syntax: \n \r \- \{ \} and \\ stand for newline, carriage return, "=",
// "[", "]" and the backslash.
#pragma once

#include <string>
#include <string_view>

std::string IniEscape(std::string_view text);
// Also accepts a backslash before any other character (that character) and drops a backslash
// at the very end.
std::string IniUnescape(std::string_view text);
