/*
 * Edits the Windows folder's ini files, the registry and an install folder until nothing of the
 * earlier edition starts or remains. The two ini functions share one path: load the file, read one
 * value, test it with Contains, set it and save, so a file that does not name the program is not
 * written. Registry removal begins with the version keys, and file removal resolves the listed
 * names against the entries really in the folder. None of the functions keeps state, so each can
 * be called alone.
 */
#include "OldEditionRemoval.h"

#include <sys/stat.h>
#include <unistd.h>

#include "AsciiCase.h"
#include "LegacyIni.h"
#include "RegistryStore.h"
#include "SystemFolders.h"

namespace jv::maint {
namespace {

constexpr const char* kOldProductKey = "Software\\Quorly\\Joyvale Hearthline";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool Contains(const std::string& text, const std::string& part) {
  return asciiUpper(text).find(asciiUpper(part)) != std::string::npos;
}

bool KeyExists(const std::string& path) {
  return RegistryStore::forDataRoot().openKey(Hive::LocalMachine, path) == REG_OK;
}

}  // namespace

// Yields one piece more than there are separators: "a  b" split at a blank gives "a", "" and "b",
// and an empty text gives one empty piece.
std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

bool RestoreWindowsShell(const std::string& program) {
  const std::string file = GetWindowsFolder() + "/system.ini";
  auto ini = LegacyIni::Load(file);
  if (!ini) return false;
  const std::string shell = ini->Get("boot", "shell");
  // A missing system.ini loads as an empty file and ends here too. After a successful run the
  // shell is explorer.exe, so a second run with the desk's name stops here and leaves OldShell
  // alone.
  if (shell.empty() || !Contains(shell, program)) return false;
  ini->Set("boot", "OldShell", shell);
  ini->Set("boot", "Shell", "explorer.exe");
  return ini->Save();
}

bool RemoveRunEntry(const std::string& program) {
  const std::string file = GetWindowsFolder() + "/win.ini";
  auto ini = LegacyIni::Load(file);
  if (!ini) return false;
  const std::string run = ini->Get("windows", "run");
  if (!Contains(run, program)) return false;
  std::vector<std::string> pieces = SplitText(run, ' ');
  for (auto it = pieces.begin(); it != pieces.end(); ++it) {
    if (Contains(*it, program)) {
      pieces.erase(it);
      std::string rest;
      // "calc.exe joyvale.exe clock.exe" becomes "calc.exe clock.exe ". Only the first match goes,
      // and the return follows at once because the erase has invalidated the iterator.
      for (const std::string& piece : pieces) rest += piece + " ";
      ini->Set("windows", "run", rest);
      return ini->Save();
    }
  }
  return false;
}

void RemoveOldRegistryKeys(const Reporter& report) {
  const std::string product = kOldProductKey;
  // With neither version key present nothing is touched, not even the uninstall entries.
  if (!KeyExists(product + "\\1.5") && !KeyExists(product + "\\1.2")) return;
  RegistryStore& store = RegistryStore::forDataRoot();
  const std::string keys[] = {product + "\\1.2", product + "\\1.5",
                              std::string(kUninstallKey) + "Joyvale Hearthline 1.2",
                              std::string(kUninstallKey) + "Joyvale Hearthline 1.5"};
  for (size_t i = 0; i < std::size(keys); ++i) {
    if (!KeyExists(keys[i]) || store.deleteTree(Hive::LocalMachine, keys[i]) == REG_OK) continue;
    report(i < 3 ? "DeleteKey Failed to remove key " + keys[i] + " from the Windows registry."
                 : "DeleteKey Failed to remove " + keys[i]);
  }
  std::vector<std::string> subkeys;
  // Asked after the deletions, so a version key that could not be deleted, or another sub-key,
  // keeps the product key. A failed listing counts as not empty.
  if (store.enumSubkeys(Hive::LocalMachine, product, subkeys) != REG_OK || !subkeys.empty()) {
    return;
  }
  if (store.deleteKey(Hive::LocalMachine, product) != REG_OK) {
    report("DeleteKey Failed to remove key " + product + " from the Windows registry.");
    report("DeleteKey Failed to remove " + product);
  }
}

std::vector<std::string> ListOldProgramFiles(const std::string& folder) {
  static const char* const kNames[] = {
      "Kids.ini",    "Apps.ini",    "Uninst.isu",  "JOYVALE.VXD", "JVCVT.EXE",   "Joyvale.cnt",
      "Joyvale.exe", "JOYVALE.HLP", "Joyvale.Ico", "JOYVALE.SCR", "DEMO.ICO",    "guardhook.dll",
      "WELCOME.WAV", "Joyvale.GID", "Joyvale.ini", "Product.dat", "Lead51n.dll", "Win10k.bmp",
      "Win10k.rtf",  "Win10k.ico",  "jvhl126.reg", "jvws.reg"};
  std::vector<std::string> paths;
  for (const char* name : kNames) paths.push_back(folder + "/" + name);
  return paths;
}

bool RemoveOldFiles(const std::string& folder, const Reporter& report) {
  for (const char* name : {"AD1", "HTML", "Htmlhelp"}) {
    const std::string path = folder + "/" + FindEntryIgnoringCase(folder, name);
    struct stat info;
    // lstat looks at the entry itself: a symbolic link to a folder is no folder here, so the tree
    // behind it stays.
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      RemoveDirectoryTree(path, report);
    }
  }
  for (const std::string& path : ListOldProgramFiles(folder)) {
    const size_t slash = path.rfind('/');
    const std::string file = folder + "/" + FindEntryIgnoringCase(folder, path.substr(slash + 1));
    struct stat info;
    if (::lstat(file.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(file.c_str());
  }
  // Files left over are no failure; the folder stays and the result is true.
  if (!IsDirectoryEmpty(folder)) return true;
  return ::rmdir(folder.c_str()) == 0;
}

}  // namespace jv::maint
