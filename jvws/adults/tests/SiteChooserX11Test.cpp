// The sites page and its site chooser as a parent uses them on the test X server, over a fresh
// data root with the registry store, the base list and the site database: a page saved from
// the web, dropped on the sites page, offers exactly the addresses a child could be given
// (relative links resolved against its base, but not its queries, mail and script links,
// links in comments or scripts, nor the site already on the desk); two are ticked with the
// pointer and OK clicked. Then a site list is dropped. After each the page's rows and the site
// database answer as set. Screenshot adults-site-chooser.png.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QUrl>
#include <algorithm>

#include "AdultsX11Input.h"
#include "CAdultListCtrl.h"
#include "CAdultSitesPage.h"
#include "CJVShortcutList.h"
#include "CSiteChooserDlg.h"
#include "KidSettingsFixture.h"
#include "SiteQueries.h"

namespace jv::test {
namespace {

// Clicks the check box of the list's row showing `text`.
void TickRow(QListWidget& list, const QString& text) {
  const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text.toStdString();
  list.scrollToItem(found[0]);
  QTest::qWait(100);
  QStyleOptionViewItem option;
  option.initFrom(list.viewport());
  option.rect = list.visualItemRect(found[0]);
  option.features = QStyleOptionViewItem::HasCheckIndicator;
  const QRect box =
      list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
  clickAt(list.viewport()->mapToGlobal(box.center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return found[0]->checkState() == Qt::Checked; }, 3000))
      << text.toStdString();
}

// Drops `file` on the page's list as a file manager would.
void DropFile(CAdultSitesPage& page, const std::string& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  QWidget* target = page.List()->viewport();
  const QPointF at = target->rect().center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // The list hands the files to the page once the drop has ended.
  QCoreApplication::sendPostedEvents(page.List(), QEvent::MetaCall);
}

class SiteChooserX11Test : public KidSettingsFixture {
 protected:
  SiteChooserX11Test() { std::filesystem::create_directories(GetBaseListFolder()); }

  static std::vector<std::string> Rows(const CAdultSitesPage& page) {
    std::vector<std::string> titles;
    for (int row = 0; row < page.Model().Count(); ++row) {
      titles.push_back(page.Model().Row(row).title.toStdString());
    }
    return titles;
  }
};

TEST_F(SiteChooserX11Test, AParentTicksTheLinksOfASavedPage) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  AddSite("http://www.bibliotheque-enfants.fr/", "Bibliothèque");
  const std::string pageFile = (root_.base() / "Les animaux de la ferme.htm").string();
  WriteFile(pageFile, R"html(<!DOCTYPE html>
<html><head><title>Les animaux de la ferme</title>
<base href="http://www.ferme-pedagogique.fr/animaux/index.html">
<script>var pub = '<a href="http://publicite.example.com/">';</script></head>
<body><h1>Les animaux</h1>
<ul><li><a href="vache.html">La vache</a></li>
<li><a href="../jeux/">Les jeux de la ferme</a></li>
<li><a href="/contact.html">Contact</a></li>
<li><a href="recherche.php?q=poule">Chercher</a></li>
<li><a href="mailto:fermier@ferme-pedagogique.fr">Écrire</a></li>
<li><a href="javascript:imprimer()">Imprimer</a></li>
<li><a title="Voir > Moutons" href="HTTP://WWW.FERME-PEDAGOGIQUE.FR/ANIMAUX/MOUTONS.HTML">Moutons</a></li>
<li><a href="http://www.ferme-pedagogique.fr/animaux/moutons.html">Moutons (bis)</a></li>
<li><a href="http://www.bibliotheque-enfants.fr/">La bibliothèque</a></li>
<li><a href="https://www.musee-agriculture.fr/visite.html">Le musée</a></li></ul>
<!-- <a href="http://ancienne-adresse.fr/">ancienne adresse</a> -->
</body></html>
)html");

  CAdultSitesPage page(app_);
  page.resize(640, 420);
  page.move(20, 20);
  page.show();
  ASSERT_TRUE(waitExposed(page));

  std::vector<std::string> offered;
  WhenShown<CSiteChooserDlg>([&offered](CSiteChooserDlg& chooser) {
    ASSERT_TRUE(waitExposed(chooser));
    QListWidget& list = *chooser.List();
    for (int row = 0; row < list.count(); ++row) {
      offered.push_back(list.item(row)->text().toStdString());
    }
    TickRow(list, QStringLiteral("http://www.ferme-pedagogique.fr/animaux/vache.html"));
    TickRow(list, QStringLiteral("https://www.musee-agriculture.fr/visite.html"));
    Shot(QStringLiteral("adults-site-chooser.png"));
    QPushButton* ok = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    clickAt(ok->mapToGlobal(ok->rect().center()));
  });
  DropFile(page, pageFile);
  EXPECT_EQ(offered, (std::vector<std::string>{
                         "HTTP://WWW.FERME-PEDAGOGIQUE.FR/ANIMAUX/MOUTONS.HTML",
                         "http://www.ferme-pedagogique.fr/animaux/index.html",
                         "http://www.ferme-pedagogique.fr/animaux/vache.html",
                         "http://www.ferme-pedagogique.fr/contact.html",
                         "http://www.ferme-pedagogique.fr/jeux/",
                         "https://www.musee-agriculture.fr/visite.html",
                     }));
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 3);
  EXPECT_EQ(page.Model().Count(), 3);
  for (const char* url : {"http://www.ferme-pedagogique.fr/animaux/vache.html",
                          "https://www.musee-agriculture.fr/visite.html"}) {
    const std::optional<SiteData> data = StoredSite(url);
    ASSERT_TRUE(data.has_value()) << url;
    EXPECT_EQ(data->accessCode, 1) << url;
  }
  EXPECT_FALSE(StoredSite("http://www.ferme-pedagogique.fr/contact.html").has_value());

  // A site list, as the browser writes one: its site is added at once, with its settings.
  const std::string list = (root_.base() / "qzyAb12Cd.jvc").string();
  WriteFile(list,
            "<VER MAJ=\"\" MIN=\"\">\r\n"
            "<QRLY URLDirLevel=\"http://www.contes.fr/histoires/\" "
            "StartPage=\"http://www.contes.fr/histoires/loup/index.htm\" UrlName=\"Les contes\" "
            "AccessLevel=\"2\" Icon=\"4\" EnableJava=\"0\" EnableScripts=\"1\" "
            "EnableForms=\"0\">\r\n");
  DropFile(page, list);
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 4);
  const std::vector<std::string> rows = Rows(page);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Les contes"), rows.end());
  const std::optional<SiteData> tale = StoredSite("http://www.contes.fr/histoires/loup/index.htm");
  ASSERT_TRUE(tale.has_value());
  EXPECT_EQ(tale->accessCode, 1);
  EXPECT_EQ(tale->urlLevel, 1);
  EXPECT_EQ(tale->scriptsBlocked, 0);
  EXPECT_NE(tale->formsBlocked, 0);
  SiteData allowed{};
  EXPECT_NE(SitedbIsAllowed(TheSiteDatabase().GetHandle(), 0,
                            "http://www.contes.fr/histoires/ogre/index.htm", &allowed, 0),
            0);
}

}  // namespace
}  // namespace jv::test
