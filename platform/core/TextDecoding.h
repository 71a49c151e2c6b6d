// Text of the earlier edition's files to UTF-8: Windows-1252 ("ANSI") bytes and UTF-16
// little-endian units. Bytes that Windows-1252 leaves undefined keep their code point, as
// Windows decodes them; a lone surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace jv {

std::string decodeWindows1252(std::string_view bytes);
std::string decodeUtf16Le(std::string_view bytes);  // an odd last byte is ignored

}  // namespace jv
