// Default titles of web sites made from their addresses.
#include <gtest/gtest.h>

#include <string>

#include "DeskStrings.h"
#include "MakeTitleFromUrl.h"
#include "Settings.h"
#include "TestRoot.h"

namespace {

class MakeTitleFromUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(jv::WriteSettingString(jv::DeskString(jv::IDS_GENERAL_SECTION),
                                     jv::DeskString(jv::IDS_DOMAIN_TYPES), ".com^.org^.fr"),
              0);
  }
  static std::string title(const char* address, unsigned size = 64) {
    std::string out(size, 'x');
    EXPECT_EQ(jv::MakeTitleFromUrl(address, out.data(), size), out.data());
    return std::string(out.c_str());
  }

  jv::test::TestRoot root_;
};

TEST_F(MakeTitleFromUrlTest, TitlesOfAddresses) {
  const struct {
    const char* address;
    const char* title;
  } cases[] = {
      {"http://www.zoo.com/games/index.html", "zoo games"},
      {"HTTPS://WWW.ZOO.COM", "ZOO"},        // suffix matched on the lower-cased host
      {"www.zoo.org/", "zoo"},               // "www." goes without a scheme
      {"ftp://zoo.com", "ftp   zoo com"},    // only http and https schemes go
      {"zoo.com/page.htm", "zoo page htm"},  // only ".html" marks a page name
      {"zoo.com:8080/x", "zoo com 8080 x"},  // a host with a port ends in no suffix
      {"", ""},
      {"http://www.zoo.fr/a/b/", "zoo a b"},
      {"index.html", "index html"},  // the page's '/' would be the first byte
      {"https://zoo.com/index.html", "zoo"},
  };
  for (const auto& c : cases) EXPECT_EQ(title(c.address), c.title) << c.address;
}

TEST_F(MakeTitleFromUrlTest, NullAddressGivesNullAndAZeroedBuffer) {
  char out[8] = "garbage";
  EXPECT_EQ(jv::MakeTitleFromUrl(nullptr, out, sizeof out), nullptr);
  EXPECT_EQ(std::string(out, sizeof out), std::string(8, '\0'));
}

TEST_F(MakeTitleFromUrlTest, CutsToSizeAtACharacterBoundary) {
  // "http://www.été.com/ça" gives "été ça": é is two bytes.
  EXPECT_EQ(title("http://www.\xC3\xA9t\xC3\xA9.com/\xC3\xA7"
                  "a",
                  64),
            "\xC3\xA9t\xC3\xA9 \xC3\xA7"
            "a");
  EXPECT_EQ(title("http://www.\xC3\xA9t\xC3\xA9.com/", 6), "\xC3\xA9t\xC3\xA9");  // 5 bytes fit
  EXPECT_EQ(title("http://www.\xC3\xA9t\xC3\xA9.com/", 5), "\xC3\xA9t");          // not half an é
  EXPECT_EQ(title("http://www.zoo.com/games", 4), "zoo");
  EXPECT_EQ(title("http://www.zoo.com", 1), "");
}

TEST_F(MakeTitleFromUrlTest, DomainTypesInTheirOrder) {
  ASSERT_EQ(jv::WriteSettingString(jv::DeskString(jv::IDS_GENERAL_SECTION),
                                   jv::DeskString(jv::IDS_DOMAIN_TYPES), "com^.co.uk^.uk"),
            0);
  EXPECT_EQ(jv::RemoveDomainType("Shop.CO.UK"), "Shop");
  EXPECT_EQ(jv::RemoveDomainType("telecom"), "tele");  // written without its dot
  EXPECT_EQ(jv::RemoveDomainType("uk"), "uk");         // ".uk" is longer than the host
  EXPECT_EQ(jv::StripSchemeAndWww("HTTP://Www.Zoo.com/X"), "Zoo.com/X");
  EXPECT_EQ(jv::StripSchemeAndWww("https://www.zoo.com", "https://"), "zoo.com");
}

}  // namespace
