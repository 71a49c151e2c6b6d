// An earlier edition laid out as it was left on disk, for the conversion tests: its program
// folder with apps.ini and kids.ini (Windows-1252, CR LF, Windows paths), the programs they
// name, a binary shortcut, pictures and sounds; and the current edition's install path.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ConversionView.h"
#include "RegistryStore.h"
#include "ShellLinkBytes.h"
#include "TestRoot.h"

namespace jv::maint::test {

using jv::test::ReadFile;
using jv::test::TestRoot;
using jv::test::WriteFile;

// A Linux path in the earlier edition's Windows form.
inline std::string Win(const std::filesystem::path& path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

class RecordingView : public ConversionView {
 public:
  void SetWaitText(const std::string& text) override { wait = text; }
  void SetInfoText(const std::string& text) override { infos.push_back(text); }
  void SetProgressRange(int maximum) override { range = maximum; }
  void StepProgress() override { ++steps; }
  void Tell(const std::string&, const std::string& text) override { told.push_back(text); }
  bool Ask(const std::string&, const std::string& text) override {
    asked.push_back(text);
    return answer;
  }

  std::string wait;
  std::vector<std::string> infos, told, asked;
  int range = -1, steps = 0;
  bool answer = true;
};

class EarlierEdition {
 public:
  explicit EarlierEdition(TestRoot& root) : root_(root) {
    std::filesystem::create_directories(root.root() / "JVC");
    RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                           "Install Path", (root.root() / "JVC").string() + "/");
    std::filesystem::create_directories(Folder());
  }

  std::filesystem::path Folder() const { return root_.base() / "Hearthline"; }
  std::filesystem::path Programs() const { return root_.base() / "Programs"; }
  std::filesystem::path Children() const { return root_.root() / "Enfants"; }
  std::filesystem::path BaseList() const {
    return Children() / "Liste de base" / "Applications et sites Web";
  }

  // An earlier program file (its bytes do not matter).
  std::string Program(const std::string& name) {
    WriteFile(Programs() / name, "MZ");
    return Win(Programs() / name);
  }

  void Write(const std::string& file, const std::string& text) { WriteFile(Folder() / file, text); }

  // apps.ini with the programs "Paint" (App1), "Chess" (App2, by a binary shortcut) and
  // "Gone" (App3, whose program is missing); kids.ini with the given child sections.
  void WriteStandardApps() {
    const std::string paint = Program("paint.exe");
    const std::string chessLink = Win(Folder() / "CHESS.LNK");
    WriteFile(Folder() / "CHESS.LNK", jv::test::shell_link::AnsiLink(
                                          Program("chess.exe"), Win(Programs()), "/fast", "", 0));
    WriteFile(Programs() / "paint.bmp", "BM");
    Write(
        "apps.ini",
        "[Apps]\r\nTotalApps=3\r\n"
        "[App1]\r\nTitle=Paint\r\nName=" +
            paint + "\r\nWorkDir=" + Win(Programs()) +
            "\r\nArguments=/new \"my file\"\r\nVolumeName=DISK\r\nVolumeID=42\r\nCollectDocs=1\r\n"
            "IconID=-1\r\nIconPath=" +
            Win(Programs() / "paint.bmp") +
            "\r\nOrder=2\r\n"
            "[App2]\r\nTitle=Chess\r\nShortCutPath=" +
            chessLink +
            "\r\nName=C:\\none.exe\r\nOrder=1\r\n"
            "[App3]\r\nTitle=Gone\r\nName=" +
            Win(Programs() / "gone.exe") + "\r\n");
  }

 private:
  TestRoot& root_;
};

}  // namespace jv::maint::test
