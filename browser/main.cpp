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
#include "QuitOnSignals.h"
#include "Resources.h"
#include "StartEnvironment.h"

int main(int argc, char** argv) {
  // The proxy host the browser starts gets the environment the browser was started with.
  const jv::StartEnvironment startEnvironment;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  jv::BrowserSwitches switches = jv::parseSwitches(arguments);

  // Chromium reads its flags once, before the first profile: the browser's own and no others,
  // so every request goes to the proxy.
  std::string flags = jv::chromiumFlags(jv::proxyPort(jv::dataRoot()));
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (::geteuid() == 0)
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  else
    ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");

  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The switches are all the browser takes from its command line: the page view reads engine
  // arguments from the application's (after --webEngineArgs), so it is given none.
  int programOnly = 1;
  jv::Application app(programOnly, argv);
  jv::LoadQtTranslations({QStringLiteral("qtwebengine")});
  jv::Resources::setChain({QStringLiteral("jbrowser")});
  app.setApplicationName(QStringLiteral("Navigateur de Joyvale"));
  app.setQuitOnLastWindowClosed(true);
  jv::ChildInputFilter filter;
  if (!switches.adult) app.installEventFilter(&filter);

  jv::BrowserApp browser(switches);
  // Ended by the session or killed politely, it closes its windows as a child's click does:
  // the desk hears of the time used and the last browser stops the proxy host.
  const jv::QuitOnSignals closeOnSignals([&browser] { browser.closeAll(); });
  browser.start();
  return app.exec();
}
