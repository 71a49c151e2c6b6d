// The site chooser and the site-list import over a fresh data root with the site database
// open, offscreen: the addresses offered for saved pages, the sites the ticked ones become, the
// 300-site limit, and site lists good and hostile, read back from the desk items and from the
// site database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include "CJVShortcutList.h"
#include "CSiteChooserDlg.h"
#include "DeskItemFiles.h"
#include "KidSettingsFixture.h"
#include "SiteListImport.h"
#include "SiteQueries.h"

namespace jv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The helpers drive the chooser through its own list and OK button, so a test passes through the
// same checks as a parent's click.
class SiteChooserTest : public KidSettingsFixture {
 protected:
  SiteChooserTest() { std::filesystem::create_directories(GetBaseListFolder()); }

  // Returns the full path, since both the chooser and the importer are given file paths.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string file = (root_.base() / name).string();
    WriteFile(file, text);
    return file;
  }
  // The texts are copied in list order, so a test can still compare them after the dialog has
  // closed.
  static std::vector<std::string> Rows(const CSiteChooserDlg& chooser) {
    std::vector<std::string> rows;
    for (int row = 0; row < chooser.List()->count(); ++row) {
      rows.push_back(chooser.List()->item(row)->text().toStdString());
    }
    return rows;
  }
  // The match is exact and case-sensitive. An address that is not listed ticks nothing and reports
  // nothing, so a misspelt one shows up only in the later checks of the desk.
  static void Tick(CSiteChooserDlg& chooser, const std::string& url) {
    for (int row = 0; row < chooser.List()->count(); ++row) {
      QListWidgetItem* item = chooser.List()->item(row);
      if (item->text().toStdString() == url) item->setCheckState(Qt::Checked);
    }
  }
  // The click runs its handlers before it returns. On the next line the dialog has therefore
  // either accepted the choice or refused it, and an answer to a refusal must be set up
  // beforehand.
  static void ClickOk(CSiteChooserDlg& chooser) {
    chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
};

// Five links and one base address give three offers: the base itself, lions.htm resolved against
// it, and Jeux.org. Dropped are desk.org, already on the desk, plan.htm for its query, and
// cache.org, which stands in a comment.
TEST_F(SiteChooserTest, OffersThePagesLinksAndAddsTheTickedOnes) {
  AddSite("http://desk.org/", "Déjà là");
  const std::string page = Write(
      "page.htm", R"(<base href="http://zoo.org/animaux/index.htm"><a href="lions.htm">Lions</a>)"
                  R"(<a href="http://desk.org/">déjà</a><a href="https://Jeux.org/">jeux</a>)"
                  R"(<a href="/plan.htm?x=1">q</a><!-- <a href="http://cache.org/"> -->)");
  std::vector<std::string> offered;
  // Set up before exec(), which blocks until the dialog closes; the ticking happens inside that
  // call.
  WhenShown<CSiteChooserDlg>([&offered](CSiteChooserDlg& chooser) {
    offered = Rows(chooser);
    Tick(chooser, "http://zoo.org/animaux/lions.htm");
    Tick(chooser, "https://Jeux.org/");
    ClickOk(chooser);
  });
  CSiteChooserDlg chooser(app_, {page});
  EXPECT_EQ(chooser.exec(), QDialog::Accepted);
  EXPECT_THAT(offered, ElementsAre("http://zoo.org/animaux/index.htm",
                                   "http://zoo.org/animaux/lions.htm", "https://Jeux.org/"));
  ASSERT_NE(DeskSiteAt(app_, "http://zoo.org/animaux/lions.htm"), nullptr);
  // With no title given, one is made from the address: the scheme goes and the punctuation becomes
  // spaces.
  EXPECT_EQ(DeskSiteAt(app_, "http://zoo.org/animaux/lions.htm")->GetTitle(),
            "zoo org animaux lions htm");
  ASSERT_NE(DeskSiteAt(app_, "https://Jeux.org/"), nullptr);
  EXPECT_EQ(DeskSiteAt(app_, "http://zoo.org/animaux/index.htm"), nullptr);
  // The site already on the desk plus the two ticked ones.
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 3);
  // The desk item keeps "Jeux.org" as the page wrote it, while the database also answers to the
  // lower-case host.
  for (const char* url : {"http://zoo.org/animaux/lions.htm", "https://jeux.org/"}) {
    const std::optional<SiteData> data = StoredSite(url);
    ASSERT_TRUE(data.has_value()) << url;
    EXPECT_EQ(data->accessCode, 1) << url;  // the sites' default: all below the start page
  }
  EXPECT_THAT(messages_, IsEmpty());
}

// A relative link in a page without a base address yields no site. In both cases exec() returns
// Rejected after one message, whose answer has to be waiting before the dialog is made.
TEST_F(SiteChooserTest, APageWithoutSitesSaysSoAndAnUnreadableOneIsNamed) {
  const std::string page = Write("vide.htm", R"(<a href="local.htm">l</a>)");
  AnswerNextMessage();
  CSiteChooserDlg empty(app_, {page});
  EXPECT_EQ(empty.exec(), QDialog::Rejected);
  EXPECT_THAT(messages_, ElementsAre(DeskString(IDS_NO_VALID_SITE_FOUND)));

  // Emptied so that the next check sees the second dialog's message alone.
  messages_.clear();
  const std::string missing = (root_.base() / "parti.htm").string();
  AnswerNextMessage();
  CSiteChooserDlg unreadable(app_, {missing});
  EXPECT_EQ(unreadable.exec(), QDialog::Rejected);
  EXPECT_THAT(messages_, ElementsAre(DeskString(IDS_TARGET_NOT_OPENED, missing)));
}

// 299 sites and three ticks would make 302, so the message names an excess of 2. Unticking two
// rows brings the total to exactly 300, which is accepted.
TEST_F(SiteChooserTest, TickingPastThreeHundredSitesIsRefusedWithTheExcess) {
  for (int n = 0; n < 299; ++n) WriteSiteItem("s" + std::to_string(n), n);
  const std::string page =
      Write("trois.htm", R"(<a href="http://a.org/">a</a><a href="http://b.org/">b</a>)"
                         R"(<a href="http://c.org/">c</a>)");
  bool stayedOpen = false;
  WhenShown<CSiteChooserDlg>([this, &stayedOpen](CSiteChooserDlg& chooser) {
    for (const std::string& url : Rows(chooser)) Tick(chooser, url);
    AnswerNextMessage();
    ClickOk(chooser);
    // Read between the two clicks, because after the second one the dialog is closed either way.
    stayedOpen = chooser.isVisible();
    // Rows 0 and 1 are a.org and b.org, which leaves c.org as the one added. Its tick has to
    // survive the refusal.
    chooser.List()->item(0)->setCheckState(Qt::Unchecked);
    chooser.List()->item(1)->setCheckState(Qt::Unchecked);
    ClickOk(chooser);
  });
  CSiteChooserDlg chooser(app_, {page});
  EXPECT_EQ(chooser.exec(), QDialog::Accepted);
  EXPECT_TRUE(stayedOpen);
  EXPECT_THAT(messages_, ElementsAre(DeskString(IDS_TOO_MANY_SITES_CHOSEN, "2")));
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 300);
  EXPECT_NE(DeskSiteAt(app_, "http://c.org/"), nullptr);
}

// A site line; `numbers`: access level, picture, Java, scripts and forms.
std::string ListLine(const std::string& scope, const std::string& url, const std::string& title,
                     const std::vector<int>& numbers) {
  // Values go in unescaped, which lets a test put a line break inside an address; a quote in one
  // would end the attribute early.
  std::string line =
      "<QRLY URLDirLevel=\"" + scope + "\" StartPage=\"" + url + "\" UrlName=\"" + title + "\"";
  // The numbers all carry the same attribute name, so the importer has to tell them apart by their
  // order.
  for (int number : numbers) line += " n=\"" + std::to_string(number) + "\"";
  return line + ">\r\n";
}

TEST_F(SiteChooserTest, ImportsTheSitesOfAListAsTheDatabaseThenAnswers) {
  AddSite("http://deja.org/", "Déjà");
  const std::string list = Write(
      "liste.jvc",
      "<VER MAJ=\"\" MIN=\"\">\r\n" +
          ListLine("http://zoo.org/a/", "http://zoo.org/a/b/page.htm", "Le zoo", {0, 12, 1, 0, 1}) +
          ListLine("http://zoo.org/", "http://zoo.org/", "", {9, 999, 5, 5, 5}) +
          ListLine("http://autre.org/", "http://livres.org/x/", "Livres", {2, 3, 0, 1, 0}) +
          ListLine("http://ok.org/", "javascript:alert(1)", "Script", {2, 0, 0, 1, 0}) +
          ListLine("http://m.org/", "http://m.org/\nx", "Ligne", {2, 0, 0, 1, 0}) +
          ListLine("", "http://deja.org/", "Encore", {2, 0, 0, 1, 0}) +
          ListLine("", "http://t.org/", "Ti\ttre\r", {1, 0, 0, 1, 0}));
  // Taken are the two zoo.org sites, livres.org and t.org. Refused are the script address, the
  // address with a line break and deja.org, which the desk already has.
  EXPECT_EQ(ImportSiteListFile(app_, list), 4);

  CSite* zoo = DeskSiteAt(app_, "http://zoo.org/a/b/page.htm");
  ASSERT_NE(zoo, nullptr);
  EXPECT_EQ(zoo->GetTitle(), "Le zoo");
  EXPECT_EQ(zoo->m_accessLevel, 0);
  EXPECT_EQ(zoo->GetIconID(), 12);
  // The start page lies in /a/b/ and the scope is /a/, one directory up, hence level 1.
  EXPECT_EQ(zoo->GetUrlDirectoryLevel(), 1);
  EXPECT_EQ(zoo->GetScope(), "http://zoo.org/a/");
  const std::optional<SiteData> zooData = StoredSite("http://zoo.org/a/b/page.htm");
  ASSERT_TRUE(zooData.has_value());
  // The database has its own codes: access level 0 is stored as 3, while the default level 2 is
  // stored as 1.
  EXPECT_EQ(zooData->accessCode, 3);
  // The list says what is allowed and the database what is blocked, so the list's 1, 0, 1 for
  // Java, scripts and forms comes back inverted.
  EXPECT_EQ(zooData->javaBlocked, 0);
  EXPECT_NE(zooData->scriptsBlocked, 0);
  EXPECT_EQ(zooData->formsBlocked, 0);

  CSite* root = DeskSiteAt(app_, "http://zoo.org/");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->m_accessLevel, 2);                       // 9 is no level
  EXPECT_EQ(root->GetIconID(), root->GetDefaultIconID());  // 999 is no picture
  EXPECT_EQ(root->m_javaAllowed, 1);
  EXPECT_FALSE(root->GetTitle().empty());  // made from the address

  CSite* books = DeskSiteAt(app_, "http://livres.org/x/");
  ASSERT_NE(books, nullptr);
  EXPECT_EQ(books->GetUrlDirectoryLevel(), 0);  // a scope on another host is not taken
  EXPECT_EQ(books->GetScope(), "http://livres.org/x/");

  ASSERT_NE(DeskSiteAt(app_, "http://t.org/"), nullptr);
  // The tab and the carriage return are removed, not turned into spaces.
  EXPECT_EQ(DeskSiteAt(app_, "http://t.org/")->GetTitle(), "Titre");
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 5);
  // The address with the line break is refused whole, not cut down to its valid first part.
  EXPECT_FALSE(StoredSite("http://m.org/").has_value());
  EXPECT_THAT(messages_, IsEmpty());
  EXPECT_THAT(told_, IsEmpty());
}

// 290 sites leave ten places. The repeated d5 takes none of them and is not counted, so s0 to s9
// fill the desk and s10 is the first left out.
TEST_F(SiteChooserTest, AListOfTenThousandSitesStopsAtThreeHundred) {
  for (int n = 0; n < 290; ++n) WriteSiteItem("d" + std::to_string(n), n);
  std::string text = ListLine("", "http://d5.exemple.fr/", "Déjà", {2, 0, 0, 1, 0});
  for (int n = 0; n < 10000; ++n) {
    text += ListLine("", "http://s" + std::to_string(n) + ".org/", "S", {2, 0, 0, 1, 0});
  }
  EXPECT_EQ(ImportSiteListFile(app_, Write("beaucoup.jvc", text)), 10);
  EXPECT_EQ(app_.GetDeskItemList()->CountSites(), 300);
  EXPECT_NE(DeskSiteAt(app_, "http://s9.org/"), nullptr);
  EXPECT_EQ(DeskSiteAt(app_, "http://s10.org/"), nullptr);
  // On a full desk even a list with one new, valid site adds nothing and returns 0.
  EXPECT_EQ(ImportSiteListFile(
                app_, Write("encore.jvc", ListLine("", "http://n.org/", "N", {2, 0, 0, 1, 0}))),
            0);
}

}  // namespace
}  // namespace jv::test
