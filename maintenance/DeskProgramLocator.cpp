/*
 * Searches for the desk program by trying four sources in turn and stopping at the first file that
 * opens. Each source yields a candidate path from a fixed place, a settings file or raw bytes, and
 * each candidate goes through the same test, which resolves its case and opens it for reading. Two
 * of the sources fall back on the folders of PATH, but only after they have seen the desk's name.
 */
#include "DeskProgramLocator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "AsciiCase.h"
#include "ConverterFiles.h"
#include "DataRoot.h"
#include "LegacyIni.h"
#include "OldEditionRemoval.h"
#include "ScopedFd.h"
#include "SystemFolders.h"

namespace jv::maint {
namespace {

constexpr const char* kProgram = "joyvale.exe";
// The longest path the first version's buffers held, without its terminator.
constexpr size_t kMaxPath = 260;

bool IsPathCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == ':' || c == '\\' ||
         c == '/';
}

// The program at `path` as found ignoring case, when it opens for reading.
std::optional<std::string> Openable(std::string path) {
  if (!MakeShortPath(path)) return std::nullopt;
  // Opening the file proves that it can be read as well as that it exists; the descriptor is
  // closed again on return.
  ScopedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  return path;
}

std::string InFolder(std::string folder) {
  // back() needs a non-empty folder, which both callers check beforehand.
  if (folder.back() != '\\' && folder.back() != '/') folder += '/';
  return folder + kProgram;
}

std::string ReadStart(const std::string& file, size_t limit) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(limit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  // Cut to the bytes really read: a short file gives a short string, and a missing one an empty
  // string.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::optional<std::string> FindDeskOnPath() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  for (const std::string& folder : SplitText(path, ':')) {
    if (folder.empty()) continue;  // no current folder: the converter's own is no clue
    if (auto found = Openable(InFolder(folder))) return found;
  }
  return std::nullopt;
}

std::optional<std::string> FindDeskBySwapFile() {
  const std::string bytes = ReadStart((dataRoot() / "joyvale.swp").string(), kMaxPath + 1);
  size_t end = 0;
  while (end < bytes.size() && IsPathCharacter(bytes[end])) ++end;
  // A missing swap file, an empty one and one that starts with another character all end here.
  if (end == 0) return std::nullopt;
  return Openable(InFolder(bytes.substr(0, end)));
}

std::optional<std::string> FindDeskByShell() {
  const auto ini = LegacyIni::Load(GetWindowsFolder() + "/system.ini");
  if (!ini) return std::nullopt;
  const std::string shell = ini->Get("boot", "shell");
  // A shell that does not name the desk ends this step without a search of PATH.
  if (asciiUpper(shell).find("JOYVALE") == std::string::npos) return std::nullopt;
  // A bare "joyvale.exe" has no folder to try and goes straight to PATH.
  if (shell.find_first_of("\\/") != std::string::npos) {
    if (auto found = Openable(shell)) return found;
  }
  return FindDeskOnPath();
}

std::optional<std::string> FindDeskInOldFolder() {
  return Openable((dataRoot() / "joywin" / kProgram).string());
}

std::optional<std::string> FindDeskByGroupFile() {
  std::ifstream in(GetWindowsFolder() + "/joyvale.grp", std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  bool runsFound = false;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = start;
    while (end < bytes.size() && IsPathCharacter(bytes[end])) ++end;
    const std::string run = bytes.substr(start, end - start);
    // An empty run moves on by one byte; without that the loop would stay on a byte that is no
    // path character.
    start = end == start ? end + 1 : end;
    // The last occurrence counts, so in "\JOYVALE\JOYVALE.EXE" the file name is measured and not
    // the folder.
    const size_t name = asciiUpper(run).rfind("JOYVALE");
    if (name == std::string::npos || run.size() >= kMaxPath) continue;
    runsFound = true;
    // "JOYVALE.EXE" is 11 characters from the name on and passes. "\JOYVALE\README.TXT" leaves 18
    // and is not tried, but it has already set runsFound and so allows the PATH search at the end.
    if (run.size() - name > std::string(kProgram).size()) continue;
    if (auto found = Openable(run)) return found;
  }
  return runsFound ? FindDeskOnPath() : std::nullopt;
}

}  // namespace

std::optional<std::string> LocateDeskProgram() {
  // The order is the priority: a later source is read only when the earlier ones found nothing.
  for (auto* step :
       {FindDeskBySwapFile, FindDeskByShell, FindDeskInOldFolder, FindDeskByGroupFile}) {
    if (auto found = step()) return found;
  }
  return std::nullopt;
}

}  // namespace jv::maint
