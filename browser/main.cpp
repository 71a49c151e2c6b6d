// jbrowser: the children's web browser. It reaches the web only through the local filtering
// proxy, and only while the child has web time left.
#include <unistd.h>

#include <QMessageBox>
#include <cstdlib>

#include "Application.h"
#include "BrowserApp.h"
#include "ChildInputFilter.h"
#include "DataRoot.h"
#include "ProxySettings.h"
#include "QtTranslations.h"
#include "Resources.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  jv::BrowserSwitches switches = jv::parseSwitches(arguments);

  // Chromium reads its flags once, before the first profile: every request goes to the proxy.
  const char* inherited = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string flags = jv::chromiumFlags(inherited ? inherited : "", jv::proxyPort(jv::dataRoot()));
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (::geteuid() == 0)
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  else
    ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");

  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  jv::Application app(argc, argv);
  jv::LoadQtTranslations({QStringLiteral("qtwebengine")});
  jv::Resources::setChain({QStringLiteral("jbrowser")});
  app.setApplicationName(QStringLiteral("Navigateur de Joyvale"));
  app.setQuitOnLastWindowClosed(true);
  jv::ChildInputFilter filter;
  if (!switches.adult) app.installEventFilter(&filter);

  jv::BrowserApp browser(switches);
  browser.start();
  return app.exec();
}
