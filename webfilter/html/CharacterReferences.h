// Character references in attribute values, decoded as a browser decodes them, so that a test
// of a value sees what the browser will use.
#pragma once

#include <string>
#include <string_view>

// Decodes every numeric reference ("&#106;", "&#x6A", with or without ';') to UTF-8, and the
// named references of ASCII characters ("&colon;", "&Tab;", "&amp" …). Other named
// references stand for non-ASCII characters and stay as written. As in an attribute value, a
// named reference without ';' is decoded only when no letter, digit or '=' follows it.
std::string DecodeCharacterReferences(std::string_view value);
