// Joyvale: the children's desk.
#include <unistd.h>

#include <QMessageBox>
#include <QString>
#include <cstring>

#include "Application.h"
#include "CJoyvaleApp.h"
#include "CMainWind.h"
#include "DeskStrings.h"
#include "HelpWindow.h"
#include "MessageReport.h"
#include "ProgramHelp.h"
#include "QtTranslations.h"
#include "QuitOnSignals.h"
#include "ResourceModule.h"
#include "Resources.h"
#include "SetAdultPassword.h"
#include "StartEnvironment.h"
#include "StringTable.h"
#include "SystemDeskPlatform.h"
#include "SystemDeskServices.h"

int main(int argc, char** argv) {
  // The switches below are the desk's own: the programs, the browser and the helpers it starts
  // get the environment it was started with.
  const jv::StartEnvironment startEnvironment;
  // A parent who forgot the adults' password sets a new one from a terminal; no window opens.
  if (argc == 2 && std::strcmp(argv[1], jv::kSetAdultPasswordSwitch) == 0) {
    return jv::RunSetAdultPassword(STDIN_FILENO, stderr);
  }
  // The desk draws its design at its own whole-number scale, on the screen's real pixels.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // Everything is drawn in software, the start-up animation too: without OpenGL, a computer
  // without a graphics driver loads no software renderer (tens of MiB) for it.
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  jv::Application app(argc, argv);
  jv::LoadQtTranslations({QStringLiteral("qtmultimedia")});
  jv::StringTable::setChain({"Joyvale", "JVGRPHCS"});
  jv::Resources::setChain({QStringLiteral("Joyvale")});
  jv::SetCurrentResourceModule(QStringLiteral("Joyvale"));
  app.setApplicationName(QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)));
  jv::SetMessageReporter([](const std::string& text) {
    QMessageBox::information(nullptr, QCoreApplication::applicationName(),
                             QString::fromStdString(text));
  });

  jv::QuitOnSignals quitOnSignals;
  jv::SystemDeskPlatform platform;
  jv::CJoyvaleApp desk(platform);
  SystemDeskServices services(desk, desk.GetDeskFont(), desk.DisplayScale());
  // The dialogs' help buttons open the help window at their topic.
  jv::SetProgramHelpHandlers({
      .show = [&services](int context) { services.ShowHelp(HelpTopicForContext(context), false); },
      .quit = [] { HelpWindow::CloseShared(); },
  });
  platform.SetMainWindowMaker(
      [&desk, &services] { return std::make_unique<CMainWind>(desk, services); });
  platform.SetDdeHost({
      .selectedKid = [&desk] { return desk.GetSelectedKid(); },
      .adultSectionOpen = [&desk] { return desk.IsAdultSectionOpen(); },
      .addSites =
          [&desk](const std::vector<std::string>& addresses) { desk.HandOffSites(addresses); },
  });
  return desk.Run([&app] { return app.exec(); });
}
