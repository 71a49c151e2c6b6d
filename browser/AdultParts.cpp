/*
 * Builds the menus and address bar of an adult frame and ties them to its web view. A chosen
 * address goes as a URL to the caller's function; when a load ends, its URL returns to the bar and
 * the page takes the focus. The edit commands go by where the focus is. Downloads are handled
 * apart from this, one request at a time. The view must already hold its page, because the
 * handlers are bound to that very object.
 */
#include "AdultParts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include "AddressBar.h"
#include "AddressHistory.h"
#include "EditCommands.h"

namespace jv {
namespace {

const QString kSaveTitle = QStringLiteral("Enregistrer sous");
const QString kHtmlFilter = QStringLiteral("Page Web, HTML seulement (*.htm *.html)");
const QString kArchiveFilter = QStringLiteral("Archive Web (*.mht)");

// Where the save dialog starts: the documents folder and a name made of the page's title.
QString SuggestedFile(const QString& title, const QString& suffix) {
  QString name = title.trimmed();
  // A slash left in the name would be read as a folder by filePath. The title "Jeux: 1/2" with the
  // suffix ".htm" becomes "Jeux_ 1_2.htm"; a blank title gives "page.htm".
  name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
  if (name.isEmpty()) name = QStringLiteral("page");
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(name + suffix);
}

void SavePageAs(QMainWindow& frame, QWebEnginePage& page) {
  // Goes in as the preselected filter and comes back as the chosen one. The format follows it, not
  // the suffix: "a.htm" saved under the archive filter is written as MHTML.
  QString filter = kHtmlFilter;
  const QString file =
      QFileDialog::getSaveFileName(&frame, kSaveTitle, SuggestedFile(page.title(), ".htm"),
                                   kHtmlFilter + QStringLiteral(";;") + kArchiveFilter, &filter);
  if (file.isEmpty()) return;
  page.save(file, filter == kArchiveFilter ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                                           : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

// The handlers hold references to the page. They stay good because adult mode has no web clock,
// and only the end of web time gives a frame another page.
void AddMenus(QMainWindow& frame, QWebEnginePage& page, AddressBar& bar) {
  QMenu* file = frame.menuBar()->addMenu(QStringLiteral("&Fichier"));
  QObject::connect(file->addAction(QStringLiteral("Enregistrer &sous…")), &QAction::triggered,
                   &frame, [&frame, &page] { SavePageAs(frame, page); });
  file->addSeparator();
  QObject::connect(file->addAction(QStringLiteral("À &propos du Navigateur de Joyvale…")),
                   &QAction::triggered, &frame, [&frame] {
                     QMessageBox::about(&frame, QStringLiteral("À propos du Navigateur de Joyvale"),
                                        QStringLiteral("Navigateur de Joyvale Version 1.0"));
                   });

  QMenu* edit = frame.menuBar()->addMenu(QStringLiteral("É&dition"));
  QAction* cut = edit->addAction(QStringLiteral("Cou&per"));
  QAction* copy = edit->addAction(QStringLiteral("&Copier"));
  QAction* paste = edit->addAction(QStringLiteral("C&oller"));
  // Selection, focus and clipboard change between openings, so the three states are worked out
  // anew each time the menu is about to show.
  QObject::connect(edit, &QMenu::aboutToShow, &frame, [&bar, cut, copy, paste] {
    const EditCommandsEnabled enabled = EnabledEditCommands({
        .boxHasFocus = bar.HasFocus(),
        .boxHasSelection = bar.Edit()->hasSelectedText(),
        .clipboardHasText = !QApplication::clipboard()->text().isEmpty(),
    });
    cut->setEnabled(enabled.cut);
    copy->setEnabled(enabled.copy);
    paste->setEnabled(enabled.paste);
  });
  QObject::connect(cut, &QAction::triggered, &bar, [&bar] {
    if (bar.HasFocus()) bar.Edit()->cut();
  });
  // Unlike cut and paste, which do nothing without the box's focus, copy then turns to the page's
  // selection.
  QObject::connect(copy, &QAction::triggered, &bar, [&bar, &page] {
    if (bar.HasFocus())
      bar.Edit()->copy();
    else
      page.triggerAction(QWebEnginePage::Copy);
  });
  QObject::connect(paste, &QAction::triggered, &bar, [&bar] {
    if (bar.HasFocus()) bar.Edit()->paste();
  });
}

}  // namespace

AddressBar* AttachAdultParts(QMainWindow& frame, QWebEngineView& view,
                             std::function<void(const QUrl&)> navigate) {
  QWebEnginePage& page = *view.page();
  auto* bar = new AddressBar(AddressHistory::DefaultFile(), &frame);
  AddMenus(frame, page, *bar);
  // The connection owns the function from here on. fromUserInput completes text typed without a
  // scheme.
  QObject::connect(bar, &AddressBar::addressChosen, &frame,
                   [navigate = std::move(navigate)](const QString& address) {
                     navigate(QUrl::fromUserInput(address));
                   });
  QObject::connect(bar, &AddressBar::pageFocusWanted, &view, [&view] { view.setFocus(); });
  QObject::connect(&page, &QWebEnginePage::loadingChanged, bar,
                   [bar, &view](const QWebEngineLoadingInfo& info) {
                     // Success and failure both end a navigation, so the box also shows an address
                     // that failed. A load that has merely started changes nothing here.
                     if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus &&
                         info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
                       return;
                     bar->NavigationComplete(info.url().toString());
                     view.setFocus();
                   });
  bar->WatchPage(&view);
  return bar;
}

void AskWhereToSave(QWebEngineDownloadRequest* download) {
  if (download->isSavePageDownload()) return;  // Save As chose its file already
  const QString file = QFileDialog::getSaveFileName(
      nullptr, kSaveTitle,
      QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
  if (file.isEmpty()) {
    download->cancel();
    return;
  }
  // The chosen path is split into folder and name, "/tmp/a.zip" into "/tmp" and "a.zip". Both must
  // be set before accept, which starts the transfer.
  const QFileInfo target(file);
  download->setDownloadDirectory(target.absolutePath());
  download->setDownloadFileName(target.fileName());
  download->accept();
}

}  // namespace jv
