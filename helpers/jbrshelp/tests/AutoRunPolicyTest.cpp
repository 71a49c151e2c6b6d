// The drive-autorun switch on the registry store: the user's policy value saved once, every
// drive type switched off, the value given back, and the state that once stuck repaired.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "RegistryStore.h"
#include "ScratchDir.h"
#include "jbrshelp.h"

namespace jv {
namespace {

// Each test calls the exported C functions, then reads the registry store directly, so the stored
// values are checked as well as the results. The fixture points JOYVALE_ROOT at a scratch folder
// and creates the product key, without which both calls return 0. The user's policy sits under
// CurrentUser, the state and the saved copy under LocalMachine.
constexpr const char* kProduct = "SOFTWARE\\Quorly\\Joyvale";
constexpr const char* kPolicy = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

// Lowest byte first, so 0x91 gives 91 00 00 00, the form in which the tests store and compare the
// policy.
std::vector<uint8_t> bytes(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

class AutoRunPolicyTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(store().createKey(Hive::LocalMachine, kProduct), REG_OK); }

  static RegistryStore& store() { return RegistryStore::forDataRoot(); }
  static void setUserPolicy(uint32_t value) {
    ASSERT_EQ(store().setValue(Hive::CurrentUser, kPolicy, "NoDriveTypeAutoRun", REG_BINARY,
                               bytes(value)),
              REG_OK);
  }
  // Any result but REG_OK gives nullopt, so a missing value and a failed read look the same to a
  // test.
  static std::optional<RegValue> value(Hive hive, const char* key, const char* name) {
    RegValue found;
    if (store().queryValue(hive, key, name, found) != REG_OK) return std::nullopt;
    return found;
  }
  static std::optional<RegValue> userPolicy() {
    return value(Hive::CurrentUser, kPolicy, "NoDriveTypeAutoRun");
  }
  static std::optional<uint32_t> state() {
    uint32_t state = 0;
    if (store().queryDword(Hive::LocalMachine, kProduct, "AutoRunState", state) != REG_OK) {
      return std::nullopt;
    }
    return state;
  }

  // Must stay above rootVariable_: members are built in order, and the variable takes its value
  // from this path.
  test::ScratchDir root_;
  test::ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
};

TEST_F(AutoRunPolicyTest, TheUsersValueIsSavedOnceAndGivenBackEachTime) {
  setUserPolicy(0x91);
  // The second round starts from what the first reset left, which shows that a reset clears the
  // way for a fresh save.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(JVSupressAutoRun(), 1);
    ASSERT_EQ(JVSupressAutoRun(), 1);  // the second keeps the first one's copy
    ASSERT_TRUE(userPolicy());
    EXPECT_EQ(userPolicy()->type, REG_BINARY);
    EXPECT_EQ(userPolicy()->data, bytes(0xFF));
    EXPECT_EQ(state(), 1u);
    std::optional<RegValue> saved = value(Hive::LocalMachine, kProduct, "OriginalAutoRunValue");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->type, REG_BINARY);
    EXPECT_EQ(saved->data, bytes(0x91));

    ASSERT_EQ(JVResetAutoRun(), 1);
    // With the state at 0 and no saved copy left, a reset still succeeds and leaves 0x91 in place.
    ASSERT_EQ(JVResetAutoRun(), 1);
    EXPECT_EQ(userPolicy()->data, bytes(0x91));
    EXPECT_EQ(state(), 0u);
    EXPECT_FALSE(value(Hive::LocalMachine, kProduct, "OriginalAutoRunValue"));
  }
}

TEST_F(AutoRunPolicyTest, WithoutAUserValueNothingChangesAndTheStateDoesNotStick) {
  ASSERT_EQ(JVSupressAutoRun(), 1);
  EXPECT_EQ(state(), 1u);
  EXPECT_FALSE(userPolicy());
  ASSERT_EQ(JVResetAutoRun(), 1);
  EXPECT_EQ(state(), 0u) << "the state stayed at 1 with nothing to give back";

  // A value the user sets later is switched off next time.
  setUserPolicy(0x95);
  ASSERT_EQ(JVSupressAutoRun(), 1);
  EXPECT_EQ(userPolicy()->data, bytes(0xFF));
  ASSERT_EQ(JVResetAutoRun(), 1);
  EXPECT_EQ(userPolicy()->data, bytes(0x95));
}

TEST_F(AutoRunPolicyTest, AStateLeftStuckByAnEarlierRunIsRepaired) {
  setUserPolicy(0x91);
  // State 1 without a saved copy makes the next suppress succeed but leave 0x91 alone; the reset
  // brings the state to 0, and only then does a suppress write 0xFF.
  ASSERT_EQ(store().setDword(Hive::LocalMachine, kProduct, "AutoRunState", 1), REG_OK);
  ASSERT_EQ(JVSupressAutoRun(), 1);
  EXPECT_EQ(userPolicy()->data, bytes(0x91)) << "changed while the state was stuck";
  ASSERT_EQ(JVResetAutoRun(), 1);
  EXPECT_EQ(state(), 0u);
  ASSERT_EQ(JVSupressAutoRun(), 1);
  EXPECT_EQ(userPolicy()->data, bytes(0xFF));
}

TEST_F(AutoRunPolicyTest, WithoutTheProductKeyNothingIsDone) {
  ASSERT_EQ(store().deleteTree(Hive::LocalMachine, kProduct), REG_OK);
  setUserPolicy(0x91);
  EXPECT_EQ(JVSupressAutoRun(), 0);
  EXPECT_EQ(JVResetAutoRun(), 0);
  EXPECT_EQ(userPolicy()->data, bytes(0x91));
  // The refused calls must not create the key as a side effect.
  EXPECT_EQ(store().openKey(Hive::LocalMachine, kProduct), REG_NOT_FOUND);
}

}  // namespace
}  // namespace jv
