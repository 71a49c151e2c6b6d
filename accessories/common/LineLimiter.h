// Keeps a multi-line text box to the lines it shows: an edit (typing, pasting, dropping) that
// would lay the text out on more lines than the box holds is taken back whole.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

class LineLimiter : public QObject {
 public:
  // Watches `box` for as long as it lives.
  explicit LineLimiter(QPlainTextEdit* box);

  // The lines the box shows whole, at least 1.
  int VisibleLines() const;
  // The lines its text is laid out on.
  int LaidOutLines() const;

 private:
  void OnChanged();

  QPlainTextEdit* m_box;
  QString m_accepted;
  int m_acceptedCursor = 0;
  bool m_restoring = false;
};
