/*
 * Checks how settings are kept as registry values under the product key: integers and texts as
 * text with its NUL, dwords as four bytes, and the online service password in a file of its own.
 * The fixture's Put and Raw go past the settings functions to the store, so the stored bytes and
 * the reading of them are tested separately. A read both returns a result code and fills its
 * output, with the caller's default when the value is missing, does not fit or the store cannot be
 * opened. CRegistrySettings adds a key that stays open until a write closes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CRegistrySettings.h"
#include "DeskStrings.h"
#include "ProductSettings.h"
#include "RegistryStore.h"
#include "SecretSetting.h"
#include "Settings.h"
#include "TestRoot.h"

namespace jv {
namespace {

using Bytes = std::vector<uint8_t>;

// The whole length is copied, NULs included, so callers pass a counted text such as ("-1", 3) to
// get the ending NUL as a byte.
Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  test::TestRoot root_;
  const std::string general_ = DeskString(IDS_GENERAL_SECTION);

  RegistryStore& Store() { return RegistryStore::forDataRoot(); }
  // The type and the bytes are given separately, so a test can store data that does not match its
  // type. A failed check in here returns from Put only; the calling test goes on, marked as
  // failed.
  void Put(const std::string& section, const std::string& name, RegType type, const Bytes& data) {
    ASSERT_EQ(Store().setValue(Hive::LocalMachine, ProductKeyPath(section), name, type, data),
              REG_OK);
  }
  std::optional<RegValue> Raw(const std::string& section, const std::string& name) {
    RegValue value;
    if (Store().queryValue(Hive::LocalMachine, ProductKeyPath(section), name, value) != REG_OK) {
      return std::nullopt;
    }
    return value;
  }
};

TEST_F(SettingsStoreTest, KeyPathsFollowTheProductKey) {
  // An empty section means the product key itself, with no backslash after it.
  EXPECT_EQ(ProductKeyPath(""), "Software\\Quorly\\Joyvale");
  EXPECT_EQ(ProductKeyPath(general_), "Software\\Quorly\\Joyvale\\Paramètres généraux");
}

TEST_F(SettingsStoreTest, IntegersAreReadFromTheirLeadingNumber) {
  struct Case {
    std::optional<std::string> stored;  // no value: absent
    int def;
    int expected;
    long rc;
  };
  // The default counts only when the value is absent: a stored empty text with default 7 still
  // reads as 0. Numbers too large for an int stop at its limits.
  const Case cases[] = {
      {"1", 1, 1, REG_OK},
      {"yes", 1, 0, REG_OK},  // text that does not begin with a number reads as 0
      {std::nullopt, 1, 1, REG_NOT_FOUND},
      {"-1", 5, -1, REG_OK},
      {"  42abc", 0, 42, REG_OK},
      {"", 7, 0, REG_OK},
      {"99999999999", 0, INT_MAX, REG_OK},
      {"-99999999999", 0, INT_MIN, REG_OK},
  };
  const std::string name = DeskString(IDS_SECURITY);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>"));
    // Removes what the case before stored; otherwise the absent case would find the text "yes".
    Store().deleteValue(Hive::LocalMachine, ProductKeyPath(general_), name);
    if (c.stored) {
      std::string text = *c.stored;
      // The extra byte is the ending NUL, so "1" is stored as two bytes.
      Put(general_, name, REG_SZ, Bytes(text.c_str(), text.c_str() + text.size() + 1));
    }
    // No case expects this number, so an output left untouched would show.
    int value = -12345;
    EXPECT_EQ(ReadSettingInt(general_, name, &value, c.def), c.rc);
    EXPECT_EQ(value, c.expected);
  }
}

TEST_F(SettingsStoreTest, IntegersAndTextsAreStoredAsTextWithTheirNul) {
  ASSERT_EQ(WriteSettingInt(general_, DeskString(IDS_VERSION), -1), REG_OK);
  std::optional<RegValue> version = Raw(general_, "Version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->type, REG_SZ);
  // Three bytes: the minus sign, the digit and the NUL.
  EXPECT_EQ(version->data, BytesOf(std::string("-1", 3)));

  ASSERT_EQ(WriteSettingString(general_, "DomainTypes", "com,org"), REG_OK);
  // Value names are found whatever their case, here written as DomainTypes and looked up in small
  // letters.
  std::optional<RegValue> domains = Raw(general_, "domaintypes");
  ASSERT_TRUE(domains);
  EXPECT_EQ(domains->type, REG_SZ);
  EXPECT_EQ(domains->data, BytesOf(std::string("com,org", 8)));

  std::string text;
  EXPECT_EQ(ReadSettingString(general_, "DOMAINTYPES", &text, "x"), REG_OK);
  EXPECT_EQ(text, "com,org");
}

TEST_F(SettingsStoreTest, LongTextsAreReadWhole) {
  // Longer than any reader's buffer of the earlier edition (300 bytes for settings).
  const std::string path = "/" + std::string(400, 'p') + "/JVC/";
  ASSERT_EQ(WriteSettingString("", DeskString(IDS_INSTALL_PATH), path), REG_OK);
  std::string read;
  EXPECT_EQ(ReadSettingString("", DeskString(IDS_INSTALL_PATH), &read, "default"), REG_OK);
  EXPECT_EQ(read, path);
  // The digits come after 500 spaces, so a read cut at 300 bytes would see only spaces and give 0.
  ASSERT_EQ(WriteSettingString(general_, "Number", std::string(500, ' ') + "17"), REG_OK);
  int number = 0;
  EXPECT_EQ(ReadSettingInt(general_, "Number", &number, 3), REG_OK);
  EXPECT_EQ(number, 17);
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault) {
  std::string text = "old";
  EXPECT_EQ(ReadSettingString(general_, "AOLScreenName", &text, "def"), REG_NOT_FOUND);
  EXPECT_EQ(text, "def");
  uint32_t dword = 99;
  EXPECT_EQ(ReadSettingDword("Accessories", "NumAccessories", &dword, 0), REG_NOT_FOUND);
  EXPECT_EQ(dword, 0u);
}

TEST_F(SettingsStoreTest, ReadsTakeTheRawBytesWhateverTheType) {
  // The four bytes are the character 4 and three NULs. Read as text they give 4, while as a dword
  // they would give 0x34.
  Put(general_, "StoredAsDword", REG_DWORD, {'4', 0, 0, 0});
  Put(general_, "StoredAsBinary", REG_BINARY, {'1', '2', 0, 'x'});
  int value = 0;
  EXPECT_EQ(ReadSettingInt(general_, "StoredAsDword", &value, 0), REG_OK);
  EXPECT_EQ(value, 4);
  std::string text;
  EXPECT_EQ(ReadSettingString(general_, "StoredAsBinary", &text, ""), REG_OK);
  EXPECT_EQ(text, "12");  // up to the first NUL
  uint32_t dword = 0;
  EXPECT_EQ(ReadSettingDword(general_, "StoredAsBinary", &dword, 5), REG_OK);
  // The bytes 31 32 00 78 with the lowest first: unlike a text read, this one does not stop at the
  // NUL and includes the x.
  EXPECT_EQ(dword, 0x78003231u);
}

TEST_F(SettingsStoreTest, DwordsAreFourLittleEndianBytes) {
  ASSERT_EQ(WriteSettingDword(general_, DeskString(IDS_ICON_VIEW_STYLE), 0x01020304), REG_OK);
  std::optional<RegValue> raw = Raw(general_, "IconViewStyle");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->type, REG_DWORD);
  EXPECT_EQ(raw->data, (Bytes{4, 3, 2, 1}));
  uint32_t dword = 0;
  EXPECT_EQ(ReadSettingDword(general_, "IconViewStyle", &dword, 9), REG_OK);
  EXPECT_EQ(dword, 0x01020304u);

  // A shorter value fills the low bytes; a longer one does not fit and gives the default.
  Put("Browser", "ConnectMode", REG_SZ, {'1', 0});
  EXPECT_EQ(ReadSettingDword("Browser", "ConnectMode", &dword, 9), REG_OK);
  // The stored bytes are 31 00. The variable still held 0x01020304 from the read before, so the
  // result also shows that the high bytes are cleared.
  EXPECT_EQ(dword, 0x31u);
  // Four digits and the NUL make five bytes, one more than a dword holds.
  Put("Browser", "ConnectMode", REG_SZ, BytesOf(std::string("1234", 5)));
  EXPECT_EQ(ReadSettingDword("Browser", "ConnectMode", &dword, 9), REG_MORE_DATA);
  EXPECT_EQ(dword, 9u);
}

TEST_F(SettingsStoreTest, OpenCreatesTheSectionKeyAndKeepsAnOpenKey) {
  CRegistrySettings settings;
  ASSERT_EQ(settings.Open("MRUs"), REG_OK);
  // Opening alone creates the key, before any value is written to it.
  EXPECT_EQ(Store().openKey(Hive::LocalMachine, "Software\\Quorly\\Joyvale\\MRUs"), REG_OK);
  // While a key is open, every operation works on it, whatever section it names.
  ASSERT_EQ(settings.WriteString("Other", "LastWavePath", "/a.wav"), REG_OK);
  EXPECT_TRUE(Raw("MRUs", "LastWavePath"));
  EXPECT_FALSE(Raw("Other", "LastWavePath"));
  // The write closed the key; the next one opens its own section.
  ASSERT_EQ(settings.WriteString("Other", "LastWavePath", "/b.wav"), REG_OK);
  EXPECT_TRUE(Raw("Other", "LastWavePath"));
}

TEST_F(SettingsStoreTest, AStoreThatCannotOpenGivesDefaultsAndItsError) {
  test::TestRoot broken;
  // A folder stands where the database file belongs, so opening the store fails.
  std::filesystem::create_directories(broken.root() / "registry.db");  // not a database file
  int value = 0;
  // The output gets the default just as for a missing value; only the result code tells the two
  // apart.
  EXPECT_EQ(ReadSettingInt(general_, "PlaySound", &value, 1), REG_STORE_FAILED);
  EXPECT_EQ(value, 1);
  std::string text;
  EXPECT_EQ(ReadSettingString(general_, "AOLScreenName", &text, "def"), REG_STORE_FAILED);
  EXPECT_EQ(text, "def");
  EXPECT_EQ(WriteSettingInt(general_, "PlaySound", 0), REG_STORE_FAILED);
}

TEST_F(SettingsStoreTest, TheOnlineServicePasswordStaysOutOfTheStore) {
  const std::string name = DeskString(IDS_AOL_PASSWORD);
  // A clear value left by an earlier edition is dropped by the first write.
  Put(general_, name, REG_SZ, BytesOf(std::string("6F6C64", 7)));
  ASSERT_EQ(WriteSettingString(general_, name, "736563726574"), REG_OK);
  // The write has to remove the old value as well as store the secret elsewhere, or the clear text
  // would stay in the store.
  EXPECT_FALSE(Raw(general_, name));

  const std::filesystem::path file = root_.root() / "secrets" / "AOLPassword";
  // The name is matched whatever its case, but the file keeps one fixed spelling, so every
  // spelling leads to the same secret.
  const std::optional<SecretSetting> secret = SecretSetting::Find(general_, "aolpassword");
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->File(), file);
  EXPECT_EQ(test::ReadFile(file), "736563726574");
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits: 0600 lets only the owner read and
  // write, and the folder's 0700 lets only the owner enter.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  std::string read;
  EXPECT_EQ(ReadSettingString(general_, "AOLPASSWORD", &read, ""), REG_OK);
  EXPECT_EQ(read, "736563726574");
  ASSERT_EQ(WriteSettingString(general_, name, ""), REG_OK);
  // A stored empty password is a value, not a missing one, so the read succeeds and the default is
  // not used.
  EXPECT_EQ(ReadSettingString(general_, name, &read, "def"), REG_OK);
  EXPECT_EQ(read, "");

  // Another section's value of that name is an ordinary setting.
  EXPECT_FALSE(SecretSetting::Find("Browser", name));
}

// An older secret file that others could read, or a link in its place, is replaced by a file
// only its owner reads; the link's target is left alone.
TEST_F(SettingsStoreTest, ASecretIsNeverWrittenWhereOthersReadIt) {
  const std::string name = DeskString(IDS_AOL_PASSWORD);
  const std::filesystem::path file = root_.root() / "secrets" / "AOLPassword";
  const std::filesystem::path elsewhere = root_.base() / "elsewhere";
  test::WriteFile(elsewhere, "public");
  for (bool link : {false, true}) {
    // Clears what the first round left. On a link this removes the link itself, not its target.
    std::filesystem::remove(file);
    if (link) {
      std::filesystem::create_symlink(elsewhere, file);
    } else {
      test::WriteFile(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    ASSERT_EQ(WriteSettingString(general_, name, "736563726574"), REG_OK) << link;
    struct stat info;
    // lstat does not follow links, so a link left in place would fail the regular file check
    // instead of passing for its target.
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << link;
    EXPECT_EQ(info.st_mode & 07777, 0600u) << link;
    EXPECT_EQ(test::ReadFile(file), "736563726574");
  }
  // Writing through the link would have put the password into this file.
  EXPECT_EQ(test::ReadFile(elsewhere), "public");
}

TEST_F(SettingsStoreTest, AnUnwrittenSecretGivesTheDefault) {
  std::string read = "x";
  // With neither a secret file nor a stored value, the read behaves as for an ordinary missing
  // setting.
  EXPECT_EQ(ReadSettingString(general_, DeskString(IDS_AOL_PASSWORD), &read, "def"), REG_NOT_FOUND);
  EXPECT_EQ(read, "def");
}

}  // namespace
}  // namespace jv
