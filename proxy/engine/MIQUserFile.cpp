/*
 * Checks a login against the key file loaded at construction. The first character of the stored
 * password decides the way: '$' has the given password hashed before comparing, anything else is
 * compared directly after a warning. Both ways end in the same comparison.
 */
#include "MIQUserFile.h"

#include <crypt.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "FrameworkLog.h"
#include "KeyFile.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"

namespace {

constexpr const char* kFileName = "./upmiquse.ini";
constexpr size_t kLongestPassword = 99;

// Differences are gathered over the whole longer length instead of stopping at the first one.
// Missing bytes count as 0, so unequal sizes must start the result at 1, or a text would equal
// itself with NULs appended.
bool sameInConstantTime(std::string_view a, std::string_view b) {
  unsigned char difference = a.size() == b.size() ? 0 : 1;
  size_t length = std::max(a.size(), b.size());
  for (size_t i = 0; i < length; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned char>(x ^ y);
  }
  return difference == 0;
}

// The stored hash is also crypt's setting: it carries the method and salt, so the right password
// reproduces the whole text.
bool hashMatches(const std::string& hash, const std::string& password) {
  auto work = std::make_unique<crypt_data>();
  const char* result = crypt_r(password.c_str(), hash.c_str(), work.get());
  // A hash crypt does not know gives a text starting with '*', which never equals one in '$'.
  return result && sameInConstantTime(result, hash);
}

}  // namespace

MIQUserFile::MIQUserFile()
    : users_(std::make_unique<jv::KeyFile>(
          jv::KeyFile::load(kFileName).value_or(jv::KeyFile::parse("")))) {}

MIQUserFile::~MIQUserFile() = default;

bool MIQUserFile::accepts(const std::string& user, const std::string& password) {
  if (user.empty()) return false;
  std::optional<std::string> stored = users_->value(user, "Password");
  // An empty stored password refuses the user, even when the given password is empty too.
  if (!stored || stored->empty() || stored->size() > kLongestPassword) return false;
  if (stored->front() == '$') return hashMatches(*stored, password);
  warnOfClearPasswords();
  return sameInConstantTime(*stored, password);
}

void MIQUserFile::warnOfClearPasswords() {
  std::call_once(warned_, [] {
    LogWhenWanted(miqLogOptions, MIQRecord::TYPE_WARNING, 0,
                  "MIQUserFile: %s holds clear passwords; store crypt(3) hashes instead",
                  kFileName);
  });
}
