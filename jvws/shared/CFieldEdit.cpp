/*
 * Filters Enter, Tab and the page keys before the text editor sees them, handing the first two to
 * the parent when the field is chained.
 */
#include "CFieldEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>

CFieldEdit::CFieldEdit(bool multiLine, QWidget* parent)
    : QPlainTextEdit(parent), m_multiLine(multiLine) {
  // Otherwise the editor would use Tab to move the focus and keyPressEvent would not see it.
  setTabChangesFocus(false);
  if (!multiLine) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
}

void CFieldEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  if ((enter || tab) && m_chained) {
    // A chained field swallows the key even without a parent.
    if (parentWidget()) {
      NextFieldEvent next(key);
      QCoreApplication::sendEvent(parentWidget(), &next);
    }
    return;
  }
  if ((tab && !m_takesTabs) || (enter && !m_multiLine)) return;
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) return;
  QPlainTextEdit::keyPressEvent(event);
}
