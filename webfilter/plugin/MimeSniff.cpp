/*
 * Names a body's type by comparing its first bytes with two tables of masked patterns. The
 * scriptable table is tried before the other one, and within a table the first match wins, so the
 * order of entries is their priority. When no pattern fits, a single binary byte among those
 * looked at makes the body binary, and otherwise it is text. Nothing is kept between calls.
 */
#include "MimeSniff.h"

namespace MimeSniff {
namespace {

// A byte pattern with its mask, as the standard's tables give them: a byte matches where
// (byte & mask) equals the pattern's byte; letters of the HTML tags are masked to match either
// case (0xDF). The standard wants a space or '>' after an HTML tag's name; Chromium does not,
// and neither does this table.
struct Pattern {
  // Must already be masked: a bit set here but clear in the mask could never match.
  std::string_view bytes;
  // At least as long as the pattern's bytes, since it is read at each of their positions; a longer
  // one is fine, as its tail is not looked at.
  std::string_view mask;
  const char* type;
  bool skipSpace = false;  // leading white space bytes are skipped first
};

using namespace std::string_view_literals;

// Shared by tags of different lengths. Clearing bit 0x20 turns 'h' (0x68) into 'H' (0x48), but it
// would also change a digit or a space, so "<H1" and the doctype carry masks of their own with
// 0xFF at those places.
constexpr std::string_view kTagMask = "\xFF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"sv;

// Short tags match by prefix, so "<A" also takes "<article" and "<P" takes "<pre". The PDF entry
// skips no white space: a blank before "%PDF-" keeps it from matching.
constexpr Pattern kScriptable[] = {
    {"<!DOCTYPE HTML"sv, "\xFF\xFF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xFF\xDF\xDF\xDF\xDF"sv, "text/html",
     true},
    {"<HTML"sv, kTagMask, "text/html", true},
    {"<HEAD"sv, kTagMask, "text/html", true},
    {"<SCRIPT"sv, kTagMask, "text/html", true},
    {"<IFRAME"sv, kTagMask, "text/html", true},
    {"<H1"sv, "\xFF\xDF\xFF"sv, "text/html", true},
    {"<DIV"sv, kTagMask, "text/html", true},
    {"<FONT"sv, kTagMask, "text/html", true},
    {"<TABLE"sv, kTagMask, "text/html", true},
    {"<A"sv, kTagMask, "text/html", true},
    {"<STYLE"sv, kTagMask, "text/html", true},
    {"<TITLE"sv, kTagMask, "text/html", true},
    {"<B"sv, kTagMask, "text/html", true},
    {"<BODY"sv, kTagMask, "text/html", true},
    {"<BR"sv, kTagMask, "text/html", true},
    {"<P"sv, kTagMask, "text/html", true},
    {"<!--"sv, "\xFF\xFF\xFF\xFF"sv, "text/html", true},
    {"<?xml"sv, "\xFF\xFF\xFF\xFF\xFF"sv, "text/xml", true},
    {"%PDF-"sv, "\xFF\xFF\xFF\xFF\xFF"sv, "application/pdf"},
};

// The sv suffix keeps the zero bytes inside the patterns, which a plain C string would end at.
// Zero mask bytes accept any value but still need a byte there, as with the four size bytes after
// "RIFF". The byte order marks have to be found before the binary check, because UTF-16 text is
// full of zero bytes.
constexpr Pattern kOthers[] = {
    {"%!PS-Adobe-"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "application/postscript"},
    {"\xFE\xFF\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain"},
    {"\xFF\xFE\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain"},
    {"\xEF\xBB\xBF\x00"sv, "\xFF\xFF\xFF\x00"sv, "text/plain"},
    // Pictures.
    {"\x00\x00\x01\x00"sv, "\xFF\xFF\xFF\xFF"sv, "image/x-icon"},
    {"\x00\x00\x02\x00"sv, "\xFF\xFF\xFF\xFF"sv, "image/x-icon"},
    {"BM"sv, "\xFF\xFF"sv, "image/bmp"},
    {"GIF87a"sv, "\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/gif"},
    {"GIF89a"sv, "\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/gif"},
    {"RIFF\x00\x00\x00\x00WEBPVP"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv,
     "image/webp"},
    {"\x89PNG\r\n\x1A\n"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/png"},
    {"\xFF\xD8\xFF"sv, "\xFF\xFF\xFF"sv, "image/jpeg"},
    // Sounds and videos.
    {"FORM\x00\x00\x00\x00"
     "AIFF"sv,
     "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/aiff"},
    {"ID3"sv, "\xFF\xFF\xFF"sv, "audio/mpeg"},
    {"OggS\x00"sv, "\xFF\xFF\xFF\xFF\xFF"sv, "application/ogg"},
    {"MThd\x00\x00\x00\x06"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "audio/midi"},
    {"RIFF\x00\x00\x00\x00"
     "AVI "sv,
     "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "video/avi"},
    {"RIFF\x00\x00\x00\x00"
     "WAVE"sv,
     "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/wave"},
    // Archives.
    {"\x1F\x8B\x08"sv, "\xFF\xFF\xFF"sv, "application/x-gzip"},
    {"PK\x03\x04"sv, "\xFF\xFF\xFF\xFF"sv, "application/zip"},
    {"Rar \x1A\x07\x00"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "application/x-rar-compressed"},
};

// The standard's white space, and Chromium's vertical tab.
bool IsSpaceByte(unsigned char b) {
  return b == 0x09 || b == 0x0A || b == 0x0B || b == 0x0C || b == 0x0D || b == 0x20;
}

bool IsBinaryByte(unsigned char b) {
  // A vertical tab counts here although it is also skipped as white space: "\v<html" is HTML, but
  // "\vhello" ends as binary. Escape (0x1B) and bytes from 0x80 up are not binary.
  return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1A) || (b >= 0x1C && b <= 0x1F);
}

bool Matches(std::string_view header, const Pattern& pattern) {
  size_t at = 0;
  if (pattern.skipSpace) {
    while (at < header.size() && IsSpaceByte(header[at])) ++at;
  }
  const size_t length = pattern.bytes.size();
  // The skipping stops at the end of the header at the latest, so the subtraction cannot wrap, and
  // this check keeps the reads below in range.
  if (header.size() - at < length) return false;
  for (size_t i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(header[at + i]);
    auto mask = static_cast<unsigned char>(pattern.mask[i]);
    if ((byte & mask) != static_cast<unsigned char>(pattern.bytes[i])) return false;
  }
  return true;
}

template <size_t N>
const char* FirstMatch(std::string_view header, const Pattern (&patterns)[N]) {
  for (const Pattern& pattern : patterns) {
    if (Matches(header, pattern)) return pattern.type;
  }
  return nullptr;
}

}  // namespace

bool LeftToSniffing(std::string_view mime) {
  // The comparison is exact, without trimming or lowering. A value with no slash, such as "text",
  // is left open; "text/plain" is not.
  return mime.empty() || mime == "unknown/unknown" || mime == "application/unknown" ||
         mime == "*/*" || mime.find('/') == std::string_view::npos;
}

std::string TypeOf(std::string_view start) {
  std::string_view header = start.substr(0, kHeaderLength);
  if (const char* type = FirstMatch(header, kScriptable)) return type;
  if (const char* type = FirstMatch(header, kOthers)) return type;
  // An empty body has no byte to object to and comes out as "text/plain".
  for (char c : header) {
    if (IsBinaryByte(static_cast<unsigned char>(c))) return "application/octet-stream";
  }
  return "text/plain";
}

}  // namespace MimeSniff
