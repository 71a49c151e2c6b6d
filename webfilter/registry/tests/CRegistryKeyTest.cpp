/*
 * Checks CRegistryKey against a real RegistryStore. Tests go through the holder on one side and
 * the store on the other, so a value written by one is read back by the other. The held key is
 * private, so tests tell which one it is by reading a marker value through it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CRegistryKey.h"
#include "RegistryStore.h"
#include "ScratchDir.h"

namespace jv {
namespace {

const std::string kProduct = "SOFTWARE\\Quorly\\Joyvale";
// Built from kProduct, so it has to stay below it: constants in one file are initialized from top
// to bottom.
const std::string kBrowser = kProduct + "\\Browser";

class CRegistryKeyTest : public ::testing::Test {
 protected:
  RegistryStore& store() { return RegistryStore::forDataRoot(); }

  test::ScratchDir root_;
  // Takes its path from root_, so root_ must be declared first; members are destroyed in reverse,
  // which ends env_ while the directory object still exists.
  test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
};

TEST_F(CRegistryKeyTest, CreateTellsWhetherTheKeyIsNewAndHoldsIt) {
  CRegistryKey key;
  RegDisposition disposition{};
  ASSERT_EQ(key.Create(Hive::LocalMachine, kBrowser, &disposition), REG_OK);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Nobody created the parent by itself, so finding it shows that Create made the missing levels.
  EXPECT_EQ(store().openKey(Hive::LocalMachine, kProduct), REG_OK);
  ASSERT_EQ(key.SetDWordValue(7, "Count", REG_DWORD), REG_OK);

  CRegistryKey again;
  // The same path in other letter case must reach the same key, as "count" below must reach
  // "Count".
  ASSERT_EQ(again.Create(Hive::LocalMachine, "software\\QUORLY\\joyvale\\browser", &disposition),
            REG_OK);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  uint32_t count = 0;
  EXPECT_EQ(again.QueryDWordValue(&count, "count"), REG_OK);
  EXPECT_EQ(count, 7u);
}

TEST_F(CRegistryKeyTest, AFailedCreateOrOpenKeepsTheKeyHeldBefore) {
  // No Create comes before the Open below, so this call also has to bring the key into being.
  ASSERT_EQ(store().setDword(Hive::LocalMachine, kProduct, "Marker", 42), REG_OK);
  CRegistryKey key;
  ASSERT_EQ(key.Open(Hive::LocalMachine, kProduct), REG_OK);

  EXPECT_EQ(key.Open(Hive::LocalMachine, kProduct + "\\Missing"), REG_NOT_FOUND);
  // The path exists, but only under the other hive: hive and path together identify a key.
  EXPECT_EQ(key.Open(Hive::CurrentUser, kProduct), REG_NOT_FOUND);
  // The literal holds two backslashes in a row, which leaves an empty name between them.
  EXPECT_EQ(key.Create(Hive::LocalMachine, "Bad\\\\Name"), REG_INVALID_PARAMETER);

  uint32_t marker = 0;
  // The marker was stored only under the first key, so reading 42 shows that none of the three
  // failures replaced it.
  EXPECT_EQ(key.QueryDWordValue(&marker, "Marker"), REG_OK);
  EXPECT_EQ(marker, 42u);
}

TEST_F(CRegistryKeyTest, ASuccessfulOpenReplacesTheKeyAndCloseForgetsIt) {
  // The same path and name in both hives, differing only in the number, so the value read tells
  // which key is held.
  ASSERT_EQ(store().setDword(Hive::LocalMachine, kProduct, "Where", 1), REG_OK);
  ASSERT_EQ(store().setDword(Hive::CurrentUser, kProduct, "Where", 2), REG_OK);
  CRegistryKey key;
  EXPECT_EQ(key.Close(), REG_OK);  // nothing held
  ASSERT_EQ(key.Open(Hive::LocalMachine, kProduct), REG_OK);
  ASSERT_EQ(key.Open(Hive::CurrentUser, kProduct), REG_OK);
  uint32_t where = 0;
  EXPECT_EQ(key.QueryDWordValue(&where, "Where"), REG_OK);
  EXPECT_EQ(where, 2u);

  EXPECT_EQ(key.Close(), REG_OK);
  EXPECT_FALSE(key.IsOpen());
  char text[8];
  uint32_t length = sizeof text;
  EXPECT_EQ(key.QueryDWordValue(&where, "Where"), CRegistryKey::kNoKeyHeld);
  EXPECT_EQ(key.QueryStringValue(text, "Where", &length), CRegistryKey::kNoKeyHeld);
  EXPECT_EQ(key.SetDWordValue(1, "Where", REG_DWORD), CRegistryKey::kNoKeyHeld);
}

TEST_F(CRegistryKeyTest, SetDWordValueWritesFourLittleEndianBytesOfTheAskedType) {
  CRegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, kProduct), REG_OK);
  const struct {
    uint32_t type;
    RegType stored;
  } cases[] = {
      {REG_DWORD, REG_DWORD}, {REG_BINARY, REG_BINARY}, {REG_SZ, REG_BINARY}, {0, REG_BINARY}};
  // Each pass overwrites the same value, so the stored type has to change along with the data.
  // Types other than REG_DWORD, even 0, end up as REG_BINARY.
  for (const auto& c : cases) {
    ASSERT_EQ(key.SetDWordValue(0x11223344, "Value", c.type), REG_OK);
    RegValue value;
    ASSERT_EQ(store().queryValue(Hive::LocalMachine, kProduct, "Value", value), REG_OK);
    EXPECT_EQ(value.type, c.stored) << c.type;
    EXPECT_EQ(value.data, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11})) << c.type;
  }
}

TEST_F(CRegistryKeyTest, QueryDWordValueReadsAtMostFourBytesOfAnyType) {
  CRegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, kProduct), REG_OK);
  ASSERT_EQ(store().setValue(Hive::LocalMachine, kProduct, "Two", REG_BINARY, {0x01, 0x02}),
            REG_OK);
  ASSERT_EQ(store().setValue(Hive::LocalMachine, kProduct, "Five", REG_BINARY, {1, 2, 3, 4, 5}),
            REG_OK);
  ASSERT_EQ(key.SetDWordValue(0xCAFEF00D, "Binary", REG_BINARY), REG_OK);

  // Starts with all bits set, so reading the two bytes as 0x0201 proves the upper half was cleared
  // and not left over.
  uint32_t value = 0xFFFFFFFF;
  EXPECT_EQ(key.QueryDWordValue(&value, "Two"), REG_OK);
  EXPECT_EQ(value, 0x0201u);
  EXPECT_EQ(key.QueryDWordValue(&value, "Binary"), REG_OK);
  EXPECT_EQ(value, 0xCAFEF00Du);
  EXPECT_EQ(key.QueryDWordValue(&value, "Five"), REG_MORE_DATA);
  // Still the number from the read before, since five bytes are refused before anything is
  // written.
  EXPECT_EQ(value, 0xCAFEF00Du);
  EXPECT_EQ(key.QueryDWordValue(&value, "Missing"), REG_NOT_FOUND);
}

TEST_F(CRegistryKeyTest, QueryStringValueAlwaysHandsBackATerminatedText) {
  CRegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, kProduct), REG_OK);
  ASSERT_EQ(store().setString(Hive::LocalMachine, kProduct, "Install Path", "/r/JVC/"), REG_OK);
  // The empty name is the key's default value, which the null name in the cases below must find.
  ASSERT_EQ(store().setString(Hive::LocalMachine, kProduct, "", "default"), REG_OK);
  // Written by hand without its NUL.
  ASSERT_EQ(store().setValue(Hive::LocalMachine, kProduct, "Bare", REG_SZ, {'a', 'b', 'c'}),
            REG_OK);

  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"Install Path", "/r/JVC/"}, {nullptr, "default"}, {"Bare", "abc"}};
  for (const auto& c : cases) {
    char buffer[32];
    // Filled with a non-zero byte, so a terminator found later can only come from the call.
    std::memset(buffer, 'x', sizeof buffer);
    // Reset on every pass, because the call replaces the capacity with the size of the value.
    uint32_t length = sizeof buffer;
    ASSERT_EQ(key.QueryStringValue(buffer, c.name, &length), REG_OK) << c.text;
    EXPECT_STREQ(buffer, c.text);
    // The length counts the NUL, stored or added: "/r/JVC/" gives 8 and "abc" gives 4.
    EXPECT_EQ(length, std::strlen(c.text) + 1);
  }
}

TEST_F(CRegistryKeyTest, QueryStringValueTellsTheLengthASmallBufferLacks) {
  CRegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, kProduct), REG_OK);
  ASSERT_EQ(store().setValue(Hive::LocalMachine, kProduct, "Bare", REG_SZ, {'a', 'b', 'c'}),
            REG_OK);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  uint32_t length = 3;  // the text's bytes fit, its added NUL does not
  EXPECT_EQ(key.QueryStringValue(buffer, "Bare", &length), REG_MORE_DATA);
  EXPECT_EQ(length, 4u);
  // The buffer has no NUL, so it is compared by explicit length; a partial copy would show as
  // "abcx".
  EXPECT_EQ(std::string(buffer, 4), "xxxx");

  // A capacity of 0 does not matter here, as a null buffer returns before the size check.
  length = 0;
  EXPECT_EQ(key.QueryStringValue(nullptr, "Bare", &length), REG_OK);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(key.QueryStringValue(buffer, "Missing", &length), REG_NOT_FOUND);
}

}  // namespace
}  // namespace jv
