// Private-profile (INI) files with the Windows semantics the system relies on:
// section and key names compared ignoring ASCII case (surrounding blanks ignored), the first
// match wins, defaults when the file, section or key is missing, and writes that create the
// file and the section. Lines before the first section, lines starting with ';' and lines
// without '=' are kept as they are but hold no key.
//
// Files are UTF-8 (a leading byte-order mark is skipped and kept); CR LF and a missing final
// line end are read as usual, and a rewrite keeps the file's line ends. Every write rewrites
// the file atomically (AtomicFile.h) under the file's lock (AtomicFileLock, on the side lock
// file "<file>.lock"), so a crash leaves the old file or the new one, never half of one,
// and writers in several processes take turns without losing each other's changes. A write
// that changes nothing leaves the file untouched.
#pragma once

#include <string>
#include <vector>

namespace jv {

// GetPrivateProfileString: the value of `key` in `section`, or `def` when missing.
// Surrounding blanks of the value are trimmed; a value in matching double or single quotes
// loses them.
std::string profileString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& def);

// GetPrivateProfileInt: `def` when the key is missing or its value empty; else the value's
// leading decimal number (optional sign), 0 when it does not start with one.
int profileInt(const std::string& file, const std::string& section, const std::string& key,
               int def);

// WritePrivateProfileString: writes `value` under `key`; replaces the first match in
// place, else adds the key at the end of the first matching section, else adds the section at
// the end of the file. Returns false when the file cannot be written, and for names or values
// the file cannot hold (a line end or NUL anywhere, '=' in a key, ']' in a section name, an
// empty name, a key starting with '[' or ';').
bool writeProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);

// One value to write: `value` under `key` of `section`.
struct ProfileValue {
  std::string section;
  std::string key;
  std::string value;
};

// Writes every value in turn as writeProfileString would, in one rewrite of the file, so a
// record of many keys costs one atomic write. False, and nothing written, when the file
// cannot be written or any name or value is one the file cannot hold.
bool writeProfileStrings(const std::string& file, const std::vector<ProfileValue>& values);

// Removes the first `key` of `section` (WritePrivateProfileString with a null value).
bool deleteProfileKey(const std::string& file, const std::string& section, const std::string& key);

// Removes the first section of that name with all its lines (null key).
bool deleteProfileSection(const std::string& file, const std::string& section);

// Section names in file order (each name once, first spelling kept).
std::vector<std::string> profileSections(const std::string& file);

// Key names of the first matching section, in file order (each name once).
std::vector<std::string> profileKeys(const std::string& file, const std::string& section);

}  // namespace jv
