// Links, frames and forms of allowed pages, rewritten through the active-content filter with a
// site database of the test's own: a few allowed sites, one of them refused to the child.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HtmlTagFilter.h"
#include "LinkTagHandlers.h"
#include "PageContext.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "StringInputBuf.h"
#include "StringOutputBuf.h"

namespace {

// Relative links start from the games folder: next.htm falls inside the site added for it,
// ../top.htm outside.
constexpr char kPage[] = "http://kids.example/games/page.htm";

// The defaults block nothing and apply the child's list, so {} gives the plain link checks and a
// test names only what it changes.
struct Settings {
  bool scripts = false;  // blocked
  bool forms = false;
  bool users = true;  // the child's list applies
};

struct Case {
  const char* input;
  const char* output;
};

// Builds a database with four sites and one child before each test. rewrite() runs one page
// through the filter and the link table, and expectRewritten() does so for a list of cases.
class LinkRewritingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.file("db"));
    ASSERT_EQ(SitedbSetDatabasePath(root_.file("db").c_str()), SITEDB_DONE);
    database_ = SitedbCreateDatabase("Database");
    ASSERT_NE(database_, SITEDB_INVALID_HANDLE);
    uint32_t refused = 0;
    addSite("http://kids.example/games/index.htm", 1);
    addSite("http://allowed.example/", 1);
    // Code 3 makes the site count for its own page only: page.htm may be visited, other.htm in the
    // same folder may not.
    addSite("http://one.example/only/page.htm", 3);
    refused = addSite("http://refused.example/", 1);
    uint32_t child = 0;
    ASSERT_EQ(SitedbCreateUser(database_, &child), SITEDB_DONE);
    // The 0 takes this one site from the child. It stays in the database, so the tests can tell a
    // site refused to the child from an address that no site holds, such as other.example.
    ASSERT_EQ(SitedbAllowSiteForUser(database_, child, refused, 0), SITEDB_DONE);
    user_ = SitedbOpenUser(database_, child);
    // With 0 the child's list would not count, only the database's sites, and links to
    // refused.example would pass.
    ASSERT_NE(user_, 0u);
  }

  void TearDown() override {
    // The user was opened from the database, so it is closed first.
    SitedbCloseUser(database_, user_);
    SitedbCloseDatabase(database_);
  }

  uint32_t addSite(const char* url, int32_t accessCode) {
    SiteData data{accessCode, 0, 0, 0, 0, 0};
    uint32_t record = 0;
    // An ASSERT cannot stand in a function that returns a value, so a failure is reported with the
    // address and the set-up goes on.
    EXPECT_EQ(SitedbAddSite(database_, url, &data, &record), SITEDB_DONE) << url;
    return record;
  }

  std::string rewrite(const std::string& page, const Settings& settings,
                      const char* pageUrl = kPage) {
    // The fields go by position: the third blocks forms, the fourth scripts.
    SiteData site{1, 0, settings.forms, settings.scripts, 0, 0};
    // Left empty, it allows every link; that is not the same as a handle of 0, with which the
    // database's sites still count.
    std::optional<SitedbUserHandle> user;
    if (settings.users) user = user_;
    // A new context for each page, so that no base address or kept answer passes from one case to
    // the next. No filter is set in it, so inHtml() is true for every tag.
    PageContext context(pageUrl, database_, user, site);
    HtmlTagFilter filter;
    // Script addresses are removed by the filter itself, so the setting has to be given here as
    // well as in `site`.
    filter.setStripEvents(settings.scripts);
    filter.setTagHandlers(kLinkTagHandlers, &context);
    StringInputBuf input(page);
    StringOutputBuf output;
    filter.filter(input, output);
    return output.text();
  }

  void expectRewritten(const std::vector<Case>& cases, const Settings& settings) {
    for (const Case& c : cases) EXPECT_EQ(rewrite(c.input, settings), c.output) << c.input;
  }

  jv::test::ScratchDir root_;
  // Must stay below root_: members are initialised in the order of their declaration, and this one
  // reads the path of root_.
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  SitedbHandle database_ = SITEDB_INVALID_HANDLE;
  SitedbUserHandle user_ = 0;
};

// An inert anchor loses all its attributes, shows the resolved address as its title and has its
// text underlined. An anchor that stays is written byte for byte, with its own case and quotes.
// The empty address leads to the page itself and stays.
TEST_F(LinkRewritingTest, AnchorsToSitesTheChildMayNotVisitBecomeInert) {
  expectRewritten(
      {
          {"<a href=\"http://allowed.example/x.htm\">x</a>",
           "<a href=\"http://allowed.example/x.htm\">x</a>"},
          {"<A HREF='next.htm' class=c>n</A>", "<A HREF='next.htm' class=c>n</A>"},
          // On the child's list, and in no site at all.
          {"<a href=\"http://refused.example/x.htm\">r</a>",
           "<a title=\"http://refused.example/x.htm\"><u>r</u></a>"},
          {"<a href=http://other.example/>o</a>.",
           "<a title=\"http://other.example/\"><u>o</u></a>."},
          // One folder up is checked as the resolved address, outside the games folder.
          {"<a href=\"../top.htm\">t</a>", "<a title=\"http://kids.example/top.htm\"><u>t</u></a>"},
          // A page-only site counts only for its own page when linked.
          {"<a href=\"http://one.example/only/page.htm\">p</a>",
           "<a href=\"http://one.example/only/page.htm\">p</a>"},
          {"<a href=\"http://one.example/only/other.htm\">p</a>",
           "<a title=\"http://one.example/only/other.htm\"><u>p</u></a>"},
          {"<a href=\"\">e</a>", "<a href=\"\">e</a>"},
      },
      {});
}

// The second href never matters, whether it is the refused or the allowed one, and HREF counts as
// the same name. In the last case the end tag of the named anchor must not close an underline left
// over from the refused link before it.
TEST_F(LinkRewritingTest, TheFirstHrefDecidesAndAnAnchorWithoutOneIsNoLink) {
  expectRewritten(
      {
          {"<a href=http://refused.example/ href=next.htm>a</a>",
           "<a title=\"http://refused.example/\"><u>a</u></a>"},
          {"<a href=next.htm HREF=http://refused.example/>a</a>",
           "<a href=next.htm HREF=http://refused.example/>a</a>"},
          // After a refused link, a named anchor and its end tag pass as they are.
          {"<a href=http://refused.example/>r</a><a name=top>t</a>",
           "<a title=\"http://refused.example/\"><u>r</u></a><a name=top>t</a>"},
      },
      {});
}

// The title is made from the decoded address and escaped once, so a '&' written as a reference
// comes out as the same reference, not as a doubly escaped one.
TEST_F(LinkRewritingTest, TheTitleOfAnInertAnchorIsEscapedAndCut) {
  // The prefix has 23 characters, so 127 times 'p' makes an address of 150. The title keeps the
  // first 97 and adds three dots, 100 in all.
  std::string longPath(150 - std::string("http://refused.example/").size(), 'p');
  std::string longUrl = "http://refused.example/" + longPath;
  expectRewritten(
      {
          {"<a href='http://refused.example/?q=\"><script>x()</script>'>a</a>",
           "<a title=\"http://refused.example/?q=&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\"><u>"
           "a</u></a>"},
          {"<a href=\"http://refused.example/?a=1&amp;b=2\">a</a>",
           "<a title=\"http://refused.example/?a=1&amp;b=2\"><u>a</u></a>"},
      },
      {});
  EXPECT_EQ(rewrite("<a href=\"" + longUrl + "\">l</a>", {}),
            "<a title=\"" + longUrl.substr(0, 97) + "...\"><u>l</u></a>");
}

// Each address is written in a way that hides refused.example from a plain comparison of text. The
// third reads \\refused.example\x once the C++ escapes are gone; its backslashes become slashes,
// and //refused.example/x takes the scheme of the page.
TEST_F(LinkRewritingTest, LinksAreCheckedWhereTheBrowserFollowsThem) {
  expectRewritten(
      {
          // References, tabs and blanks around the address, and backslashes.
          {"<a href=\"http&#58;//refused.example/\">a</a>",
           "<a title=\"http://refused.example/\"><u>a</u></a>"},
          {"<a href=\" ht\ttp://refused.example/ \">a</a>",
           "<a title=\"http://refused.example/\"><u>a</u></a>"},
          {"<a href=\"\\\\refused.example\\x\">a</a>",
           "<a title=\"http://refused.example/x\"><u>a</u></a>"},
          {"<a href=\"//refused.example/\">a</a>",
           "<a title=\"http://refused.example/\"><u>a</u></a>"},
      },
      {});
}

// Against the base /a/ on allowed.example, ../b.htm is /b.htm on that host and stays. The relative
// base sub/ becomes /games/sub/, from which ../../x.htm climbs to /x.htm, outside the games
// folder; had the second base counted, the title would name refused.example. The base tags
// themselves are written unchanged, even when they name a refused site.
TEST_F(LinkRewritingTest, TheFirstBaseResolvedAgainstThePageCounts) {
  EXPECT_EQ(rewrite("<base href=\"http://allowed.example/a/\"><a href=\"../b.htm\">b</a>", {}),
            "<base href=\"http://allowed.example/a/\"><a href=\"../b.htm\">b</a>");
  EXPECT_EQ(rewrite("<base href=\"http://refused.example/a/\"><a href=\"b.htm\">b</a>", {}),
            "<base href=\"http://refused.example/a/\">"
            "<a title=\"http://refused.example/a/b.htm\"><u>b</u></a>");
  // A relative base is taken from the page's address; a second base changes nothing.
  EXPECT_EQ(rewrite("<base href=\"sub/\"><base href=\"http://refused.example/\">"
                    "<a href=\"../../x.htm\">x</a>",
                    {}),
            "<base href=\"sub/\"><base href=\"http://refused.example/\">"
            "<a title=\"http://kids.example/x.htm\"><u>x</u></a>");
}

// A script address belongs to no site, yet anchors and areas keep it while scripts are allowed.
// With scripts blocked the whole attribute is gone before the link handlers see the tag, so the
// anchor counts as one without an address and gets no title, and the frame has no source left to
// empty.
TEST_F(LinkRewritingTest, ScriptLinksFollowTheScriptSetting) {
  expectRewritten({{"<a href=\"javascript:go()\">j</a>", "<a href=\"javascript:go()\">j</a>"},
                   {"<area href=\"JavaScript:go()\">", "<area href=\"JavaScript:go()\">"}},
                  {});
  // With scripts blocked the filter has taken the address away, however it is written.
  expectRewritten({{"<a href=\"javascript:go()\">j</a>", "<a>j</a>"},
                   {"<a href=\" jav&#x61;script:go()\">j</a>", "<a>j</a>"},
                   {"<area href=\"vbscript:go\" alt=x>", "<area alt=x>"},
                   {"<iframe src=\"javascript:go()\" name=f>", "<iframe name=\"f\">"}},
                  {.scripts = true});
}

// A refused area is dropped whole, as it has no text to keep; one without an address leads nowhere
// and stays.
TEST_F(LinkRewritingTest, AreasToSitesTheChildMayNotVisitGo) {
  expectRewritten({{"<map><area href=\"http://allowed.example/\" alt=a></map>",
                    "<map><area href=\"http://allowed.example/\" alt=a></map>"},
                   {"<map><area href=\"http://refused.example/\" alt=r></map>", "<map></map>"},
                   {"<map><area nohref alt=n></map>", "<map><area nohref alt=n></map>"}},
                  {});
}

// A source that stays is written as it was, not as the resolved address. In name=f/ the slash
// belongs to the unquoted value, so the frame does not count as closed by itself and the name is
// written as "f/".
TEST_F(LinkRewritingTest, FramesAreWrittenQuotedAndLoseARefusedSource) {
  expectRewritten(
      {
          {"<iframe src=http://allowed.example/f.htm width=10 allowfullscreen>",
           "<iframe src=\"http://allowed.example/f.htm\" width=\"10\" allowfullscreen=\"\">"},
          {"<IFRAME SRC='http://refused.example/' name='a\"b'>",
           "<IFRAME SRC=\"\" name=\"a&quot;b\">"},
          {"<frame src=\"http://refused.example/\" name=f/>", "<frame src=\"\" name=\"f/\">"},
          {"<frameset><frame src=\"f.htm\"></frameset>",
           "<frameset><frame src=\"f.htm\"></frameset>"},
          // An inline document would bypass every check.
          {"<iframe srcdoc=\"<a href=http://refused.example/>x</a>\" title=t>",
           "<iframe title=\"t\">"},
          {"<iframe src=\"a.htm?x=1&amp;y=2\">", "<iframe src=\"a.htm?x=1&amp;y=2\">"},
          // Sources that no site of the database holds.
          {"<iframe src=\"javascript:go()\">", "<iframe src=\"\">"},
          {"<iframe src=\"data:text/html,<script>go()</script>\">", "<iframe src=\"\">"},
      },
      {});
  // Without a user list the inline document and the source both stay, but the tag is still written
  // again with double quotes.
  expectRewritten({{"<iframe srcdoc='<b>hi</b>' src=http://refused.example/>",
                    "<iframe srcdoc=\"<b>hi</b>\" src=\"http://refused.example/\">"}},
                  {.users = false});
}

// The two settings are independent: without a user list the links stay, while blocked forms still
// lose their tags and have their fields disabled.
TEST_F(LinkRewritingTest, WithoutAUserListEveryLinkStays) {
  expectRewritten(
      {{"<a href=http://refused.example/>r</a>", "<a href=http://refused.example/>r</a>"},
       {"<area href=http://nowhere.example/>", "<area href=http://nowhere.example/>"},
       {"<form action=x><input name=q></form>", "<form action=x><input name=q></form>"}},
      {.users = false});
  expectRewritten({{"<a href=http://refused.example/>r</a><form><input name=q></form>",
                    "<a href=http://refused.example/>r</a><input disabled=\"\" name=q>"}},
                  {.forms = true, .users = false});
}

// Only the form's own end tag has a row in the table, so the end tags of button, select, textarea
// and label pass unchanged.
TEST_F(LinkRewritingTest, BlockedFormsLoseTheirTagsAndTheirFieldsAreDisabled) {
  expectRewritten(
      {
          {"<form action=\"/s\"><input name=q><button>Go</button></form>",
           "<input disabled=\"\" name=q><button disabled=\"\">Go</button>"},
          {"<select name=s><option>a<option value=b>b</select>",
           "<select disabled=\"\" name=s><option disabled=\"\">a<option disabled=\"\" "
           "value=b>b</select>"},
          {"<textarea rows=2></textarea><label for=q>L</label>",
           "<textarea disabled=\"\" rows=2></textarea><label disabled=\"\" for=q>L</label>"},
          // Right after the name, with a quoted value, the attribute changes nothing of how the
          // author's attributes read: a '>' inside a value, an attribute left without a value,
          // one whose name starts with '=', a closing '/' all stay as they were.
          {"<input title=\"a>b\">", "<input disabled=\"\" title=\"a>b\">"},
          {"<input value=>", "<input disabled=\"\" value=>"},
          {"<input value= >", "<input disabled=\"\" value= >"},
          {"<input value=a=>", "<input disabled=\"\" value=a=>"},
          {"<input type=checkbox />", "<input disabled=\"\" type=checkbox />"},
          {"<input =javascript:x>", "<input disabled=\"\" =javascript:x>"},
          {"<input/name=q>", "<input disabled=\"\"/name=q>"},
      },
      {.forms = true});
  expectRewritten({{"<form><input name=q></form>", "<form><input name=q></form>"}}, {});
}

// A page of 60 KiB with 200 links into 10 directories, half of them on a refused host: one
// lookup per directory, one read hold per input block that needs one, and every answer right,
// also for the links of a directory that holds a page-only site.
TEST_F(LinkRewritingTest, LinksOfOneDirectoryAreLookedUpOncePerPageUnderOneHoldPerBlock) {
  constexpr int kLinks = 200, kDirectories = 10, kFill = 1024;
  std::string page;
  for (int i = 0; i < kLinks; ++i) {
    // Ten directories by turns, the even ones on the allowed host. As ten is even, a link is
    // allowed exactly when its own number is even.
    const int directory = i % kDirectories;
    const char* host = directory % 2 == 0 ? "allowed.example" : "refused.example";
    page += "<p class=\"item\"><a href=\"http://" + std::string(host) + "/d" +
            std::to_string(directory) + "/page" + std::to_string(i) + ".html\">Lien " +
            std::to_string(i) + "</a> " + std::string(240, 'x') + "</p>\n";
  }
  page +=
      "<a href=\"http://one.example/only/page.htm\">A</a><a "
      "href=\"http://one.example/only/other.htm\">B</a>";
  ASSERT_GE(page.size(), 60u * 1024);

  SiteData site{1, 0, 0, 0, 0, 0};
  // Built here rather than through rewrite(), because the test needs the context's counters and
  // its endBatch().
  PageContext context(kPage, database_, user_, site);
  HtmlTagFilter filter;
  filter.setTagHandlers(kLinkTagHandlers, &context);
  StringInputBuf input(page, kFill);
  int fills = 0;
  // Stands in for the program's wait for input: the hold ends before each block is read, so
  // lookups share a hold only within one block of 1024 bytes.
  input.setBeforeFill([&] {
    context.endBatch();
    ++fills;
  });
  StringOutputBuf output;
  filter.filter(input, output);

  const std::string text = output.text();
  // Ten directories and two pages make 12 lookups for 202 links. The answers for one.example do
  // not hold for their directory, so neither page can use the other's.
  EXPECT_EQ(context.lookups(), kDirectories + 2);  // the page-only site's two pages on their own
  // A hold is taken only when a lookup follows at once, so there can be no more holds than
  // lookups.
  EXPECT_LE(context.holds(), context.lookups());
  // Once the ten directories are known, later blocks are answered from the kept answers and take
  // no hold.
  EXPECT_LT(context.holds(), fills);
  // Seven and ten share no factor, so the sample reaches all ten directories.
  for (int i = 0; i < kLinks; i += 7) {
    const bool kept = i % kDirectories % 2 == 0;
    // In an anchor that stays, the text follows the address directly. In an inert one the
    // underline tag stands between them, so this string is missing.
    const std::string asWritten = "html\">Lien " + std::to_string(i) + "</a>";
    EXPECT_EQ(text.find(asWritten) != std::string::npos, kept) << i;
  }
  EXPECT_NE(text.find("<a href=\"http://one.example/only/page.htm\">A</a>"), std::string::npos);
  EXPECT_NE(text.find("<u>B</u>"), std::string::npos);
}

}  // namespace
