// What the allowed-site lookup checks of a requested URL before it makes keys of it.
//
// The parser decodes escapes before it splits, which suits stored sites but lets a requested URL
// name one host to the lookup and another to the server: the lookup would take
// "http://allowed.example%2F@other.example/" for a page of allowed.example. Such URLs are refused.
// Dot segments, which a server resolves after decoding ("/kids/%2e%2e/adult/"), are removed from
// the decoded path before keys are made.
#pragma once

namespace sitedb {

// False for a null URL, for one whose decoding gives a zero byte ("%00"), and for one that holds a
// '%' before the end of its authority (the text after the first "//" up to the next '/', '?' or
// '#'; the whole text when it has no "//"), or a control byte inside that authority. The parts
// before the authority count too: decoding there could make a "//" or a scheme where the raw text
// has none. False also when the path holds an escaped '?', '#' or ';', which would end the path
// for the lookup but not for the server.
bool IsLookupSafe(const char* url);

}  // namespace sitedb
