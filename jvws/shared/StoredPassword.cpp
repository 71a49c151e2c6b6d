#include "StoredPassword.h"

#include <crypt.h>

#include <QString>
#include <cstdio>
#include <cstring>
#include <memory>

#include "TextDecoding.h"

namespace jv {
namespace {

constexpr char kMarker = '$';
// yescrypt, at libxcrypt's default cost.
constexpr const char* kHashPrefix = "$y$";

std::string FoldCase(const char* text) {
  return QString::fromUtf8(text).toLower().toStdString();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2x" of two characters: an optional leading blank, then one or two digits; -1 when the
// pair holds no digit.
int ReadHexPair(char first, char second) {
  if (first == ' ') return HexDigit(second);
  const int high = HexDigit(first);
  if (high < 0) return -1;
  const int low = HexDigit(second);
  return low < 0 ? high : high * 16 + low;
}

bool EqualInConstantTime(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string Crypt(const std::string& text, const char* setting) {
  auto work = std::make_unique<crypt_data>();
  const char* result = crypt_r(text.c_str(), setting, work.get());
  // A failure gives null or a text starting with '*', which no stored value holds.
  if (result == nullptr || result[0] != kMarker) return {};
  return result;
}

}  // namespace

std::string EncodeHexText(const char* text) {
  std::string hex;
  if (text == nullptr) return hex;
  for (const char* p = text; *p != '\0'; ++p) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%2x", static_cast<unsigned char>(*p));
    hex.append(pair, 2);
  }
  return hex;
}

std::string DecodeHexText(const char* text) {
  std::string bytes;
  if (text == nullptr) return bytes;
  const size_t length = std::strlen(text);
  for (size_t i = 0; i + 1 < length; i += 2) {
    const int value = ReadHexPair(text[i], text[i + 1]);
    if (value <= 0) break;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

std::string MakeStoredPassword(const char* text) {
  if (text == nullptr || *text == '\0') return {};
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (crypt_gensalt_rn(kHashPrefix, 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
  return Crypt(FoldCase(text), setting);
}

std::optional<std::string> StoredFormOfNewPassword(const std::string& text) {
  std::string stored = MakeStoredPassword(text.c_str());
  if (!text.empty() && stored.empty()) return std::nullopt;
  return stored;
}

std::string ReadStoredPassword(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  if (value[0] == kMarker) return value;
  // The older form held the password's Windows-1252 bytes; a value that decodes to nothing
  // ("zz", "0") is damage, kept as it is so that it opens nothing.
  const std::string old = DecodeHexText(value);
  if (old.empty()) return value;
  const std::string stored = MakeStoredPassword(decodeWindows1252(old).c_str());
  return stored.empty() ? value : stored;
}

bool IsUsableStoredPassword(const std::string& stored) {
  if (stored.empty()) return true;
  if (stored[0] != kMarker) return false;
  // Any text hashed with the value's own settings gives a value of the same form and length;
  // a cut or damaged one does not.
  const std::string probe = Crypt(std::string(), stored.c_str());
  const size_t hash = stored.rfind(kMarker) + 1;
  return probe.size() == stored.size() && probe.compare(0, hash, stored, 0, hash) == 0;
}

bool CheckStoredPassword(const char* typed, const char* stored) {
  const std::string typedText = typed ? typed : "";
  if (stored == nullptr || *stored == '\0') return typedText.empty();
  if (stored[0] != kMarker) return false;
  const std::string hash = Crypt(FoldCase(typedText.c_str()), stored);
  return !hash.empty() && EqualInConstantTime(hash, stored);
}

}  // namespace jv
