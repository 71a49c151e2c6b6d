// The yardstick of the browser's start: a bare page view that loads one address through the
// same proxy, with the same flags, and nothing else. Its window title becomes the page's.
#include <unistd.h>

#include <QApplication>
#include <QWebEngineView>
#include <cstdlib>
#include <string>

#include "ProxySettings.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string flags = jv::chromiumFlags(std::atoi(argv[2]));
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);  // as jbrowser does
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWebEngineView view;
  QObject::connect(&view, &QWebEngineView::titleChanged, &view, &QWidget::setWindowTitle);
  view.resize(720, 614);
  view.show();
  view.load(QUrl(QString::fromLocal8Bit(argv[1])));
  return app.exec();
}
