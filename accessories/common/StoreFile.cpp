/*
 * Reads a child's store and moves one that fails to decode out of the way before it can be
 * replaced. ReadStoreFile turns the outcome of the size-limited read and of the caller's decoder
 * into one state, and reports a store as set aside only once SetStoreAside has renamed it.
 */
#include "StoreFile.h"

#include <unistd.h>

#include <cerrno>

#include "MailRecipients.h"
#include "SettingsFolders.h"

namespace jv {

namespace {

constexpr const char* kSetAsideSuffix = ".bad";

}  // namespace

StoreBytes ReadStoreBytes(const std::filesystem::path& file, std::string* bytes) {
  return ReadWholeFile(file, kMaxStoreBytes, bytes);
}

bool SetStoreAside(const std::filesystem::path& file) {
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += kSetAsideSuffix + (n == 0 ? std::string() : std::to_string(n));
    std::error_code ec;
    // The status is that of the name itself, so a dangling symbolic link also counts as taken.
    if (std::filesystem::symlink_status(aside, ec).type() !=
        std::filesystem::file_type::not_found) {
      continue;
    }
    // link() never replaces an existing name, so a race cannot overwrite a kept file.
    if (::link(file.c_str(), aside.c_str()) == 0) return ::unlink(file.c_str()) == 0;
    // EEXIST means the name was taken since the check, so the next number is tried; another error
    // ends the search.
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace jv

namespace jv::mail {

StoreState ReadStoreFile(const QString& path, const std::function<bool(std::string_view)>& decode) {
  if (path.isEmpty()) return StoreState::kUnreadable;
  const std::filesystem::path file = path.toStdString();
  std::string bytes;
  switch (ReadStoreBytes(file, &bytes)) {
    case StoreBytes::kMissing:
      return StoreState::kRead;
    case StoreBytes::kFailed:
      return StoreState::kUnreadable;
    case StoreBytes::kRead:
      break;
  }
  if (bytes.empty() || decode(bytes)) return StoreState::kRead;
  return SetStoreAside(file) ? StoreState::kSetAside : StoreState::kUnreadable;
}

QString ChildFilePath(const QString& child, const char* file) {
  if (!IsPlainFolderName(child)) return QString();
  return QString::fromStdString(GetChildrenFolder()) + child + u'/' + QString::fromUtf8(file);
}

}  // namespace jv::mail
