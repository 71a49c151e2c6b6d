/*
 * Stores the address and title of a page in a new file and passes the file's path to the desk over
 * DDE. AddTheseSites runs the steps in order: the text is built, the file is written in full, and
 * only then does a thread hand over the path. A failed write ends the chain before the desk is
 * contacted.
 */
#include "AddTheseSites.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "DataRoot.h"
#include "DdeClient.h"
#include "ScopedFd.h"

namespace jv {
namespace {

constexpr const char* kDeskService = "jvis";
constexpr const char* kDeskTopic = "TIMER";
constexpr int kNameTries = 100;

// The text as one attribute value: quotes and line ends would break the line apart.
std::string AttributeValue(std::string_view text) {
  std::string value(text);
  for (char& c : value) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

bool MakePrivateFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  // Something already holds the name. lstat looks at the entry itself, so a link fails the folder
  // test even if it leads to a folder.
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return false;
  return (info.st_mode & 07777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // write may take only part of the text, so the loop goes on with the rest, and it repeats a
    // call that a signal interrupted.
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(size_t(written));
  }
  return true;
}

}  // namespace

std::string SiteListText(std::string_view url, std::string_view title) {
  const std::string address = AttributeValue(url);
  return "<VER MAJ=\"\" MIN=\"\">\r\n"
         "<QRLY URLDirLevel=\"" +
         address + "\" StartPage=\"" + address + "\" UrlName=\"" + AttributeValue(title) +
         "\" AccessLevel=\"2\" Icon=\"0\" EnableJava=\"0\" EnableScripts=\"1\" "
         "EnableForms=\"0\">\r\n";
}

std::filesystem::path SiteListFolder() {
  return dataRoot() / "sitelists";
}

std::string RandomSiteListName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return {};
  std::string name = "qzy";
  // The remainder picks one of 62 characters: byte 255 gives 255 - 4 * 62 = 7, the letter H.
  for (unsigned char r : random) name += kLetters[r % kLetters.size()];
  return name + ".jvc";
}

std::optional<std::filesystem::path> WriteSiteListFile(const std::filesystem::path& folder,
                                                       std::string_view text,
                                                       const NameSource& names) {
  if (!MakePrivateFolder(folder)) return std::nullopt;
  for (int tries = 0; tries < kNameTries; ++tries) {
    const std::string name = names();
    // An empty name means the source failed, so further tries are pointless.
    if (name.empty()) return std::nullopt;
    const std::filesystem::path file = folder / name;
    // O_EXCL makes the check for a free name and the creation a single step, so no existing file
    // is ever overwritten.
    ScopedFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
      if (errno == EEXIST) continue;  // also a link planted under that name
      return std::nullopt;
    }
    if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0) {
      ::unlink(file.c_str());
      // The partial file has been removed by now, so a failure leaves nothing behind for the desk
      // to import.
      return std::nullopt;
    }
    return file;
  }
  return std::nullopt;
}

bool HandToDesk(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
  std::unique_ptr<DdeClient> desk = DdeClient::connect(kDeskService, kDeskTopic, timeout);
  return desk && desk->execute("[open(\"" + file.string() + "\")]", timeout);
}

void AddTheseSites(std::string_view url, std::string_view title) {
  std::optional<std::filesystem::path> file =
      WriteSiteListFile(SiteListFolder(), SiteListText(url, title));
  if (!file) return;
  // The thread holds its own copy of the path, because it can outlive this call.
  std::thread([file = *file] { HandToDesk(file); }).detach();
}

}  // namespace jv
