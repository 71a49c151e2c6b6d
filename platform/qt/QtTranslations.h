// Qt's own texts in French: the standard buttons, dialogs (files, printing, messages),
// context menus and wizard buttons that Qt draws itself. Every GUI program calls this after
// making its application object and before its first window; the family's desktop may run
// in any language, the product speaks French.
#pragma once

#include <QStringList>

namespace jv {

// Makes French the default locale (dates, numbers and the names Qt's widgets show) and
// installs the French catalogues of "qtbase" and of each Qt module named, e.g.
// {"qtmultimedia"}, from Qt's translations folder. A catalogue the system lacks is skipped;
// false when "qtbase" itself could not be loaded.
bool LoadQtTranslations(const QStringList& modules = {});

}  // namespace jv
