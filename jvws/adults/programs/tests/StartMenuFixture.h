// Start menus for tests: the user's and the shared application folders of a test root
// (XDG_DATA_HOME and XDG_DATA_DIRS point into it) and a folder of programs put first on PATH.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestRoot.h"

namespace jv::test {

class StartMenuFolders {
 public:
  explicit StartMenuFolders(TestRoot& root) : base_(root.base()) {
    std::filesystem::create_directories(Bin());
    const char* path = std::getenv("PATH");
    root.set("PATH", Bin().string() + ":" + (path ? path : "/usr/bin:/bin"));
  }

  std::filesystem::path User() const { return base_ / "data" / "applications"; }
  std::filesystem::path Shared() const { return base_ / "shared" / "applications"; }
  std::filesystem::path Bin() const { return base_ / "bin"; }
  std::filesystem::path Icons() const { return base_ / "data" / "icons" / "hicolor"; }

  // An executable script in the programs folder; its full path.
  std::string AddProgram(const std::string& name) const {
    const std::filesystem::path file = Bin() / name;
    WriteFile(file, "#!/bin/sh\nexit 0\n");
    ::chmod(file.c_str(), 0755);
    return file.string();
  }

  // A Desktop Entry at `relative` under `folder` with the lines `keys` in its group.
  static void AddEntry(const std::filesystem::path& folder, const std::string& relative,
                       const std::string& keys) {
    WriteFile(folder / relative, "[Desktop Entry]\n" + keys);
  }
  // The keys of a plain application named `name` that runs `exec`.
  static std::string App(const std::string& name, const std::string& exec) {
    return "Type=Application\nName=" + name + "\nExec=" + exec + "\n";
  }

 private:
  std::filesystem::path base_;
};

}  // namespace jv::test
