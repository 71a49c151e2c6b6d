// An attribute value read as the address a browser follows, so that a link is checked where
// it really leads.
#pragma once

#include <string>
#include <string_view>

// Character references decoded; tabs and line ends dropped wherever they stand; control
// characters and blanks trimmed at both ends; every '\' taken as '/', as browsers take it in
// web addresses (so "\\host" leads to another host).
std::string LinkAddress(std::string_view value);
