#pragma once

#include <string>

namespace webfilter {

// Resolves `relative` against `base` in the manner of RFC 1808, both parsed without
// decoding, and writes the result into `output` (`size` bytes, cut to fit and terminated
// when size > 0). Its full length: when that is size or more, call again with length + 1.
// A relative path is joined to the base's directory and cleaned: "." segments go, a "name/.."
// pair goes, runs of '/' become one; a leading "/.." stays.
int ResolveUrl(char* output, int size, const char* base, const char* relative);

// The same, whole.
std::string ResolveUrl(const std::string& base, const std::string& relative);

}  // namespace webfilter
