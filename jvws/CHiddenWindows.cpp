#include "CHiddenWindows.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "AsciiCase.h"
#include "GeneralSettings.h"

namespace jv {
namespace {

// The window classes of the file managers that play the part of the Explorer on a Linux
// desktop.
constexpr std::string_view kExplorerClasses[] = {
    "Nautilus", "org.gnome.Nautilus", "Thunar", "Pcmanfm", "pcmanfm-qt", "Nemo", "Caja", "dolphin",
};

bool IsExplorerWindow(const ClientWindow& window) {
  return std::any_of(
      std::begin(kExplorerClasses), std::end(kExplorerClasses),
      [&](std::string_view name) { return equalsIgnoringAsciiCase(window.windowClass, name); });
}

}  // namespace

void CHiddenWindows::HideAll() {
  if (IsSecurityOn() != 1) return;
  Hide(Kind::OtherProcess);
  Hide(Kind::Explorer);
  Hide(Kind::Taskbar);
}

void CHiddenWindows::HideExplorerWindows() {
  if (IsSecurityOn() == 1) Hide(Kind::Explorer);
}

void CHiddenWindows::HideTaskbar() {
  if (IsSecurityOn() == 1) Hide(Kind::Taskbar);
}

void CHiddenWindows::ShowAll() {
  windows_.showHidden();
}

bool CHiddenWindows::IsTaskbarVisible() {
  const std::vector<ClientWindow> windows = windows_.clientWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [](const ClientWindow& window) { return window.taskbar && window.visible; });
}

// The window control lists other processes' windows only. A window hidden before that has
// stayed hidden needs nothing; one that came back is hidden again.
void CHiddenWindows::Hide(Kind kind) {
  const std::vector<WindowId> hidden = windows_.hiddenWindows();
  for (const ClientWindow& window : windows_.clientWindows()) {
    const bool qualifies = kind == Kind::OtherProcess ? window.visible
                           : kind == Kind::Explorer   ? IsExplorerWindow(window)
                                                      : window.taskbar;
    const bool stillHidden =
        !window.visible && std::find(hidden.begin(), hidden.end(), window.id) != hidden.end();
    if (qualifies && !stillHidden) windows_.hide(window.id);
  }
}

}  // namespace jv
