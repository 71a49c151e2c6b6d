// The help window over the program's own help pages, offscreen: topics open their page and
// place, the search lists the pages holding a word, a missing or empty help folder says so in
// French, and one window serves every request.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <vector>

#include "HelpWindow.h"
#include "ProgramHelp.h"

namespace {

// The folder comes from a macro of the build and holds the program's real help pages, so the words
// expected in the tables below must stay in step with the text of those pages.
const QString kPages = QStringLiteral(JV_HELP_SOURCE_DIR);

// QTextDocument drops the tags and decodes the entities, and simplified() turns each run of white
// space into one space, so a phrase broken over two lines of the HTML still matches. A page that
// cannot be opened gives an empty string, which makes the callers' contains() checks fail instead
// of passing unnoticed.
QString PlainPage(const QString& page) {
  QFile file(QDir(kPages).filePath(page));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QTextDocument document;
  document.setHtml(QString::fromUtf8(file.readAll()));
  return document.toPlainText().simplified();
}

// deleteLater() only posts a DeferredDelete event, and processEvents() called from a test body,
// with no event loop running, does not deliver it. The null receiver means any object of this
// thread. Without the first call a closed window would still exist when the test looks at it.
void DeliverDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

struct TopicCase {
  const char* anchor;
  const char* page;
  // The fragment expected in the browser's URL, without the '#'; empty when the topic names a page
  // alone.
  const char* place;
  const char* heading;  // text the page shows
};

TEST(HelpWindowTest, TopicsOpenTheirPageAndPlace) {
  const TopicCase cases[] = {
      {"", "index.htm", "", "Sommaire"},
      {"utiliser", "utiliser.htm", "", "Choisir son image"},
      {"utiliser#adultes", "utiliser.htm", "adultes", "Ctrl+Maj+A"},
      {"aide", "aide.htm", "", "Comment utiliser l'aide"},
      {"images", "images.htm", "", "Zone variable"},
      // An unknown topic, or one that leaves the folder, falls back to the contents.
      {"inconnu", "index.htm", "inconnu", "Sommaire"},
      {"../help/aide", "index.htm", "../help/aide", "Sommaire"},
  };
  // The same window takes the rows in turn, so each Open must also replace the page and the place
  // left by the row before.
  HelpWindow window(kPages);
  window.resize(640, 300);
  window.show();
  for (const TopicCase& c : cases) {
    SCOPED_TRACE(c.anchor);
    window.Open(QString::fromUtf8(c.anchor), false);
    const QUrl source = window.Browser()->source();
    EXPECT_EQ(QFileInfo(source.toLocalFile()).fileName(), QString::fromUtf8(c.page));
    // A topic that falls back to the contents keeps its whole name as the fragment: "inconnu"
    // gives index.htm with the place "inconnu", and "../help/aide" stays a mere fragment instead
    // of becoming a path.
    EXPECT_EQ(source.fragment(), QString::fromUtf8(c.place));
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QString::fromUtf8(c.heading)));
    EXPECT_FALSE(window.SearchField()->isVisible());
  }
}

TEST(HelpWindowTest, APlaceScrollsThePageToIt) {
  HelpWindow window(kPages);
  // The window is kept low so that the page is taller than the view. If it all fitted, the scroll
  // bar would have no range and its value would stay 0 for any place.
  window.resize(640, 240);
  window.show();
  window.Open(QStringLiteral("utiliser"), false);
  QCoreApplication::processEvents();
  // This is the starting point: the page alone opens at its top, so a value above 0 further down
  // comes from the place in the topic.
  EXPECT_EQ(window.Browser()->verticalScrollBar()->value(), 0);
  window.Open(QStringLiteral("utiliser#adultes"), false);
  // Pending layout and scroll events are run before the position is read.
  QCoreApplication::processEvents();
  EXPECT_GT(window.Browser()->verticalScrollBar()->value(), 0);
}

struct SearchCase {
  const char* words;
  // The order counts, since QStringList compares item by item; the rows expect the names in
  // alphabetical order.
  QStringList pages;
};

TEST(HelpWindowTest, SearchListsThePagesHoldingTheWords) {
  // Besides plain words, the rows try extra spaces around and inside a phrase, a word in capitals,
  // a word that no page holds, and an empty search, which must list nothing rather than every
  // page.
  const SearchCase cases[] = {
      {"Ctrl+Maj+A", {"adultes.htm", "utiliser.htm"}},
      {"  mot   de passe ",
       {"adultes.htm", "enfants.htm", "index.htm", "options.htm", "utiliser.htm"}},
      {"PALETTE", {"images.htm"}},
      {"sommaire",
       {"adultes.htm", "aide.htm", "applications.htm", "enfants.htm", "images.htm", "index.htm",
        "options.htm"}},
      {"zèbre", {}},
      {"", {}},
  };
  HelpWindow window(kPages);
  window.show();
  window.Open(QString(), true);
  EXPECT_TRUE(window.SearchField()->isVisible());
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(window.Search(QString::fromUtf8(c.words)), c.pages);
  }
  // Search both returns the names and writes a result page into the browser. With no match that
  // page repeats the word searched for.
  window.Search(QStringLiteral("zèbre"));
  EXPECT_TRUE(window.Browser()->toPlainText().contains(
      QStringLiteral("Aucune page ne contient « zèbre »")));
  window.Search(QStringLiteral("accessoires"));
  // The links are looked for in the HTML, because plain text loses them. The URL is compared in
  // its encoded form, so a space or an accent in the folder's path appears as it does in a link.
  const QString results = window.Browser()->toHtml();
  EXPECT_TRUE(results.contains(
      QUrl::fromLocalFile(QDir(kPages).filePath("utiliser.htm")).toString(QUrl::FullyEncoded)));
  EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Utiliser Joyvale")));
}

TEST(HelpWindowTest, AMissingOrEmptyHelpFolderSaysSo) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // The first folder does not exist and the second exists but holds no page; both must lead to the
  // same message, which also names the folder that was looked in.
  const QString folders[] = {root.filePath(QStringLiteral("absent")), root.path()};
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    HelpWindow window(folder);
    // An empty topic asks for the contents and the other for a page of its own, so neither way of
    // opening may leave the browser blank.
    for (const QString& anchor : {QString(), QStringLiteral("utiliser")}) {
      window.Open(anchor, false);
      EXPECT_TRUE(window.Browser()->toPlainText().contains(
          QStringLiteral("L'aide de Joyvale est introuvable")));
      EXPECT_TRUE(window.Browser()->toPlainText().contains(folder));
    }
    // A search without pages must say that the help cannot be found, as well as return an empty
    // list.
    EXPECT_TRUE(window.Search(QStringLiteral("aide")).isEmpty());
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("introuvable")));
  }
}

TEST(HelpWindowTest, OneWindowServesEveryRequest) {
  HelpWindow* first = HelpWindow::ShowShared(kPages, QString(), false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Aide de Joyvale"));
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->SearchField()->isVisible());

  // The second request changes the page and shows the search field in the window already open, so
  // the options of a request are applied again on reuse and not just at creation.
  HelpWindow* second = HelpWindow::ShowShared(kPages, QStringLiteral("aide"), true);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->SearchField()->isVisible());
  EXPECT_EQ(QFileInfo(second->Browser()->source().toLocalFile()).fileName(),
            QStringLiteral("aide.htm"));

  // Closed, the window goes; the next request makes a new one.
  QPointer<HelpWindow> closed = first;
  HelpWindow::CloseShared();
  DeliverDeletes();
  // QPointer turns null when its object is destroyed, so this check touches no freed memory. From
  // here on first and second dangle and must not be used. Comparing third with first would prove
  // nothing either, since a new window may get the old address.
  EXPECT_TRUE(closed.isNull());
  HelpWindow* third = HelpWindow::ShowShared(kPages, QString(), false);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->isVisible());
  // The shared window outlives the call that made it, so it is closed here to leave none behind
  // for the tests that follow in the same process.
  HelpWindow::CloseShared();
  DeliverDeletes();
}

// The picture chooser's help button opens the page that tells of its buttons.
TEST(HelpWindowTest, ThePictureChooserTopicIsItsPage) {
  const QString topic = HelpTopicForContext(jv::kPictureHelpContext);
  EXPECT_EQ(topic, QStringLiteral("images"));
  // A context without a topic gives an empty string, and an empty topic opens the contents page.
  EXPECT_TRUE(HelpTopicForContext(1).isEmpty());
  const QString page = PlainPage(topic + QStringLiteral(".htm"));
  for (const char* words : {"Personnaliser...", "Importer...", "Zone fixe", "Zone variable"}) {
    EXPECT_TRUE(page.contains(QString::fromUtf8(words))) << words;
  }
}

// The adults' gate and desk-order page open the adults' page at their own place.
TEST(HelpWindowTest, TheAdultsTopicsAreTheirPlaces) {
  const struct {
    int context;
    const char* topic;
    const char* words;
  } cases[] = {
      {jv::kAdultPasswordHelpContext, "adultes#mot-de-passe", "Joyvale --set-adult-password"},
      {jv::kDeskOrderHelpContext, "adultes#ordre-du-bureau", "Applications en premier"},
      {jv::kSitesPageHelpContext, "adultes#sites-web", "Voir des sites approuvés"},
      {jv::kSiteSettingsHelpContext, "adultes#parametres-du-site", "Répertoire autorisé"},
  };
  for (const auto& c : cases) {
    const QString topic = HelpTopicForContext(c.context);
    EXPECT_EQ(topic, QString::fromUtf8(c.topic));
    // The part before '#' names the file and the part after it the place: "adultes#mot-de-passe"
    // gives adultes.htm here and "mot-de-passe" below.
    const QString page = topic.section(QLatin1Char('#'), 0, 0) + QStringLiteral(".htm");
    EXPECT_TRUE(PlainPage(page).contains(QString::fromUtf8(c.words))) << c.words;
    // The page is read a second time as raw HTML, because the plain text used for the words no
    // longer holds the anchors.
    QFile file(QDir(kPages).filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString place = topic.section(QLatin1Char('#'), 1);
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("name=\"") + place))
        << c.topic;
  }
}

}  // namespace

// The children page, the child settings window's pages, the programs page and its dialogs each
// open their own place of their page.
TEST(HelpWindowTest, ThePagesContextsHaveTheirPlaces) {
  const struct {
    const char* page;
    // A vector, since the two pages have different numbers of contexts: six and four.
    std::vector<int> contexts;
  } pages[] = {
      {"enfants",
       {jv::kChildrenPageHelpContext, jv::kChildGeneralHelpContext, jv::kChildProgramsHelpContext,
        jv::kChildSitesHelpContext, jv::kChildWebHelpContext, jv::kChildAccessoriesHelpContext}},
      {"applications",
       {jv::kProgramsPageHelpContext, jv::kAddProgramHelpContext, jv::kProgramSearchHelpContext,
        jv::kProgramSettingsHelpContext}},
  };
  for (const auto& p : pages) {
    QFile page(QStringLiteral(JV_HELP_SOURCE_DIR "/%1.htm").arg(QString::fromUtf8(p.page)));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << p.page;
    const QString text = QString::fromUtf8(page.readAll());
    for (int context : p.contexts) {
      const QStringList topic = HelpTopicForContext(context).split(QLatin1Char('#'));
      // ASSERT rather than EXPECT, because topic[1] is read below and a topic without '#' would
      // give a list of one.
      ASSERT_EQ(topic.size(), 2) << context;
      EXPECT_EQ(topic[0], QString::fromUtf8(p.page));
      // These two pages mark their places with id, while the adults' and options pages are
      // searched for name.
      EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\"").arg(topic[1]))) << context;
    }
  }
}

// The setup wizard's pages and the preferences' tabs each open their own place of the
// options page, whose text names what the page shows.
TEST(HelpWindowTest, TheWizardAndPreferencesContextsHaveTheirPlaces) {
  const struct {
    int context;
    const char* words;
  } cases[] = {
      {jv::kWizardIntroHelpContext, "Ne plus afficher l'Assistant d'installation"},
      {jv::kWizardPasswordHelpContext, "16 caractères au plus"},
      {jv::kWizardStartupExitHelpContext, "sécurité maximale"},
      {jv::kWizardAddKidHelpContext, "Ajouter un autre enfant"},
      {jv::kWizardProgramsHelpContext, "300 applications"},
      {jv::kWizardWebHelpContext, "passe directement à la dernière"},
      {jv::kWizardSitesHelpContext, "Voir des sites approuvés"},
      {jv::kPrefsPasswordHelpContext, "sans mot de passe"},
      {jv::kPrefsStartupHelpContext, "Lancer Joyvale manuellement"},
      {jv::kPrefsExitHelpContext, "sécurité moyenne"},
      {jv::kPrefsWebHelpContext, "de 1 à 60"},
      {jv::kPrefsAolHelpContext, "nom d'écran"},
      {jv::kPrefsSoundHelpContext, "Jouer les sons de Joyvale"},
  };
  QFile file(QStringLiteral(JV_HELP_SOURCE_DIR "/options.htm"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The words are sought in the HTML itself, not in the text it shows, so in options.htm they must
  // stand without tags or entities between them. A line break is harmless, since the section is
  // simplified before the search.
  const QString html = QString::fromUtf8(file.readAll());
  for (const auto& c : cases) {
    const QStringList topic = HelpTopicForContext(c.context).split(QLatin1Char('#'));
    ASSERT_EQ(topic.size(), 2) << c.context;
    EXPECT_EQ(topic[0], QStringLiteral("options"));
    // The place's section, up to the next heading, holds the words.
    const qsizetype at = html.indexOf(QStringLiteral("name=\"%1\"").arg(topic[1]));
    ASSERT_GE(at, 0) << c.context;
    // The search starts at the name attribute, so a heading tag already opened around it does not
    // end the section. Any later tag beginning with "<h" does, <hr> included.
    const qsizetype next = html.indexOf(QStringLiteral("<h"), at);
    // With no further heading next is -1, and mid() with a length of -1 takes the rest of the
    // page. This serves the last section.
    const QString section = html.mid(at, next < 0 ? -1 : next - at).simplified();
    EXPECT_TRUE(section.contains(QString::fromUtf8(c.words))) << c.context << " " << c.words;
  }
}
