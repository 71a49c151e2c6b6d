/*
 * Swaps forbidden characters for blanks in both name fields, and leaves the fields alone when
 * nothing was replaced.
 */
#include "KidNameEdits.h"

#include <QLineEdit>
#include <string>

#include "KidNames.h"

namespace jv::adults {

void CleanTypedNames(QLineEdit* first, QLineEdit* last, QLineEdit* edited) {
  std::string firstText = first->text().toStdString();
  std::string lastText = last->text().toStdString();
  if (!CleanNameCharacters(firstText, lastText)) return;
  // setText puts the caret at the end, so its place is read first.
  const int caret = edited->cursorPosition();
  first->setText(QString::fromStdString(firstText));
  last->setText(QString::fromStdString(lastText));
  edited->setCursorPosition(caret);
}

}  // namespace jv::adults
