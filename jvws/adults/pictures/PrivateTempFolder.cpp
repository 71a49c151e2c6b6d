/*
 * Makes or checks the private folder, then creates empty files in it under unused names. Both
 * functions answer an empty string on failure, so callers must test for it before using the path.
 */
#include "PrivateTempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DataRoot.h"
#include "FileNames.h"

namespace jv::pictures {

QString PrivateTempFolder() {
  const std::string folder = (jv::PrepareDataRoot() / "tmp").string();
  ::mkdir(folder.c_str(), 0700);
  struct stat info;
  // The result of mkdir is not needed: whatever now bears the name is judged here. lstat does not
  // follow a link, so a link to a folder fails the directory test.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    return {};
  }
  // A folder of ours that already existed with a wider mode is narrowed to 0700.
  if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return {};
  return QString::fromStdString(folder + "/");
}

QString ReserveBitmapFile() {
  const QString folder = PrivateTempFolder();
  if (folder.isEmpty()) return {};
  // Another importer may take the same name between the look and the creation.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::string name = jv::MakeUniqueFileName(folder.toStdString(), "BMP", "bmp");
    if (name.empty()) return {};
    const std::string path = folder.toStdString() + name;
    // O_EXCL makes the creation fail when the name is already taken, and the loop then asks for
    // another name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::close(fd);
      return QString::fromStdString(path);
    }
  }
  return {};
}

}  // namespace jv::pictures
