// The site chooser as a parent uses it on the test X server, over a fresh data root with the
// registry store, the base list and the site database: a page saved from the web offers
// exactly the addresses a child could be given (not its relative links without a base, its
// queries, mail and script links, nor the site already on the desk), two are ticked with the
// pointer and OK clicked; the site database then answers for them. Screenshot
// adults-site-chooser.png.
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "AdultsX11Input.h"
#include "CJVShortcutList.h"
#include "CSiteChooserDlg.h"
#include "KidSettingsFixture.h"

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
  const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                                 &list);
  clickAt(list.viewport()->mapToGlobal(box.center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return found[0]->checkState() == Qt::Checked; }, 3000))
      << text.toStdString();
}

class SiteChooserX11Test : public KidSettingsFixture {
 protected:
  SiteChooserX11Test() { std::filesystem::create_directories(GetBaseListFolder()); }
};

TEST_F(SiteChooserX11Test, AParentTicksTheLinksOfASavedPage) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  AddSite("http://www.bibliotheque-enfants.fr/", "Bibliothèque");
  const std::string page = (root_.base() / "Les animaux de la ferme.htm").string();
  WriteFile(page, R"(<!DOCTYPE html>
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
)");

  std::vector<std::string> offered;
  WhenShown<CSiteChooserDlg>([&offered](CSiteChooserDlg& chooser) {
    ASSERT_TRUE(waitExposed(chooser));
    QListWidget& list = *chooser.List();
    for (int row = 0; row < list.count(); ++row) offered.push_back(list.item(row)->text().toStdString());
    TickRow(list, QStringLiteral("http://www.ferme-pedagogique.fr/animaux/vache.html"));
    TickRow(list, QStringLiteral("https://www.musee-agriculture.fr/visite.html"));
    Shot(QStringLiteral("adults-site-chooser.png"));
    QPushButton* ok = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    clickAt(ok->mapToGlobal(ok->rect().center()));
  });
  CSiteChooserDlg chooser(app_, {page});
  chooser.move(40, 40);
  ASSERT_EQ(chooser.exec(), QDialog::Accepted);

  EXPECT_EQ(offered, (std::vector<std::string>{
                         "HTTP://WWW.FERME-PEDAGOGIQUE.FR/ANIMAUX/MOUTONS.HTML",
                         "http://www.ferme-pedagogique.fr/animaux/index.html",
                         "http://www.ferme-pedagogique.fr/animaux/vache.html",
                         "http://www.ferme-pedagogique.fr/contact.html",
                         "http://www.ferme-pedagogique.fr/jeux/",
                         "https://www.musee-agriculture.fr/visite.html",
                     }));
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 3);
  for (const char* url : {"http://www.ferme-pedagogique.fr/animaux/vache.html",
                          "https://www.musee-agriculture.fr/visite.html"}) {
    uint32_t record = 0;
    SiteData data{};
    ASSERT_EQ(SitedbFindSite(TheSiteDatabase().GetHandle(), url, &record, &data), 0) << url;
    EXPECT_EQ(data.accessCode, 1) << url;
    EXPECT_NE(SitedbIsAllowed(TheSiteDatabase().GetHandle(), 0, url, &data, 0), 0) << url;
  }
  uint32_t record = 0;
  SiteData data{};
  EXPECT_NE(SitedbFindSite(TheSiteDatabase().GetHandle(),
                           "http://www.ferme-pedagogique.fr/contact.html", &record, &data),
            0);
}

}  // namespace
}  // namespace jv::test
