// The search of the Start menus for programs to offer the adults: the application folders
// (XdgFolders::applicationFolders, the user's first) are scanned with their sub-folders for
// Desktop Entries. An entry is offered when it is a visible application ("NoDisplay" and
// "Hidden" not set) whose "TryExec" and "Exec" programs exist; an entry of the user's folder
// hides a shared one of the same file id, even when it is itself not offered. A program is
// offered once per title and not when the base list holds a program of that title already.
//
// Plain file-system work, free of windows, so that it runs on a worker thread: the caller's
// cancel flag is read after each entry of a top folder and during the pass that drops the
// programs the desk would refuse.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace jv::programs {

struct FoundProgram {
  std::string path;   // the Desktop Entry file
  std::string title;  // its French name, else its name, without the copy prefixes
};

class StartMenuSearch {
 public:
  // `baseListFolder`: where the desk items' shortcut files lie.
  StartMenuSearch(std::vector<std::filesystem::path> folders, std::string baseListFolder);

  // Scans every folder; false when `cancel` was set (the scan then ended after the top-folder
  // entry during which it was seen).
  bool Scan(const std::atomic<bool>& cancel);
  // Drops the programs that ClassifyFileForDesk flags; `done` counts the programs looked at.
  // Stops when `cancel` is set.
  void DropUnsuitable(const std::atomic<bool>& cancel, std::atomic<int>& done);

  const std::vector<FoundProgram>& Found() const { return found_; }

  // The program an application entry offers; none for an entry that is not offered.
  static std::optional<FoundProgram> ReadEntry(const std::filesystem::path& file);
  // Whether the base list holds a program of `title`: "Raccourci vers <title>.Encre" or
  // "<title>.Encre", the title made fit to name a file.
  static bool IsInBaseList(const std::string& baseListFolder, const std::string& title);

 private:
  // One entry of a scanned folder, `depth` folders below the top one; `id` is its path under
  // the top folder ("a/b.desktop" gives the file id "a-b.desktop").
  void ScanEntry(const std::filesystem::directory_entry& entry, const std::string& id, int depth);
  void Offer(const std::filesystem::path& file, const std::string& id);

  std::vector<std::filesystem::path> folders_;
  std::string baseListFolder_;
  std::vector<FoundProgram> found_;
  std::set<std::string> ids_;     // file ids seen, offered or not
  std::set<std::string> titles_;  // titles offered
};

}  // namespace jv::programs
