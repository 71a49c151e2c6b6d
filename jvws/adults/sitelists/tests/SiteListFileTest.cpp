// Site-list files as the browser writes them and as anyone else could.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "SiteListFile.h"

namespace jv {
namespace {

using ::testing::SizeIs;

// The second line the browser writes for a page.
std::string BrowserLine(const std::string& url, const std::string& title) {
  // The address serves as both scope and start page. Both arguments go in unescaped, so neither
  // may hold a '"', which would end the value early and change the number of attributes.
  return "<QRLY URLDirLevel=\"" + url + "\" StartPage=\"" + url + "\" UrlName=\"" + title +
         "\" AccessLevel=\"2\" Icon=\"0\" EnableJava=\"0\" EnableScripts=\"1\" "
         "EnableForms=\"0\">\r\n";
}

class SiteListFileTest : public ::testing::Test {
 protected:
  // Writes the text to a file and reads it back through the real reader. EXPECT_TRUE lets the test
  // go on after a failure, so value_or supplies an empty list where dereferencing an empty
  // optional would be undefined.
  std::vector<SiteListRecord> Read(const std::string& text) {
    const std::string file = dir_.file("list.jvc");
    test::writeText(file, text);
    std::optional<std::vector<SiteListRecord>> records = ReadSiteListFile(file);
    EXPECT_TRUE(records.has_value());
    return records.value_or(std::vector<SiteListRecord>{});
  }

  test::ScratchDir dir_;
};

// The VER tag must give no record of its own. Icon 0 and scripts 1 differ from the defaults -1 and
// 0 of SiteListRecord, which shows that they come from the file.
TEST_F(SiteListFileTest, ReadsTheBrowsersFile) {
  const std::vector<SiteListRecord> records =
      Read("<VER MAJ=\"\" MIN=\"\">\r\n" + BrowserLine("http://zoo.org/animals/", "Le zoo"));
  ASSERT_THAT(records, SizeIs(1));
  const SiteListRecord& r = records[0];
  EXPECT_EQ(r.scope, "http://zoo.org/animals/");
  EXPECT_EQ(r.startPage, "http://zoo.org/animals/");
  EXPECT_EQ(r.title, "Le zoo");
  EXPECT_EQ(r.accessLevel, 2);
  EXPECT_EQ(r.icon, 0);
  EXPECT_EQ(r.javaAllowed, 0);
  EXPECT_EQ(r.scriptsAllowed, 1);
  EXPECT_EQ(r.formsAllowed, 0);
}

// Only the first tag is a site: the second has seven attributes, the third nine, the fourth stands
// in a comment and the last is named "qrlyx". The names a to h show that position alone counts.
// Among the numbers "x" reads as 0 and " 12abc" as 12, the blank skipped and the letters cut off;
// -3 stays, because making flags 0 or 1 is left to CleanSiteListRecord.
TEST_F(SiteListFileTest, TakesAttributesByPositionAndOnlyEightOfThem) {
  const std::vector<SiteListRecord> records = Read(
      "<qrly a='http://s.com/' b=http://s.com/x.htm c=\"T\" d=1 e=7 f=x g=-3 h=\" 12abc\">"
      "<QrLy StartPage=\"http://seven.com/\" 1 2 3 4 5 6>"
      "<QRLY 1 2 3 4 5 6 7 8 9>"
      "<!-- <qrly 1 http://comment.com/ 3 4 5 6 7 8> -->"
      "<p>text <qrlyx 1 2 3 4 5 6 7 8></p>");
  ASSERT_THAT(records, SizeIs(1));
  const SiteListRecord& r = records[0];
  EXPECT_EQ(r.scope, "http://s.com/");
  EXPECT_EQ(r.startPage, "http://s.com/x.htm");
  EXPECT_EQ(r.title, "T");
  EXPECT_EQ(r.accessLevel, 1);
  EXPECT_EQ(r.icon, 7);
  EXPECT_EQ(r.javaAllowed, 0);
  EXPECT_EQ(r.scriptsAllowed, -3);
  EXPECT_EQ(r.formsAllowed, 12);
}

// A missing file and a folder both count as files that cannot be opened.
TEST_F(SiteListFileTest, AFileThatCannotBeOpenedGivesNothing) {
  EXPECT_FALSE(ReadSiteListFile(dir_.file("missing.jvc")).has_value());
  EXPECT_FALSE(ReadSiteListFile(dir_.path().string()).has_value());
}

// The limit is 1,048,576 bytes. The long tag begins inside it but its '>' lies some 10 MB further
// on, so the tag is cut off and makes no record, and the site after it is never reached.
TEST_F(SiteListFileTest, HugeTagsAndManyRecordsCostAtMostTheFirstMebibyte) {
  // A 10 MB tag: nothing after the first MiB is read, nor the tag itself.
  const std::string good = BrowserLine("http://first.com/", "Premier");
  std::vector<SiteListRecord> records = Read(good + "<qrly " + std::string(10 << 20, 'a') + ">" +
                                             BrowserLine("http://late.com/", "x"));
  ASSERT_THAT(records, SizeIs(1));
  EXPECT_EQ(records[0].startPage, "http://first.com/");

  // 10,000 records: those in the first MiB are read, in order.
  std::string many;
  for (int i = 0; i < 10000; ++i)
    many += BrowserLine("http://s" + std::to_string(i) + ".com/", "S");
  // Makes sure the text really passes the limit; otherwise the bounds below would prove nothing
  // about it.
  ASSERT_GT(many.size(), kSiteListByteLimit);
  records = Read(many);
  // A line with a four-digit number has 156 bytes, so about 1048576 / 156 = 6721 records fit.
  // Lines with shorter numbers are two bytes less per missing digit, hence a margin of 1000 on
  // both sides instead of an exact count.
  const size_t whole = kSiteListByteLimit / BrowserLine("http://s1000.com/", "S").size();
  EXPECT_GE(records.size(), whole - 1000);
  EXPECT_LE(records.size(), whole + 1000);
  EXPECT_EQ(records[0].startPage, "http://s0.com/");
  EXPECT_EQ(records[1234].startPage, "http://s1234.com/");
}

// A bad start page refuses the whole record, while a bad value elsewhere is mended and the record
// kept. The two differ for text as well: a line feed in the scope empties the scope, but the title
// only loses the control characters, so " Le\r\n z\too\x7f " ends as "Le zoo".
TEST(CleanSiteListRecordTest, RefusesBadStartPagesAndMendsTheRest) {
  struct Case {
    const char* what;
    SiteListRecord in;
    bool kept;
    SiteListRecord out;
  };
  // Level 1 and picture 5 are valid but are not the fallbacks 2 and -1, so a cleaner that always
  // wrote the fallbacks would fail the first case.
  const SiteListRecord good = {"http://a.com/d/", "http://a.com/d/p.htm", "Titre", 1, 5, 0, 1, 0};
  // Changes a copy, so each case differs from the good record only in what its lambda sets.
  auto with = [&good](auto change) {
    SiteListRecord record = good;
    change(record);
    return record;
  };
  const Case cases[] = {
      {"a good record stays", good, true, good},
      {"javascript: start page",
       with([](SiteListRecord& r) { r.startPage = "javascript:alert(1)"; }),
       false,
       {}},
      {"file: start page",
       with([](SiteListRecord& r) { r.startPage = "file:///etc/"; }),
       false,
       {}},
      {"no host", with([](SiteListRecord& r) { r.startPage = "http:///p.htm"; }), false, {}},
      {"LF in the start page",
       with([](SiteListRecord& r) { r.startPage = "http://a.com/\nx"; }),
       false,
       {}},
      {"CR in the start page",
       with([](SiteListRecord& r) { r.startPage = "http://a.com/\rx"; }),
       false,
       {}},
      {"256 characters",
       with([](SiteListRecord& r) { r.startPage += std::string(256, 'x'); }),
       false,
       {}},
      {"HTTPS in capitals", with([](SiteListRecord& r) { r.startPage = "HTTPS://A.COM/"; }), true,
       with([](SiteListRecord& r) { r.startPage = "HTTPS://A.COM/"; })},
      {"a scope that is no address goes", with([](SiteListRecord& r) { r.scope = "javascript:x"; }),
       true, with([](SiteListRecord& r) { r.scope.clear(); })},
      {"LF in the scope", with([](SiteListRecord& r) { r.scope = "http://a.com/\n"; }), true,
       with([](SiteListRecord& r) { r.scope.clear(); })},
      {"access level 9", with([](SiteListRecord& r) { r.accessLevel = 9; }), true,
       with([](SiteListRecord& r) { r.accessLevel = 2; })},
      {"access level -1", with([](SiteListRecord& r) { r.accessLevel = -1; }), true,
       with([](SiteListRecord& r) { r.accessLevel = 2; })},
      {"flags become 0 or 1", with([](SiteListRecord& r) {
         // 7 and -2 both end as 1: being nonzero is what counts, not sign or size.
         r.javaAllowed = 7, r.scriptsAllowed = -2, r.formsAllowed = 0;
       }),
       true, with([](SiteListRecord& r) {
         r.javaAllowed = 1, r.scriptsAllowed = 1, r.formsAllowed = 0;
       })},
      {"picture 150", with([](SiteListRecord& r) { r.icon = 150; }), true,
       with([](SiteListRecord& r) { r.icon = -1; })},
      {"picture 149", with([](SiteListRecord& r) { r.icon = 149; }), true,
       with([](SiteListRecord& r) { r.icon = 149; })},
      {"control characters leave the title",
       with([](SiteListRecord& r) { r.title = " Le\r\n z\too\x7f "; }), true,
       with([](SiteListRecord& r) { r.title = "Le zoo"; })},
  };
  for (const Case& c : cases) {
    const std::optional<SiteListRecord> cleaned = CleanSiteListRecord(c.in);
    // ASSERT ends the test at the first wrong verdict, so the lines below never read through an
    // empty optional.
    ASSERT_EQ(cleaned.has_value(), c.kept) << c.what;
    // A refused record has no fields to compare; its expected record is just a filler.
    if (!cleaned) continue;
    EXPECT_EQ(cleaned->scope, c.out.scope) << c.what;
    EXPECT_EQ(cleaned->startPage, c.out.startPage) << c.what;
    EXPECT_EQ(cleaned->title, c.out.title) << c.what;
    EXPECT_EQ(cleaned->accessLevel, c.out.accessLevel) << c.what;
    EXPECT_EQ(cleaned->icon, c.out.icon) << c.what;
    EXPECT_EQ(cleaned->javaAllowed, c.out.javaAllowed) << c.what;
    EXPECT_EQ(cleaned->scriptsAllowed, c.out.scriptsAllowed) << c.what;
    EXPECT_EQ(cleaned->formsAllowed, c.out.formsAllowed) << c.what;
  }
}

}  // namespace
}  // namespace jv
