// JVCONVERT: the first-version converter, run by set-up with the new installation's folder as
// its command line.
#include <QApplication>
#include <string>

#include "FirstVersionFlow.h"
#include "QtConverterDialogs.h"
#include "QtTranslations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  jv::LoadQtTranslations();
  QApplication::setApplicationName(QStringLiteral("Joyvale"));
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  jv::maint::QtConverterDialogs dialogs;
  jv::maint::RunFirstVersionConverter(commandLine, dialogs);
  return 0;
}
