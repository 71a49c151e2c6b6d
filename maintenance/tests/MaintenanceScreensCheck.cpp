// The machine check of the maintenance programs' windows, offscreen: the uninstaller front
// end's window, the upgrade converter's window and the first-version converter's choices,
// whose own texts are the system's English and Dutch ones (Qt's own are French there too), and
// a question box of each kind. (The first-version conversion's own small dialog starts the
// conversion as soon as it is drawn; the converter's tests show it.) Each window is checked and its
// picture saved under build/screenshots/screens/ (ScreenTour).
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "ConverterWindow.h"
#include "FoundCopyDialog.h"
#include "MaintenanceDialogs.h"
#include "QtTranslations.h"
#include "ScreenTour.h"
#include "StartupOptions.h"
#include "StartupOptionsDialog.h"
#include "TestRoot.h"
#include "UninstallerWindow.h"

namespace jv::test {
namespace {

constexpr bool kEnglishByDesign = true;

class MaintenanceScreensCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadQtTranslations()); }

  TestRoot root_;
  ScreenTour tour_{QStringLiteral("maintenance")};
};

TEST_F(MaintenanceScreensCheck, EveryMaintenanceWindow) {
  const std::string product = root_.root().string() + "/";
  std::vector<std::string> shortcuts;
  for (const char* name : {"Atlas du monde.Encre", "Raccourci vers Dessin.Encre", "Paint.lnk"}) {
    shortcuts.push_back(product + "Enfants/Liste de base/Applications et sites Web/" + name);
  }
  maint::UninstallerWindow uninstaller(product, shortcuts, [] {});
  tour_.Visit(QStringLiteral("désinstallation"), uninstaller, kEnglishByDesign);
  tour_.VisitModal(
      QStringLiteral("désinstallation/question"),
      [] { maint::AskYesNo(nullptr, "Joyvale Surfkeep", "Are you sure you want to remove it ?"); },
      kEnglishByDesign);

  std::filesystem::create_directories(root_.root() / "JVC");
  // The converter runs its flow as soon as it shows: it is looked at unshown.
  maint::ConverterWindow converter((root_.root() / "JVC").string(), "");
  converter.SetWaitText("Please wait...");
  converter.SetInfoText("Converting Applications...");
  tour_.VisitUnshown(QStringLiteral("conversion"), converter, kEnglishByDesign);
  tour_.VisitModal(
      QStringLiteral("conversion/message"),
      [] { maint::ShowMessage(nullptr, "", "Joyvale ne fonctionnera correctement qu'après."); },
      kEnglishByDesign);

  maint::StartupOptions options(product);
  maint::StartupOptionsDialog startup(options);
  tour_.Visit(QStringLiteral("première-version/démarrage"), startup, kEnglishByDesign);
  maint::FoundCopyDialog found;
  tour_.Visit(QStringLiteral("première-version/copie-trouvée"), found, kEnglishByDesign);
}

}  // namespace
}  // namespace jv::test
