// Copies of texts handed to callers that free them: SysDB's with free(), the Sys functions'
// with delete[].
#pragma once

#include <string>

// A malloc() copy, always NUL-terminated.
char* mallocText(const std::string& text);
// A new[] copy, always NUL-terminated.
char* newText(const std::string& text);
