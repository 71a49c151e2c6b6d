// The stored form of the passwords that are only checked (children's and adults'), and the
// hexadecimal text of the online-service password, which is also the older stored form.
//
// A stored password is the crypt(3) text of yescrypt over the password folded to Unicode
// lower case: it begins with '$', which hexadecimal text never holds. An empty value means
// "no password".
#pragma once

#include <optional>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Told when a new password cannot be hashed.
inline constexpr const char* kPasswordNotHashed =
    "Le mot de passe n'a pas pu être chiffré : rien n'est changé.";

// Each byte as C's "%2x": two lowercase digits, or a blank and one digit below 0x10.
JVWSSHARED_EXPORT std::string EncodeHexText(const char* text);
// Pairs read as "%2x" from the start; a pair that is not hexadecimal (or gives 0) ends the
// text there, a last single character is ignored.
JVWSSHARED_EXPORT std::string DecodeHexText(const char* text);

// Empty for an empty text; otherwise a new salt and the hash of the folded text. Empty also
// when the system cannot hash (never the text itself).
JVWSSHARED_EXPORT std::string MakeStoredPassword(const char* text);
// The stored form of a password being set; nothing when the text is not empty and the system
// cannot hash it, so that the caller keeps the old password and says so instead of storing
// "no password".
JVWSSHARED_EXPORT std::optional<std::string> StoredFormOfNewPassword(const std::string& text);
// A value read from the settings: the stored form as it stands; the older hexadecimal form
// (its bytes Windows-1252) turned into the stored form, so that the next save writes it.
// A value that is neither, or that cannot be turned, stays as it is: never "no password",
// it accepts no text (IsUsableStoredPassword tells).
JVWSSHARED_EXPORT std::string ReadStoredPassword(const char* value);
// Whether a value of ReadStoredPassword can accept a password: empty (no password) or a
// stored form the system can check; false for a damaged value, which refuses every text.
JVWSSHARED_EXPORT bool IsUsableStoredPassword(const std::string& stored);
// Whether `typed` is the password of `stored`, letter case aside; an empty stored value
// accepts only an empty text. Compared in constant time.
JVWSSHARED_EXPORT bool CheckStoredPassword(const char* typed, const char* stored);

}  // namespace jv
