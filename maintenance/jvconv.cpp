// jvconv: the upgrade converter, run at the end of set-up.
#include <QApplication>

#include "ConverterWindow.h"
#include "QtTranslations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  jv::LoadQtTranslations();
  QApplication::setApplicationName(QString(26, QLatin1Char(' ')));
  const std::string ownFolder = QCoreApplication::applicationDirPath().toStdString();
  jv::maint::ConverterWindow window(ownFolder, argc > 1 ? argv[1] : "");
  if (!window.Start()) return 0;
  window.show();
  return app.exec();
}
