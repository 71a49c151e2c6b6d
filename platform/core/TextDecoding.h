// Text of the earlier edition's files to UTF-8: Windows-1252 ("ANSI") bytes and UTF-16
// little-endian units. Bytes that Windows-1252 leaves undefined keep their code point, as
// Windows decodes them; a lone surrogate becomes U+FFFD. And back to Windows-1252, for the
// records that keep that encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jv {

std::string decodeWindows1252(std::string_view bytes);
std::string decodeUtf16Le(std::string_view bytes);  // an odd last byte is ignored

// The Windows-1252 bytes of UTF-8 text; none when the text is not UTF-8 or holds a character
// that Windows-1252 cannot write.
std::optional<std::string> encodeWindows1252(std::string_view utf8);

}  // namespace jv
