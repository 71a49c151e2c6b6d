/*
 * Checks, byte by byte, the fixed 4390-byte record that tells another program who the current
 * child is and where things are installed. The fixture makes a temporary root and stores an
 * install path in the settings; each test then writes a child's data with WriteChildSwapFile and
 * reads the file back. Small helpers cut fields out of the raw bytes by offset, so the tests fix
 * the layout itself and not just a round trip. The install path has to be set before the write,
 * which puts it in the record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ChildSwapFile.h"
#include "DeskStrings.h"
#include "Settings.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

class ChildSwapFileTest : public ::testing::Test {
 protected:
  test::TestRoot root_;
  // Built from root_, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path install_ = root_.root() / "JVC";
  fs::path swap_ = root_.root() / "joyvale.swp";

  void SetUp() override {
    fs::create_directories(install_);
    // The '/' at the end is deliberate: the record is expected to hold the path without it.
    SetInstallPath(install_.string() + "/");
  }
  void SetInstallPath(const std::string& path) {
    ASSERT_EQ(WriteSettingString("", DeskString(IDS_INSTALL_PATH), path), 0);
  }
  std::string Record() {
    const std::string record = test::ReadFile(swap_);
    EXPECT_EQ(record.size(), 4390u);
    return record;
  }
  // The NUL-terminated text of a field; the rest of the field must be zeros.
  static std::string Text(const std::string& record, size_t offset, size_t size) {
    // Text() also rejects leftovers after the terminator, so stale bytes from an earlier record
    // would be noticed.
    const std::string field = record.substr(offset, size);
    const size_t end = field.find('\0');
    EXPECT_NE(end, std::string::npos) << "field at " << offset << " is not terminated";
    EXPECT_EQ(field.find_first_not_of('\0', end), std::string::npos);
    return field.substr(0, end);
  }
  static unsigned U16(const std::string& record, size_t offset) {
    // The low byte comes first. The casts stop bytes above 0x7F from being sign-extended and
    // spoiling the upper bits.
    return uint8_t(record[offset]) | uint8_t(record[offset + 1]) << 8;
  }
  static bool Zeros(const std::string& record, size_t from, size_t to) {
    return record.substr(from, to - from).find_first_not_of('\0') == std::string::npos;
  }
};

TEST_F(ChildSwapFileTest, TheRecordTellsWhoTheChildIs) {
  ChildSwapInfo child{"Zoé", "Martin", true, 0x1FF, 0x12345};
  EXPECT_EQ(GetChildSwapFilePath(), swap_.string());
  EXPECT_EQ(WriteChildSwapFile(&child), 0);
  const std::string record = Record();
  // The fields are packed without alignment: 67 + 2180 gives 2247, two names of 16 bytes lead to
  // 2279, and later words start at odd offsets such as 4383.
  EXPECT_EQ(Text(record, 0, 67), install_.string());  // without its final '/'
  EXPECT_EQ(Text(record, 67, 2180), fs::current_path().string());
  EXPECT_EQ(Text(record, 2247, 16), "Zoé");
  EXPECT_EQ(Text(record, 2263, 16), "Martin");
  EXPECT_EQ(U16(record, 2279), 1u);
  EXPECT_TRUE(Zeros(record, 2281, 4383));
  // The scanning flag is stored as 2 when on and 1 when off, never as 0.
  EXPECT_EQ(U16(record, 4383), 2u);
  // Wider values keep only their low bits: 0x1FF is cut to one byte, 0xFF, and 0x12345 to one
  // word, 0x2345.
  EXPECT_EQ(uint8_t(record[4385]), 0xFFu);
  EXPECT_EQ(U16(record, 4386), 0x2345u);
  EXPECT_TRUE(Zeros(record, 4388, 4390));

  child.scanningEnabled = false;
  WriteChildSwapFile(&child);
  EXPECT_EQ(U16(Record(), 4383), 1u);
}

TEST_F(ChildSwapFileTest, FieldsStayWithinTheirSizeAndTerminated) {
  // 14 ASCII bytes and a two-byte letter that would straddle the last byte of the field.
  ChildSwapInfo child{"ABCDEFGHIJKLMNé", "ABCDEFGHIJKLMNOP", false, 0, 0};
  // The 70-letter folder alone exceeds the 66 bytes the field can hold beside its terminator.
  const fs::path longInstall = root_.root() / std::string(70, 'L') / "JVC";
  fs::create_directories(longInstall);
  SetInstallPath(longInstall.string());
  WriteChildSwapFile(&child);
  const std::string record = Record();
  // A 16-byte field has room for 15 bytes of text. The final letter would need bytes 15 and 16, so
  // it is dropped whole and 14 remain; the plain ASCII name below fills all 15.
  EXPECT_EQ(Text(record, 2247, 16), "ABCDEFGHIJKLMN");
  EXPECT_EQ(Text(record, 2263, 16), "ABCDEFGHIJKLMNO");
  // A path that does not fit is left out rather than cut into another path.
  EXPECT_EQ(Text(record, 0, 67), "");
}

TEST_F(ChildSwapFileTest, AnotherChildReplacesTheRecord) {
  ChildSwapInfo first{"Alexandre", "Dupont-Moreau", true, 1, 2};
  ChildSwapInfo second{"Léa", "Roy", false, 3, 4};
  WriteChildSwapFile(&first);
  WriteChildSwapFile(&second);
  const std::string record = Record();
  EXPECT_EQ(Text(record, 2247, 16), "Léa");
  // The shorter name must not keep the tail of "Dupont-Moreau" behind its terminator.
  EXPECT_EQ(Text(record, 2263, 16), "Roy");
  EXPECT_EQ(U16(record, 4386), 4u);
}

TEST_F(ChildSwapFileTest, NoChildWritesNothing) {
  // A null child counts as success, and no file is created.
  EXPECT_EQ(WriteChildSwapFile(nullptr), 0);
  EXPECT_FALSE(fs::exists(swap_));
}

}  // namespace
}  // namespace jv
