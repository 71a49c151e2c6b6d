// LooksLikeHtml: whether the start of a body, not labelled as HTML, is HTML all the same. The
// first 64 bytes (fewer when the data ends or is aborted first) are looked at without being
// consumed.
#pragma once

#include <string_view>

#include "MIQHandles.h"

// Bytes outside printable ASCII and the white space controls say no; otherwise a '<' followed,
// ignoring case, by "html", "head", "title", "body", "!--" or "!doctype html" says yes.
bool looksLikeHtml(std::string_view start);
bool looksLikeHtml(_databufferread* in);
