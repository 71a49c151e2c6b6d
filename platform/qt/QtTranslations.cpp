#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace jv {
namespace {

// Qt 6 names the kinds of file in a file dialog's type column ("Folder", "Drive"...) under a
// context of their own that Qt's French catalogue of this version does not hold yet; they are
// read under the file dialog's context, where it holds them.
class FileKindNames : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int n) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    const QString french = QCoreApplication::translate("QFileDialog", source, nullptr, n);
    return french == QLatin1String(source) ? QString() : french;
  }
};

bool Install(const QString& catalogue, const QString& folder) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(catalogue + QStringLiteral("_fr"), folder)) {
    return QCoreApplication::installTranslator(translator);
  }
  delete translator;
  return false;
}

}  // namespace

bool LoadQtTranslations(const QStringList& modules) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& module : modules) Install(module, folder);
  if (!Install(QStringLiteral("qtbase"), folder)) return false;
  QCoreApplication::installTranslator(new FileKindNames(QCoreApplication::instance()));
  return true;
}

}  // namespace jv
