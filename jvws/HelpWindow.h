// The help window: a browser over the French pages of the install's help folder, opened at the
// contents, at a topic or at its search. One window serves the whole program; later requests
// raise it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QTextBrowser;

class HelpWindow final : public QWidget {
 public:
  // The shared window over `folder`, made on first use (or when the folder changes), shown
  // and raised at `anchor` (empty: the contents) with its search field when `search` is true.
  static HelpWindow* ShowShared(const QString& folder, const QString& anchor, bool search);
  // Closes the shared window when it is open.
  static void CloseShared();

  explicit HelpWindow(const QString& folder);

  // A topic is a page of the folder ("<topic>.htm", or "<page>#<place>"), else a named place
  // of the contents; an unknown topic shows the contents.
  void Open(const QString& anchor, bool search);
  // The pages holding `words` (ignoring case), shown as a list of links; empty when none.
  QStringList Search(const QString& words);

  QTextBrowser* Browser() const { return browser_; }
  QLineEdit* SearchField() const { return searchField_; }
  const QString& Folder() const { return folder_; }

 private:
  QString PagePath(const QString& page) const;
  void ShowMissingFolder();

  QString folder_;
  QTextBrowser* browser_;
  QWidget* searchRow_;
  QLineEdit* searchField_;
};

// The topic of a dialog's help context: the page (and place on it) that tells of the dialog,
// else the contents.
QString HelpTopicForContext(int context);
