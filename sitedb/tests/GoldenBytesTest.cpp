// A small database built by fixed steps, compared byte for byte with the file formats.
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "SiteDatabase.h"
#include "SitedbFixture.h"

namespace sitedb {
namespace {

using test::Bytes;
using test::putHex;
using test::putText;
using test::readFile;

class GoldenBytesTest : public test::SitedbFixture {};

TEST_F(GoldenBytesTest, SmallDatabaseHasTheExpectedBytes) {
  SitedbHandle handle = SitedbCreateDatabase("Database");
  ASSERT_NE(handle, SITEDB_INVALID_HANDLE);
  std::shared_ptr<SiteDatabase> db = SiteDatabase::handles().find(handle);
  ASSERT_TRUE(db);

  // Block offsets follow from the layout: a 32-byte header, then blocks that are 64 bytes each
  // here, 12 for the length and links and 52 for text. The second block therefore starts at 32 +
  // 64 = 96.
  uint32_t hostText = db->strings().store("http://joyvale.example/");       // 23 characters
  uint32_t siteText = db->strings().store("http://kids.example/a/b.html");  // 28 characters
  ASSERT_EQ(hostText, 32u);
  ASSERT_EQ(siteText, 96u);

  SiteRecord host;
  host.countOrDirectoryKey = 1;
  // Names the site's record before it exists. Records are 48 bytes long and follow a 24-byte
  // header, so the second one lands at 24 + 48 = 72, as asserted below.
  host.siteChain = 72;
  host.text = hostText;
  host.key = 0x12345;
  host.flags = SiteRecord::kHostFlag;
  host.scheme = 1;
  host.data = {1, 0, 1, 0, 1, 0};
  SiteRecord site;
  site.countOrDirectoryKey = 0xABC;
  site.text = siteText;
  site.key = 0x54321;
  site.forbiddenCount = 2;
  site.scheme = 1;
  site.data = {3, 0, 0, 1, 0, 0};
  ASSERT_EQ(db->records().allocate(host), 24u);
  ASSERT_EQ(db->records().allocate(site), 72u);

  // The larger key goes in first, yet the expected leaf lists 7 before 1000, because entries are
  // kept in key order.
  ASSERT_TRUE(db->index().insert(1000, 24));
  ASSERT_TRUE(db->index().insert(7, 72));
  EXPECT_FALSE(db->index().remove(9999));

  ASSERT_EQ(db->records().free(24), 0);
  ASSERT_EQ(db->strings().release(hostText), 1);
  // This share would keep the object alive past the close, so it is given up before the files are
  // read.
  db.reset();
  SitedbCloseDatabase(handle);

  Bytes index;
  putHex(index, 0, "00 02 00 00  00 00 00 00  04 00 15 00 00 00 00 00  01 00 00 00  00 00 00 00");
  putHex(index, 512, "01 00 02 00  00 00 00 00");
  putHex(index, 520, "07 00 00 00  00 00 00 00  48 00 00 00");
  putHex(index, 532, "E8 03 00 00  00 00 00 00  18 00 00 00");
  index.resize(1024);
  EXPECT_EQ(readFile(file("Database.jvx")), index);

  Bytes records;
  putHex(records, 0,
         "53 49 54 45  30 00 00 00  48 00 00 00  01 00 00 00  18 00 00 00  01 00 00 00");
  // The freed host keeps the fields after its two links. Its data {1, 0, 1, 0, 1, 0} takes two
  // 32-bit numbers and then four single bytes.
  putHex(records, 24,
         "00 00 00 00  FF FF FF FF  01 00 00 00  48 00 00 00  20 00 00 00  45 23 01 00"
         "  08 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00  00 00 00 00  01 00 01 00");
  putHex(records, 72,
         "00 00 00 00  FF FF FF FF  BC 0A 00 00  FF FF FF FF  60 00 00 00  21 43 05 00"
         "  00 00 00 00  02 00 00 00  01 00 00 00  03 00 00 00  00 00 00 00  00 01 00 00");
  EXPECT_EQ(readFile(file("Database.jvw")), records);

  Bytes strings;
  putHex(strings, 0, "50 44 42 53  20 00 00 00  60 00 00 00  01 00 00 00  34 00 00 00");
  putHex(strings, 20, "20 00 00 00  01 00 00 00  34 00 00 00");
  // A released block states its whole room, 0x34 = 52, where the block in use at 96 states its
  // text's length, 0x1C = 28.
  putHex(strings, 32, "34 00 00 00  00 00 00 00  00 00 00 00");
  putHex(strings, 96, "1C 00 00 00  00 00 00 00  00 00 00 00");
  putText(strings, 108, "http://kids.example/a/b.html");
  strings.resize(160);
  EXPECT_EQ(readFile(file("Database.jvs")), strings);

  Bytes users;
  putHex(users, 0, "AA CC EE FF  00 00 00 00  FF FF 00 00  00 00 00 00");
  EXPECT_EQ(readFile(file("Database.jvu")), users);

  // Comes after the comparisons, since opening may itself rewrite the lists.
  SitedbHandle reopened = SitedbOpenDatabase("Database");
  EXPECT_NE(reopened, SITEDB_INVALID_HANDLE);
  SitedbCloseDatabase(reopened);
}

}  // namespace
}  // namespace sitedb
