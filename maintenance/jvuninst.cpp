// jvuninst: the uninstaller front end ("JVUn.exe"), started from the product's uninstall entry.
// Without shortcuts to keep it asks one question and hands over at once; else its window offers
// to copy them into a menu group first.
#include <QApplication>
#include <cstdlib>

#include "MaintenanceDialogs.h"
#include "QtTranslations.h"
#include "SettingsFolders.h"
#include "UninstallSteps.h"
#include "UninstallerWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  jv::LoadQtTranslations();
  QApplication::setApplicationName("Joyvale Uninstaller");
  const auto productRoot = jv::maint::FindProductRoot();
  if (!productRoot) {
    jv::maint::ShowMessage(nullptr, "",
                           "The Joyvale Application cannot be found in the registry, please run "
                           "Setup from the Joyvale CD, and the run this program again.");
    return 0;
  }
  const std::vector<std::string> shortcuts = jv::maint::ScanShortcutFolder(jv::GetBaseListFolder());
  if (shortcuts.empty()) {
    // The automatic path: no window, one question.
    if (jv::maint::AskYesNo(nullptr, "Joyvale Surfkeep",
                            "Are you sure you want to remove the application \"Joyvale Surfkeep\" "
                            "from your system ?")) {
      jv::maint::UninstallProduct(
          *productRoot, [](const std::string& text) { jv::maint::ShowMessage(nullptr, "", text); });
    }
    return 0;
  }
  // Every way out but Cancel ends the program at once.
  jv::maint::UninstallerWindow window(*productRoot, shortcuts, [] { std::exit(0); });
  window.show();
  return app.exec();
}
