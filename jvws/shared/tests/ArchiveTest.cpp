// The class library's archive format: texts, counts, object tags and the mail grid's records,
// byte for byte, and damaged or hostile archives refused.
#include <gtest/gtest.h>

#include <string>

#include "CArchive.h"
#include "CImage.h"
#include "CMailIconForGrid.h"
#include "TestRoot.h"

namespace {

// Each value becomes one byte, zeros included, because the string grows by push_back instead of
// being read from a C literal that a zero would end. The cast lets values above 0x7F be written as
// plain ints.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(char(v));
  return out;
}

// A text is stored as its length and then its bytes. Up to 254 the length is one byte; from 255 it
// is 0xFF and a 16-bit word; from 65534 it is 0xFF, the word 0xFFFF and 32 bits. So 65533 (0xFFFD)
// still gives FF FD FF, while 70000 (0x11170) ends in 70 11 01 00. The cases sit on both sides of
// each switch.
TEST(ArchiveTest, TextLengthForms) {
  const struct {
    size_t length;
    std::string prefix;
  } cases[] = {
      {0, bytes({0x00})},
      {254, bytes({0xFE})},
      {255, bytes({0xFF, 0xFF, 0x00})},
      {65533, bytes({0xFF, 0xFD, 0xFF})},
      {65534, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {65535, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {70000, bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    const std::string text(c.length, 'a');
    CArchive store;
    store.WriteString(text);
    EXPECT_EQ(store.Buffer(), c.prefix + text) << c.length;
    CArchive load(store.Buffer());
    EXPECT_EQ(load.ReadString(), text) << c.length;
    // Nothing may be left over: a prefix read in the wrong form would leave bytes that the next
    // read takes for its own.
    EXPECT_EQ(load.Remaining(), 0u);
  }
}

TEST(ArchiveTest, NumbersAreLittleEndianAndCountsHaveTwoForms) {
  CArchive store;
  store.WriteWord(0x1234);
  store.WriteDword(0x89ABCDEF);
  // A count switches form later than a text length does: 0xFFFE still fits the plain word FE FF,
  // whereas 0x10000 needs the marker FF FF followed by 00 00 01 00.
  store.WriteCount(0xFFFE);
  store.WriteCount(0x10000);
  EXPECT_EQ(store.Buffer(), bytes({0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF, 0x00,
                                   0x00, 0x01, 0x00}));
}

TEST(ArchiveTest, TextsReadAsUtf8ElseWindows1252) {
  // Three texts, each after its one-byte length. In the first, 0xE9 would open a three-byte UTF-8
  // sequence but 'a' cannot continue it, so the whole text is read as Windows-1252. A lone 0x80 is
  // not UTF-8 either.
  CArchive load(bytes({3, 'c', 0xE9, 'a', 4, 'c', 0xC3, 0xA9, 'a', 1, 0x80}));
  // The literal is split before "a" because 'a' is a hexadecimal digit and would otherwise be
  // taken into the \xA9 escape.
  EXPECT_EQ(load.ReadString(),
            "c\xC3\xA9"
            "a");  // "céa" from Windows-1252
  EXPECT_EQ(load.ReadString(),
            "c\xC3\xA9"
            "a");                                // the same, already UTF-8
  EXPECT_EQ(load.ReadString(), "\xE2\x82\xAC");  // the euro sign
}

class MailArchiveTest : public ::testing::Test {
 protected:
  // Mails differ only in name and unread count, so the expected bytes can be written out once. The
  // caller owns the item and must keep it alive while its raw pointer is in a list being written.
  static std::unique_ptr<CMailIconForGrid> mail(const char* first, const char* last,
                                                uint16_t unread) {
    auto item = std::make_unique<CMailIconForGrid>();
    item->m_sender = QStringLiteral("Lou");
    item->m_unread = unread;
    item->m_text = QStringLiteral("Bisous de mamie ! \u00C0 bient\u00F4t.");
    item->m_weekday = QStringLiteral("mardi");
    item->m_time = QStringLiteral("16:05");
    item->m_firstName = QString::fromUtf8(first);
    item->m_lastName = QString::fromUtf8(last);
    return item;
  }
  // Registration belongs to one archive, so each reader needs it before ReadObjectList; a class
  // name that is not registered is refused with an exception.
  static CArchive reader(const std::string& data) {
    CArchive load(data);
    load.RegisterClass(&CMailIconForGrid::classCMailIconForGrid);
    return load;
  }

  jv::test::TestRoot root_;
};

TEST_F(MailArchiveTest, AListOfMailIsTheClassLibrarysListBytes) {
  auto first = mail("Zo\xC3\xA9", "Martin", 1);
  auto second = mail("Paul", "", 0);
  CArchive store;
  WriteObjectList(store, {first.get(), second.get(), nullptr});

  // The fields follow in a fixed order: sender, unread word, text, weekday, time, first name, last
  // name.
  std::string record;  // the second item's record: no picture, then the seven fields
  record += bytes({0x00, 0x00, 0x00});  // from-resources 0, empty source
  record += bytes({3}) + "Lou" + bytes({0x00, 0x00});
  const std::string text = "Bisous de mamie ! \xC3\x80 bient\xC3\xB4t.";
  // The length prefix counts UTF-8 bytes, not characters: 28 characters here, but 30 bytes because
  // of the two accented letters. It must stay below 255 for this one-byte form to hold.
  record += std::string(1, char(text.size())) + text;
  record += bytes({5}) + "mardi" + bytes({5}) + "16:05" + bytes({4}) + "Paul" + bytes({0});
  // The second item does not repeat its class name: 0x8001 is the class flag 0x8000 with index 1,
  // given to the class when the first item was written. The closing zero word is the null third
  // entry.
  const std::string expectedTail = bytes({0x01, 0x80}) + record + bytes({0x00, 0x00});
  // The head is the count 3, the new-class tag 0xFFFF, schema 0 and the name length 16, then the
  // name and the start of the first record up to its unread count of 1.
  const std::string head = bytes({0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x10, 0x00}) +
                           "CMailIconForGrid" + bytes({0x00, 0x00, 0x00, 3}) + "Lou" +
                           bytes({0x01, 0x00});
  // Without this check a short buffer would make the unsigned subtraction below wrap round and
  // substr throw, instead of giving a readable failure.
  ASSERT_GT(store.Buffer().size(), head.size() + expectedTail.size());
  EXPECT_EQ(store.Buffer().substr(0, head.size()), head);
  EXPECT_EQ(store.Buffer().substr(store.Buffer().size() - expectedTail.size()), expectedTail);

  CArchive load = reader(store.Buffer());
  const auto objects = ReadObjectList(load);
  EXPECT_EQ(load.Remaining(), 0u);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2], nullptr);
  auto* read = dynamic_cast<CMailIconForGrid*>(objects[0].get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_firstName, first->m_firstName);
  EXPECT_EQ(read->m_text, first->m_text);
  EXPECT_EQ(read->m_unread, 1);
  // The caption is the first name, a space and the last name; the space stays when the last name
  // is empty, hence "Paul " for the second item.
  EXPECT_EQ(read->GetCaption(), QString::fromUtf8("Zo\xC3\xA9 Martin"));
  EXPECT_EQ(dynamic_cast<CMailIconForGrid*>(objects[1].get())->GetCaption(), "Paul ");

  // Written again, the list gives the same bytes.
  CArchive again;
  WriteObjectList(again, {objects[0].get(), objects[1].get(), nullptr});
  EXPECT_EQ(again.Buffer(), store.Buffer());
}

TEST_F(MailArchiveTest, DamagedOrHostileArchivesAreRefused) {
  auto item = mail("Paul", "Durand", 1);
  CArchive store;
  WriteObjectList(store, {item.get()});
  const std::string good = store.Buffer();
  std::string otherSchema = good;
  // Offset 4 is the low byte of the schema: the count takes bytes 0 and 1, the new-class tag 2 and
  // 3. The name length fills 6 and 7, so offset 8 below is the first letter of the class name.
  otherSchema[4] = 1;
  std::string otherClass = good;
  otherClass[8] = 'X';
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 1)},
      {"a count beyond the data", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"a text longer than the data", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
      {"a class the reader does not make", otherClass},
      {"a class of another schema", otherSchema},
      {"a class index never seen", bytes({0x01, 0x00, 0x05, 0x80})},
      // two items, the second the first again (object index 2)
      {"an object back-reference", bytes({0x02, 0x00}) + good.substr(2) + bytes({0x02, 0x00})},
      {"a class name of 0 bytes", bytes({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00})},
  };
  // A new archive for each case keeps the indexes and registrations of one from helping the next.
  for (const auto& c : cases) {
    CArchive load = reader(c.data);
    EXPECT_THROW(ReadObjectList(load), CArchiveException) << c.what;
  }
  // The grid item base is not a class an archive makes.
  CArchive load(good);
  // This archive is built without reader(), so the mail class named in the otherwise good data
  // stays unregistered.
  load.RegisterClass(&CJoyvaleObject::classCJoyvaleObject);
  EXPECT_THROW(ReadObjectList(load), CArchiveException);
}

}  // namespace
