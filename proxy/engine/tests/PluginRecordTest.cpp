// The registry records of plug-ins: writing, overwriting, reading back and removing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PluginRecordFunctions.h"
#include "PluginStore.h"
#include "TempWorkFolder.h"

namespace {

class PluginRecordTest : public testing::Test {
 protected:
  // Fills a record that registers without complaint, so that each test changes just the fields it
  // is about. The size must be 44: the same record with 40 is refused.
  PluginRecordTest() {
    record_.size = 44;
    record_.type = 1;
    record_.name = const_cast<char*>("Filter");
    record_.descriptiveName = const_cast<char*>("Filtre");
    record_.libraryOrClass = const_cast<char*>("filter.dll");
    record_.majorVersion = 2;
    record_.minorVersion = 5;
  }

  // getString gives memory that the caller must free, or null for a value that isn't stored. The
  // text is copied first, and "(none)" stands for the missing value.
  std::string stored(const char* value) {
    char* text = store_.getString("Filter", value);
    std::string copy = text ? text : "(none)";
    free(text);
    return copy;
  }

  TempWorkFolder folder_;
  SysDB store_ = PluginStore();
  MIQPluginRecord record_{};
};

TEST_F(PluginRecordTest, RefusesIncompleteRecordsAndWritesNothing) {
  struct Case {
    const char* what;
    // Each case changes one field of a good record, which ties the result to that field.
    void (*spoil)(MIQPluginRecord&);
    unsigned long result;
  };
  const Case cases[] = {
      {"size 40", [](MIQPluginRecord& r) { r.size = 40; }, 6},
      {"no name", [](MIQPluginRecord& r) { r.name = nullptr; }, 2},
      {"empty name", [](MIQPluginRecord& r) { r.name = const_cast<char*>(""); }, 2},
      {"no descriptive name", [](MIQPluginRecord& r) { r.descriptiveName = nullptr; }, 3},
      {"type 3", [](MIQPluginRecord& r) { r.type = 3; }, 4},
      {"type 0", [](MIQPluginRecord& r) { r.type = 0; }, 4},
  };
  for (const Case& c : cases) {
    // Works on a copy, or the damage of one case would carry over into the next.
    MIQPluginRecord record = record_;
    c.spoil(record);
    EXPECT_EQ(MIQRegisterPlugin(&record, 1), c.result) << c.what;
    EXPECT_FALSE(store_.keyExists("Filter")) << c.what;
  }
  // No record at all gives the same result as one of the wrong size.
  EXPECT_EQ(MIQRegisterPlugin(nullptr, 1), 6u);
}

TEST_F(PluginRecordTest, RegistersEnabledAndReadsBack) {
  record_.description = const_cast<char*>("Pages for children");
  record_.initData = const_cast<char*>("strict");
  record_.enabled = 0;  // not read: a new registration is enabled
  ASSERT_EQ(MIQRegisterPlugin(&record_, 0), 0u);

  // The record was stored as "Filter". The name read back is the spelling asked for, "filter", not
  // the stored one.
  MIQPluginRecord* read = MIQQueryRegisteredPlugin("filter");  // names ignore case
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->size, 44u);
  EXPECT_EQ(read->type, 1u);
  EXPECT_STREQ(read->name, "filter");
  EXPECT_STREQ(read->descriptiveName, "Filtre");
  EXPECT_STREQ(read->description, "Pages for children");
  EXPECT_STREQ(read->initData, "strict");
  EXPECT_STREQ(read->libraryOrClass, "filter.dll");
  // A value that was never given comes back as null, not as empty text.
  EXPECT_EQ(read->uiClass, nullptr);
  EXPECT_EQ(read->majorVersion, 2);
  EXPECT_EQ(read->minorVersion, 5);
  EXPECT_EQ(read->enabled, 1);
  MIQReleaseQueryPluginRegistration(read);

  EXPECT_EQ(MIQQueryRegisteredPlugin("Other"), nullptr);
  EXPECT_EQ(MIQQueryRegisteredPlugin(nullptr), nullptr);
  MIQReleaseQueryPluginRegistration(nullptr);
}

TEST_F(PluginRecordTest, OverwritesOnlyWhenAskedAndKeepsValuesNotGiven) {
  record_.description = const_cast<char*>("first");
  ASSERT_EQ(MIQRegisterPlugin(&record_, 0), 0u);
  // Disabled by hand to make the two calls below distinguishable: the refused one must leave the
  // 0, and the overwriting one sets it back to 1.
  store_.setLong("Filter", "Enabled", 0);

  MIQPluginRecord second = record_;
  second.descriptiveName = const_cast<char*>("Filtre 2");
  // A null field means "not given": after overwriting, the description is still "first".
  second.description = nullptr;
  second.majorVersion = 3;
  // Result 1 reports that the record exists and overwriting wasn't asked for; nothing in it may
  // have changed.
  EXPECT_EQ(MIQRegisterPlugin(&second, 0), 1u);
  EXPECT_EQ(stored("DescriptiveName"), "Filtre");
  EXPECT_EQ(store_.getLong("Filter", "Enabled"), 0);

  EXPECT_EQ(MIQRegisterPlugin(&second, 1), 0u);
  EXPECT_EQ(stored("DescriptiveName"), "Filtre 2");
  EXPECT_EQ(stored("Description"), "first");
  EXPECT_EQ(store_.getLong("Filter", "MajorVersion"), 3);
  EXPECT_EQ(store_.getLong("Filter", "Enabled"), 1);
}

// For type 2 the field libraryOrClass is stored as JavaClass and no DLLName is written. Reading
// back fills the same field from the class.
TEST_F(PluginRecordTest, JavaRecordsKeepTheirClass) {
  record_.type = 2;
  record_.libraryOrClass = const_cast<char*>("org.example.Filter");
  record_.uiClass = const_cast<char*>("org.example.FilterUI");
  ASSERT_EQ(MIQRegisterPlugin(&record_, 0), 0u);
  EXPECT_EQ(stored("JavaClass"), "org.example.Filter");
  EXPECT_EQ(stored("DLLName"), "(none)");

  MIQPluginRecord* read = MIQQueryRegisteredPlugin("Filter");
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->libraryOrClass, "org.example.Filter");
  EXPECT_STREQ(read->uiClass, "org.example.FilterUI");
  MIQReleaseQueryPluginRegistration(read);
}

TEST_F(PluginRecordTest, DeregistersOnlyWhatExists) {
  // A missing name gives 2 and an unknown record 7, so removing the same record twice gives 0 and
  // then 7.
  EXPECT_EQ(MIQDeregisterPlugin(nullptr), 2u);
  EXPECT_EQ(MIQDeregisterPlugin("Filter"), 7u);
  ASSERT_EQ(MIQRegisterPlugin(&record_, 0), 0u);
  EXPECT_EQ(MIQDeregisterPlugin("Filter"), 0u);
  EXPECT_FALSE(store_.keyExists("Filter"));
  EXPECT_EQ(MIQDeregisterPlugin("Filter"), 7u);
}

}  // namespace
