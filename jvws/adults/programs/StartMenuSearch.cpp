#include "StartMenuSearch.h"

#include <algorithm>
#include <fstream>

#include "CApp.h"
#include "CJVShortcut.h"
#include "DeskStrings.h"
#include "DesktopEntry.h"
#include "FileNames.h"
#include "ProcessLauncher.h"
#include "ShortcutNames.h"

namespace fs = std::filesystem;

namespace jv::programs {
namespace {

// Sub-folders deeper than this are not scanned.
constexpr int kMaxDepth = 16;

// Whether `program` names a program that can be started: an absolute path to an executable
// file, or a bare name that PATH finds.
bool ProgramExists(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') == std::string::npos) return !jv::findInPath(program).empty();
  return program.front() == '/' && jv::isExecutableFile(program);
}

// The folder's entries by name, so that the same folders always give the same programs.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

bool CanRead(const std::string& path) {
  return std::ifstream(path).good();
}

}  // namespace

StartMenuSearch::StartMenuSearch(std::vector<fs::path> folders, std::string baseListFolder)
    : folders_(std::move(folders)), baseListFolder_(std::move(baseListFolder)) {}

std::optional<FoundProgram> StartMenuSearch::ReadEntry(const fs::path& file) {
  const std::optional<DesktopEntry> entry = DesktopEntry::load(file);
  if (!entry || entry->type() != "Application" || entry->noDisplay() || entry->hidden()) {
    return std::nullopt;
  }
  if (const std::string tryExec = entry->tryExec(); !tryExec.empty() && !ProgramExists(tryExec)) {
    return std::nullopt;
  }
  const std::optional<std::vector<std::string>> command = entry->command();
  if (!command || !ProgramExists(command->front())) return std::nullopt;
  FoundProgram program{file.string(), entry->nameIn(kShownNameLocale)};
  StripShortcutPrefixes(program.title);
  if (program.title.empty()) return std::nullopt;
  return program;
}

bool StartMenuSearch::IsInBaseList(const std::string& baseListFolder, const std::string& title) {
  const std::string name = CJVShortcut::CleanName(title);
  const std::string extension = "." + DeskString(IDS_ITEM_EXTENSION);
  return CanRead(baseListFolder + "/" + DeskString(IDS_SHORTCUT_PREFIX) + name + extension) ||
         CanRead(baseListFolder + "/" + name + extension);
}

bool StartMenuSearch::Scan(const std::atomic<bool>& cancel) {
  for (const fs::path& folder : folders_) {
    for (const fs::directory_entry& entry : SortedEntries(folder)) {
      ScanEntry(entry, entry.path().filename().string(), 0);
      if (cancel) return false;
    }
  }
  return !cancel;
}

void StartMenuSearch::ScanEntry(const fs::directory_entry& entry, const std::string& id,
                                int depth) {
  std::error_code ec;
  // Linked folders are not followed: a link back up would never end.
  if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
    if (depth >= kMaxDepth) return;
    for (const fs::directory_entry& inner : SortedEntries(entry.path())) {
      ScanEntry(inner, id + "-" + inner.path().filename().string(), depth + 1);
    }
    return;
  }
  if (EndsWithIgnoringCase(id, ".desktop") && entry.is_regular_file(ec)) Offer(entry.path(), id);
}

void StartMenuSearch::Offer(const fs::path& file, const std::string& id) {
  // The first folder that has an id owns it, whatever its entry says.
  if (!ids_.insert(id).second) return;
  std::optional<FoundProgram> program = ReadEntry(file);
  if (!program || titles_.count(program->title) > 0 ||
      IsInBaseList(baseListFolder_, program->title)) {
    return;
  }
  titles_.insert(program->title);
  found_.push_back(std::move(*program));
}

void StartMenuSearch::DropUnsuitable(const std::atomic<bool>& cancel, std::atomic<int>& done) {
  std::vector<FoundProgram> kept;
  kept.reserve(found_.size());
  size_t n = 0;
  for (; n < found_.size() && !cancel; ++n) {
    if (ClassifyFileForDesk(found_[n].path) == 0) kept.push_back(std::move(found_[n]));
    ++done;
  }
  // Cancelled: what was not looked at stays.
  for (; n < found_.size(); ++n) kept.push_back(std::move(found_[n]));
  found_ = std::move(kept);
}

}  // namespace jv::programs
