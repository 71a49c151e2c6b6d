// The addresses the site chooser offers: link resolution against a base, and the links of
// saved pages as a browser reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "ScratchDir.h"
#include "SiteChooserLinks.h"
#include "UrlStack.h"

namespace jv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

TEST(UrlStackTest, ResolvesAsBrowsersDo) {
  struct Case {
    const char* base;
    const char* link;
    const char* resolved;
  };
  const Case cases[] = {
      {"http://h.com/dir/page.htm", "x.htm", "http://h.com/dir/x.htm"},
      {"http://h.com/dir/page.htm", "/x", "http://h.com/x"},
      {"http://h.com/dir/page.htm", "./a/b.html", "http://h.com/dir/a/b.html"},
      {"http://h.com/dir/sub/page.htm", "../up.htm", "http://h.com/dir/up.htm"},
      {"http://h.com/dir/sub/", "../../../top.htm", "http://h.com/top.htm"},
      {"http://h.com/", "../..", "http://h.com/"},
      {"http://h.com/a/", "/../b/../../c", "http://h.com/c"},
      {"http://h.com/dir/page.htm", ".", "http://h.com/dir/"},
      {"http://h.com/dir/page.htm", "..", "http://h.com/"},
      {"http://h.com/dir/page.htm", "//cdn.org/lib/", "http://cdn.org/lib/"},
      {"https://h.com/dir/", "a.htm", "https://h.com/dir/a.htm"},
      {"http://h.com/dir/page.htm", "HTTPS://Other.COM/A", "HTTPS://Other.COM/A"},
      {"http://h.com/dir/page.htm", "  spaced.htm ", "http://h.com/dir/spaced.htm"},
      {"  http://h.com/d/  ", "e.htm", "http://h.com/d/e.htm"},
      {"http://h.com/dir/page.htm", "mailto:x@h.com", "mailto:x@h.com"},
  };
  for (const Case& c : cases) {
    // A new stack for each case, so that no base is carried over.
    UrlStack stack;
    stack.SetBase(c.base);
    EXPECT_EQ(stack.Resolve(c.link), c.resolved) << c.base << " + " << c.link;
  }
}

TEST(UrlStackTest, OnlyHttpAndHttpsAreAbsolute) {
  EXPECT_FALSE(UrlStack::IsRelative("http://a.com/"));
  EXPECT_FALSE(UrlStack::IsRelative("  HtTpS://a.com/"));
  EXPECT_TRUE(UrlStack::IsRelative("ftp://a.com/"));
  EXPECT_TRUE(UrlStack::IsRelative("javascript:go()"));
  EXPECT_TRUE(UrlStack::IsRelative("//a.com/"));
  EXPECT_TRUE(UrlStack::IsRelative("http:/a.com/"));
}

// The third Pop finds the stack empty and must give an empty string, since back() on an empty
// vector is undefined.
TEST(UrlStackTest, PopsNewestFirstThenEmpty) {
  UrlStack stack;
  stack.Push("a");
  stack.Push("b");
  EXPECT_EQ(stack.Pop(), "b");
  EXPECT_EQ(stack.Pop(), "a");
  EXPECT_EQ(stack.Pop(), "");
}

// Runs the tests on real files in a scratch folder, so that opening, reading and link finding are
// tried together. Google Test builds the fixture anew for each test.
class SiteChooserLinksTest : public ::testing::Test {
 protected:
  // The addresses offered for one page holding `html`.
  std::vector<std::string> Offered(const std::string& html, SiteChooserLinks::OnDesk onDesk = {}) {
    const std::string page = dir_.file("page.htm");
    test::writeText(page, html);
    // The reader is made for this page alone: addresses add up over the ReadFiles calls on one
    // object, and those of an earlier case would show up in the next.
    SiteChooserLinks links(std::move(onDesk));
    EXPECT_TRUE(links.ReadFiles({page}));
    return links.Addresses();
  }

  test::ScratchDir dir_;
};

TEST_F(SiteChooserLinksTest, OffersTheLinksABrowserFollows) {
  struct Case {
    const char* what;
    std::string html;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"no base: absolute links only",
       R"(<a href="http://a.com/">A</a> <a href="rel.htm">r</a> <A HREF='/root'>r</A>)",
       {"http://a.com/"}},
      {"base page: its directory, its root, one up",
       R"(<base href="http://h.com/d/e/page.htm"><a href="x.htm"></a><a href="/top.htm"></a>)"
       R"(<a href="../up/">u</a><a href=./here.html>h</a>)",
       {"http://h.com/d/e/page.htm", "http://h.com/d/e/x.htm", "http://h.com/top.htm",
        "http://h.com/d/up/", "http://h.com/d/e/here.html"}},
      {"a base after the links still resolves them",
       R"(<a href="first.htm">1</a><base href="http://h.com/d/"><a href="second.htm">2</a>)",
       {"http://h.com/d/", "http://h.com/d/second.htm", "http://h.com/d/first.htm"}},
      {"only the first base counts",
       R"(<base href="http://one.com/"><base href="http://two.com/"><a href="p.htm">p</a>)",
       {"http://one.com/", "http://one.com/p.htm"}},
      {"a relative base leaves relative links out",
       R"(<base href="local/"><a href="p.htm">p</a><a href="http://a.com/">a</a>)",
       {"http://a.com/"}},
      {"comments hide links",
       R"(<!-- <a href="http://hidden.com/"> --><a href="http://shown.com/">s</a>)"
       R"(<!--> <a href="http://after-empty-comment.com/">)",
       {"http://shown.com/", "http://after-empty-comment.com/"}},
      {"script bodies hide links",
       R"(<script>document.write('<a href="http://script.com/">');</script>)"
       R"(<a href="http://page.com/">p</a>)",
       {"http://page.com/"}},
      {"a quoted '>' does not end the tag",
       R"(<a title="a > b" href="http://quoted.com/">q</a>)",
       {"http://quoted.com/"}},
      {"queries are never offered",
       R"(<base href="http://h.com/"><a href="http://a.com/?x=1">1</a><a href="find?q=2">2</a>)"
       R"(<a href="http://b.com/page">b</a>)",
       {"http://h.com/", "http://b.com/page"}},
      {"letter case makes no other address",
       R"(<a href="http://Same.com/A">1</a><a href="HTTP://same.com/a">2</a>)",
       {"http://Same.com/A"}},
      {"other schemes are dropped",
       R"(<base href="http://h.com/"><a href="javascript:go">j</a><a href="mailto:a@b.c">m</a>)"
       R"(<a href="ftp://f.com/">f</a><a href="file:///etc/passwd">f</a><a href="https://s.com/">s</a>)",
       {"http://h.com/", "https://s.com/"}},
      {"character references are read, tabs and line ends dropped",
       "<a href=\"http://a.com/x&amp;y\">1</a><a href=\"http://b.com/\n\tpage\">2</a>",
       {"http://a.com/x&y", "http://b.com/page"}},
      {"a byte 0xFF is text",
       "<a href=\"http://before.com/\">\xFF\xFF</a><a href=\"http://after.com/\">a</a>",
       {"http://before.com/", "http://after.com/"}},
      {"addresses over 255 characters are no sites",
       "<a href=\"http://a.com/" + std::string(250, 'x') + "\">long</a>",
       {}},
      {"links without an address", R"(<a name="top">t</a><a href="">e</a><a href>n</a>)", {}},
  };
  for (const Case& c : cases) {
    // The order is left open here, because a link held back for its base may come after later
    // ones. The count is not, so an address offered twice fails.
    EXPECT_THAT(Offered(c.html), UnorderedElementsAreArray(c.offered)) << c.what;
  }
}

// The predicate tells whether an address is already on the desk, and a true keeps it out of the
// offer. The lambda holds only a reference to the set, which must therefore outlive the call.
TEST_F(SiteChooserLinksTest, AddressesOnTheDeskAreNotOffered) {
  const std::set<std::string> desk = {"http://desk.com/"};
  auto onDesk = [&desk](const std::string& url) { return desk.count(url) > 0; };
  EXPECT_THAT(Offered(R"(<a href="http://desk.com/">d</a><a href="http://new.com/">n</a>)", onDesk),
              ElementsAre("http://new.com/"));
}

TEST_F(SiteChooserLinksTest, ReadsShortcutsAndPagesTogetherAndNamesUnreadableFiles) {
  const std::string shortcut = dir_.file("Site.URL");
  test::writeText(shortcut, "[InternetShortcut]\r\nURL=http://shortcut.com/\r\n");
  const std::string relativeShortcut = dir_.file("rel.url");
  test::writeText(relativeShortcut, "[InternetShortcut]\nURL=page.htm\n");
  const std::string page = dir_.file("page.html");
  test::writeText(page, R"(<a href="http://shortcut.com/">again</a><a href="http://p.com/">p</a>)");
  std::vector<std::string> unreadable;
  SiteChooserLinks links;
  const bool lastPage = links.ReadFiles(
      {shortcut, "", dir_.file("missing.url"), relativeShortcut, page, dir_.file("noextension")},
      [&unreadable](const std::string& name) { unreadable.push_back(name); });
  EXPECT_TRUE(lastPage);
  EXPECT_THAT(links.Addresses(), ElementsAre("http://shortcut.com/", "http://p.com/"));
  EXPECT_THAT(unreadable, ElementsAre(dir_.file("missing.url")));

  SiteChooserLinks second;
  // The result speaks for the last page of the call: "page.html" is read and its links are kept,
  // yet the missing "gone.htm" after it makes the result false.
  EXPECT_FALSE(second.ReadFiles({page, dir_.file("gone.htm")}));
  std::filesystem::create_directory(dir_.path() / "folder.htm");
  EXPECT_FALSE(second.ReadFiles({dir_.file("folder.htm")}));  // a folder is no page
  // Neither failed read takes away what the first page gave.
  EXPECT_THAT(second.Addresses(), ElementsAre("http://shortcut.com/", "http://p.com/"));
}

}  // namespace
}  // namespace jv
