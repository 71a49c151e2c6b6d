/*
 * Checks that InternetShortcut writes and reads the address and icon of .url files, with
 * PrivateProfile as a second reader of the same file.
 */
#include <gtest/gtest.h>

#include "InternetShortcut.h"
#include "PrivateProfile.h"
#include "ScratchDir.h"

namespace jv {
namespace {

TEST(InternetShortcutTest, AddressAndIconRoundTripBesideOtherSections) {
  test::ScratchDir root;
  test::ScopedEnv rootVariable("JOYVALE_ROOT", root.path().string());
  std::string file = root.file("Mon site.url");
  test::writeText(file, "[SiteSettings]\r\nTitle=Mon site\r\n");
  ASSERT_TRUE(InternetShortcut::setUrl(file, "http://exemple.fr/page?a=1&b=%20"));
  ASSERT_TRUE(InternetShortcut::setIcon(file, {"/usr/share/pixmaps/site.png", 3}));

  EXPECT_EQ(InternetShortcut::url(file), "http://exemple.fr/page?a=1&b=%20");
  EXPECT_EQ(InternetShortcut::icon(file), (IconLocation{"/usr/share/pixmaps/site.png", 3}));
  // Writing the shortcut must leave sections that were already in the file as they were.
  EXPECT_EQ(profileString(file, "SiteSettings", "Title", ""), "Mon site");
  EXPECT_EQ(profileString(file, "InternetShortcut", "URL", ""), "http://exemple.fr/page?a=1&b=%20");
}

TEST(InternetShortcutTest, ReadsShortcutsMadeElsewhere) {
  test::ScratchDir root;
  test::ScopedEnv rootVariable("JOYVALE_ROOT", root.path().string());
  std::string file = root.file("site.url");
  test::writeText(file,
                  "[DEFAULT]\r\nBASEURL=http://a.fr/\r\n"
                  "[internetshortcut]\r\nurl=http://a.fr/\r\nIconIndex=-2\r\n");
  // Section and key are in lower case here, so the lookup has to ignore case.
  EXPECT_EQ(InternetShortcut::url(file), "http://a.fr/");
  // An index without an icon file is still reported, beside an empty path.
  EXPECT_EQ(InternetShortcut::icon(file), (IconLocation{"", -2}));
  EXPECT_EQ(InternetShortcut::url(root.file("missing.url")), "");
  // Written as it is, the line break would start a section [x] in the file, so the address is
  // refused.
  EXPECT_FALSE(InternetShortcut::setUrl(file, "http://a.fr/\r\n[x]"));
}

}  // namespace
}  // namespace jv
