/*
 * Checks the readers of the product's registry settings. A setting is stored as text through
 * RegistryStore::forDataRoot() under ProductKeyPath(section), then read back through its typed
 * reader. The fixture points JOYVALE_ROOT at a scratch folder before the test body runs, so the
 * store starts without values; the expectations for a missing value therefore have to come before
 * the first put().
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "ProductSettings.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "StringTable.h"

namespace jv {
namespace {

class ProductSettingsTest : public ::testing::Test {
 protected:
  test::ScratchDir dir_;
  // Declared after dir_ because its initialiser reads dir_.path(). Destruction runs in reverse, so
  // the variable is put back before the folder goes.
  test::ScopedEnv root_{"JOYVALE_ROOT", dir_.path().string()};
  const std::string general_ = "Paramètres généraux";

  void put(const std::string& section, const std::string& name, const std::string& text) {
    ASSERT_EQ(RegistryStore::forDataRoot().setString(Hive::LocalMachine, ProductKeyPath(section),
                                                     name, text),
              REG_OK);
  }
};

TEST_F(ProductSettingsTest, KeysLieUnderTheProductKey) {
  EXPECT_EQ(ProductKeyPath(""), "Software\\Quorly\\Joyvale");
  EXPECT_EQ(ProductKeyPath(general_), "Software\\Quorly\\Joyvale\\Paramètres généraux");
  std::string bytes = "left alone";
  EXPECT_EQ(QueryProductValue(general_, "Missing", &bytes), REG_NOT_FOUND);
  EXPECT_EQ(bytes, "left alone");
}

// The desk program's texts come first where its table leads the lookup chain.
TEST_F(ProductSettingsTest, TheLookupChainNamesTheKey) {
  static const StringEntry kRenamed[] = {{59153, "Maker"}};
  StringTable::registerModule("ProductSettingsTestDesk", kRenamed, 1);
  const std::vector<std::string> saved = StringTable::chain();
  StringTable::setChain({"ProductSettingsTestDesk"});
  // The chain is changed through static calls and would reach later tests, so the path is only
  // computed here and compared once chain and module are restored.
  const std::string path = ProductKeyPath("");
  StringTable::setChain(saved);
  StringTable::unregisterModule("ProductSettingsTestDesk", kRenamed);
  EXPECT_EQ(path, "Software\\Maker\\Joyvale");
}

TEST_F(ProductSettingsTest, IntegersReadAsAtoiReadsThem) {
  struct Case {
    const char* text;
    int expected;
  };
  // Leading blanks are skipped, reading stops at the first non-digit, and text without digits
  // gives 0. Numbers beyond int are clamped, where std::atoi itself promises nothing.
  const Case cases[] = {{"1", 1}, {"-1", -1}, {"  42abc", 42},          {"yes", 0},
                        {"", 0},  {"+7", 7},  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(SettingInt(c.text), c.expected) << c.text;
  // The length 9 keeps the NUL and "junk" in the string (4 + 1 + 4); the result ends before the
  // NUL.
  EXPECT_EQ(SettingText(std::string("text\0junk", 9)), "text");
}

TEST_F(ProductSettingsTest, TheInstallPathIsAnAbsolutePathOfAtMost260Bytes) {
  EXPECT_EQ(InstallPathSetting(), std::nullopt);  // missing
  struct Case {
    std::string stored;
    std::optional<std::string> expected;
  };
  // The limit applies to the stored text: 1 + 258 characters and a NUL make 260. The slash added
  // to the result is not counted, while one more 'a' is refused.
  const std::string longest = "/" + std::string(258, 'a');  // 260 bytes with its NUL
  const Case cases[] = {
      {"/opt/joyvale/JVC", "/opt/joyvale/JVC/"},
      {"/opt/joyvale/JVC/", "/opt/joyvale/JVC/"},
      {longest, longest + "/"},
      {longest + "a", std::nullopt},
      {"", std::nullopt},
      {"joyvale/JVC", std::nullopt},
  };
  for (const Case& c : cases) {
    put("", "Install Path", c.stored);
    EXPECT_EQ(InstallPathSetting(), c.expected) << c.stored;
  }
}

TEST_F(ProductSettingsTest, TheDisplayScaleIsOffOnlyWhenTheSettingReadsZero) {
  EXPECT_TRUE(ScaleDisplaySetting());  // missing: the default 1
  struct Case {
    const char* stored;
    bool expected;
  };
  // "no" and "" hold no digits and read as 0, so they switch scaling off; the default 1 is for a
  // missing value only.
  const Case cases[] = {{"0", false}, {"1", true}, {"2", true}, {"no", false}, {"", false}};
  for (const Case& c : cases) {
    put(general_, "ScaleDisplay", c.stored);
    EXPECT_EQ(ScaleDisplaySetting(), c.expected) << c.stored;
  }
}

}  // namespace
}  // namespace jv
