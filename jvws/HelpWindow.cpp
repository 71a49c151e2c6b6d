/*
 * Shows the program's help pages, local .htm files in one folder, in a single shared window. A
 * help context is mapped to an anchor of the form page#place, which Open resolves to a file and a
 * position, falling back to the contents page. Search scans every page in the folder and shows a
 * list of links in the same browser. Both replace the view with a notice when the contents page is
 * absent.
 */
#include "HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "ProgramHelp.h"

namespace {

constexpr const char* kContentsPage = "index.htm";

// The one shared window. QPointer resets itself to null when the window is destroyed, so the tests
// below stay valid after the user closes it.
QPointer<HelpWindow>& shared() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

// The part before "#" names a file without its extension, the rest a place in it; "images" opens a
// page at its top.
QString HelpTopicForContext(int context) {
  switch (context) {
    case jv::kDeskOrderHelpContext:
      return QStringLiteral("adultes#ordre-du-bureau");
    case jv::kPictureHelpContext:
      return QStringLiteral("images");
    case jv::kAdultPasswordHelpContext:
      return QStringLiteral("adultes#mot-de-passe");
    case jv::kChildrenPageHelpContext:
      return QStringLiteral("enfants#liste");
    case jv::kChildGeneralHelpContext:
      return QStringLiteral("enfants#general");
    case jv::kChildAccessoriesHelpContext:
      return QStringLiteral("enfants#accessoires");
    case jv::kChildProgramsHelpContext:
      return QStringLiteral("enfants#applications");
    case jv::kChildSitesHelpContext:
      return QStringLiteral("enfants#sites");
    case jv::kChildWebHelpContext:
      return QStringLiteral("enfants#internet");
    case jv::kSitesPageHelpContext:
      return QStringLiteral("adultes#sites-web");
    case jv::kSiteSettingsHelpContext:
      return QStringLiteral("adultes#parametres-du-site");
    case jv::kSiteChooserHelpContext:
      return QStringLiteral("adultes#selecteur-de-sites");
    case jv::kWizardIntroHelpContext:
      return QStringLiteral("options#bienvenue");
    case jv::kWizardPasswordHelpContext:
      return QStringLiteral("options#assistant-mot-de-passe");
    case jv::kWizardStartupExitHelpContext:
      return QStringLiteral("options#assistant-securite");
    case jv::kWizardAddKidHelpContext:
      return QStringLiteral("options#assistant-enfants");
    case jv::kWizardProgramsHelpContext:
      return QStringLiteral("options#assistant-applications");
    case jv::kWizardWebHelpContext:
      return QStringLiteral("options#assistant-internet");
    case jv::kWizardSitesHelpContext:
      return QStringLiteral("options#assistant-sites");
    case jv::kPrefsPasswordHelpContext:
      return QStringLiteral("options#options-mot-de-passe");
    case jv::kPrefsStartupHelpContext:
      return QStringLiteral("options#options-demarrage");
    case jv::kPrefsExitHelpContext:
      return QStringLiteral("options#options-sortie");
    case jv::kPrefsWebHelpContext:
      return QStringLiteral("options#options-internet");
    case jv::kPrefsAolHelpContext:
      return QStringLiteral("options#options-aol");
    case jv::kPrefsSoundHelpContext:
      return QStringLiteral("options#options-audio");
    case jv::kProgramsPageHelpContext:
      return QStringLiteral("applications#liste");
    case jv::kAddProgramHelpContext:
      return QStringLiteral("applications#ajouter");
    case jv::kProgramSearchHelpContext:
      return QStringLiteral("applications#recherche");
    case jv::kProgramSettingsHelpContext:
      return QStringLiteral("applications#parametres");
    default:
      // An unknown context gives an empty anchor, which Open shows as the contents page.
      return QString();
  }
}

HelpWindow* HelpWindow::ShowShared(const QString& folder, const QString& anchor, bool search) {
  QPointer<HelpWindow>& window = shared();
  // A window keeps its folder for life, so another folder needs a new window. Deleting it clears
  // the QPointer, which makes the next test create one.
  if (window && window->Folder() != folder) delete window;
  if (!window) {
    window = new HelpWindow(folder);
    // The window has no parent, so closing it is what frees it. Callers must not delete the
    // returned pointer or keep it past the close.
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Runs for a reused window too, so an open help window jumps to the new topic and comes to the
  // front.
  window->Open(anchor, search);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void HelpWindow::CloseShared() {
  if (shared()) shared()->close();
}

// Every widget gets a parent, and the layouts end up under this window, so Qt frees them with it.
HelpWindow::HelpWindow(const QString& folder)
    : QWidget(nullptr, Qt::Window), folder_(folder), browser_(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("Aide de Joyvale"));
  resize(640, 520);

  auto* contents = new QPushButton(QStringLiteral("&Sommaire"), this);
  auto* back = new QPushButton(QStringLiteral("&Précédente"), this);
  // Disabled until the browser reports a page to go back to through backwardAvailable.
  back->setEnabled(false);
  searchRow_ = new QWidget(this);
  searchField_ = new QLineEdit(searchRow_);
  searchField_->setPlaceholderText(QStringLiteral("Mot à chercher"));
  auto* find = new QPushButton(QStringLiteral("&Rechercher"), searchRow_);
  auto* searchLayout = new QHBoxLayout(searchRow_);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  searchLayout->addWidget(searchField_, 1);
  searchLayout->addWidget(find);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(searchRow_, 1);
  buttons->addStretch();  // keeps the buttons narrow while the search field is hidden
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  // Links are not passed on to the system's web browser.
  browser_->setOpenExternalLinks(false);
  // Passing false also hides the search row, so this button leaves search mode.
  connect(contents, &QPushButton::clicked, this, [this] { Open(QString(), false); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(find, &QPushButton::clicked, this, [this] { Search(searchField_->text()); });
  // The Return key and the button run the same search.
  connect(searchField_, &QLineEdit::returnPressed, this, [this] { Search(searchField_->text()); });
}

QString HelpWindow::PagePath(const QString& page) const {
  return QDir(folder_).filePath(page);
}

// Chooses a page in three steps: the named page when its file exists, otherwise the contents page
// with the whole anchor as its place, and the plain contents page for an empty anchor.
void HelpWindow::Open(const QString& anchor, bool search) {
  searchRow_->setVisible(search);
  if (search) searchField_->setFocus();
  const QString contents = PagePath(QString::fromLatin1(kContentsPage));
  // The contents page stands for the whole folder: without it no other page is tried, even if its
  // file is there.
  if (!QFile::exists(contents)) {
    ShowMissingFolder();
    return;
  }
  // "adultes#mot-de-passe" gives page "adultes" and place "mot-de-passe". Without a "#" the whole
  // anchor is the page and the place is empty.
  const QString page = anchor.section(QLatin1Char('#'), 0, 0);
  const QString place = anchor.section(QLatin1Char('#'), 1);
  const QString pagePath = PagePath(page + QStringLiteral(".htm"));
  QUrl url;
  // A name with a slash is not taken as a page, which keeps the lookup to files directly in the
  // help folder. The empty test is needed because an empty name would look for ".htm".
  if (!page.isEmpty() && !page.contains(QLatin1Char('/')) && QFile::exists(pagePath)) {
    url = QUrl::fromLocalFile(pagePath);
    if (!place.isEmpty()) url.setFragment(place);
  } else {
    url = QUrl::fromLocalFile(contents);
    // An anchor "lexique" without a lexique.htm becomes index.htm#lexique.
    if (!anchor.isEmpty()) url.setFragment(anchor);
  }
  browser_->setSource(url);
}

void HelpWindow::ShowMissingFolder() {
  // The folder's path is escaped, since a character such as & or < in it would otherwise be read
  // as markup.
  browser_->setHtml(
      QStringLiteral("<h2>L'aide de Joyvale est introuvable</h2>"
                     "<p>Le dossier d'aide « %1 » est absent ou incomplet. Réinstallez Joyvale "
                     "pour retrouver ses pages d'aide.</p>")
          .arg(QDir::toNativeSeparators(folder_).toHtmlEscaped()));
}

// Returns the file names of the matching pages, in name order, and shows them as links. The folder
// is read again on each call, so there is no index to keep up to date.
QStringList HelpWindow::Search(const QString& words) {
  // Trims the ends and reduces inner runs of blanks to one: "  mot   de passe " is searched as
  // "mot de passe", as one phrase and not word by word.
  const QString wanted = words.simplified();
  QStringList found;
  // An empty search returns at once and leaves the page on show as it is.
  if (wanted.isEmpty()) return found;
  if (!QFile::exists(PagePath(QString::fromLatin1(kContentsPage)))) {
    ShowMissingFolder();
    return found;
  }
  QString list;
  const QStringList pages =
      QDir(folder_).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
  for (const QString& page : pages) {
    QFile file(PagePath(page));
    // A page that cannot be opened is passed over and the search goes on.
    if (!file.open(QIODevice::ReadOnly)) continue;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    // Matches the rendered text, so tag names, attributes and link targets do not count as hits.
    // Upper and lower case are treated alike.
    if (!document.toPlainText().contains(wanted, Qt::CaseInsensitive)) continue;
    found.append(page);
    QString title = document.metaInformation(QTextDocument::DocumentTitle);
    // A page without a title is listed under its file name, so its link always has text.
    if (title.isEmpty()) title = page;
    // Both values go into one arg call, which fills the markers in a single pass: a "%2" inside
    // the encoded address is not taken for a marker.
    list += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                .arg(QUrl::fromLocalFile(PagePath(page)).toString(QUrl::FullyEncoded),
                     title.toHtmlEscaped());
  }
  const QString shown = wanted.toHtmlEscaped();
  // Here too shown and list are inserted together. The list holds encoded addresses, and in a
  // chained second arg a "%20" from one of them could be mistaken for a marker.
  browser_->setHtml(
      found.isEmpty()
          ? QStringLiteral("<h2>Recherche</h2><p>Aucune page ne contient « %1 ».</p>").arg(shown)
          : QStringLiteral("<h2>Recherche</h2><p>Pages contenant « %1 » :</p><ul>"
                           "%2</ul>")
                .arg(shown, list));
  return found;
}
