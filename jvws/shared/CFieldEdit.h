// An edit field of the children's forms, single- or multi-line. In a chain of fields Enter
// and Tab move on: the parent gets a NextFieldEvent. Without a chain Enter is the field's own
// (a new line when multi-line) and Tab types a tab only in a field that takes tabs. Page Up and
// Page Down do nothing.
#pragma once

#include <QPlainTextEdit>

#include "JvwsSharedExport.h"
#include "MessageEvent.h"

class JVWSSHARED_EXPORT NextFieldEvent : public jv::MessageEvent {
 public:
  static QEvent::Type Type() { return registeredType(QStringLiteral("JoyvaleNextField")); }
  // wParam the key (Enter or Tab) that moves on.
  explicit NextFieldEvent(int key) : MessageEvent(Type(), quintptr(key)) {}
};

class JVWSSHARED_EXPORT CFieldEdit : public QPlainTextEdit {
 public:
  CFieldEdit(bool multiLine, QWidget* parent = nullptr);

  void SetFieldChain(bool chained) { m_chained = chained; }
  void SetTakesTabs(bool takesTabs) { m_takesTabs = takesTabs; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_multiLine;
  bool m_chained = false;
  bool m_takesTabs = false;
};
