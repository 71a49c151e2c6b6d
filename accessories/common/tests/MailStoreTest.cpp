// The mail store: its bytes, a round trip, a damaged corpus that must read as no store, the
// setting aside of a damaged file, delivery newest first with the count, and a writer killed
// at random points that leaves the old store or the new one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "CMailIconForGrid.h"
#include "KilledWriter.h"
#include "MailRecipients.h"
#include "MailStore.h"
#include "TestRoot.h"

namespace fs = std::filesystem;
using jv::mail::MailRecord;

namespace jv::test {
namespace {

MailRecord Letter(const QString& sender, const QString& text) {
  MailRecord record;
  record.sender = sender;
  record.text = text;
  record.weekday = "Monday";
  record.time = "9:05 a.m.";
  record.firstName = sender.section(u'_', 0, 0);
  record.lastName = sender.section(u'_', 1);
  return record;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(MailStoreBytesTest, GoldenBytesOfOneLetter) {
  MailRecord letter = Letter("Anna", "Hi");
  const std::string expected =
      std::string("\xff\xff\x00\x00\x07\x00", 6) + "CObList" +  // the list's class
      std::string("\x01\x00", 2) +                              // one object
      std::string("\xff\xff\x00\x00\x10\x00", 6) + "CMailIconForGrid" +
      std::string("\x00\x00\x00", 3) +  // picture from a file, no file named
      "\x04"
      "Anna" +
      std::string("\x01\x00", 2) +
      "\x02"
      "Hi" +
      "\x06"
      "Monday" +
      "\x09"
      "9:05 a.m." +
      "\x04"
      "Anna" +
      std::string("\x00", 1);
  EXPECT_EQ(Hex(mail::EncodeMailStore({letter})), Hex(expected));
  // An empty store.
  EXPECT_EQ(Hex(mail::EncodeMailStore({})),
            Hex(std::string("\xff\xff\x00\x00\x07\x00", 6) + "CObList" + std::string("\0\0", 2)));
}

TEST(MailStoreBytesTest, RoundTripKeepsEveryFieldAndTheOrder) {
  QList<MailRecord> records = {
      Letter("Anna_Martin", QString::fromUtf8("Bonjour Zoé\r\n\tÀ bientôt <b>x</b>")),
      Letter("Zoe", QString(300, u'a')),  // a length over 254 takes the longer form
      Letter("Bruno", "")};
  records[1].picture = "/root/Enfants/Zoe/KidIcon.bmp";
  records[2].pictureFromResource = true;
  records[2].picture = "1700";
  const auto decoded = mail::DecodeMailStore(mail::EncodeMailStore(records));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, records);
}

TEST(MailStoreBytesTest, TextsOfTheEarlierEditionReadAsWindows1252) {
  std::string bytes = mail::EncodeMailStore({Letter("Anna", "Xe")});
  // "Xe" (2 bytes) becomes "é" in Windows-1252, one byte that is not UTF-8.
  const size_t at = bytes.find("\x02Xe");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 3, "\x02\xe9\xe9");
  const auto decoded = mail::DecodeMailStore(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->front().text, QString::fromUtf8("éé"));
}

TEST(MailStoreBytesTest, DamagedStoresDoNotRead) {
  const std::string good = mail::EncodeMailStore({Letter("Anna", "Un"), Letter("Zoe", "Deux")});
  // Every truncation.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(mail::DecodeMailStore(good.substr(0, size)).has_value()) << size;
  }
  // The second message's tag: its class by index 3 (the list's class 1, the list 2, the
  // message class 3, the first message 4); a picture word and an empty text before the sender.
  const size_t secondTag = good.find("\x03Zoe") - 5;
  ASSERT_EQ(good.substr(secondTag, 2), std::string("\x03\x80", 2));
  std::string unknownClass = good;
  unknownClass.replace(unknownClass.find("CMailIconForGrid"), 16, "CMailIconForGrix");
  std::string schemaOne = good;
  schemaOne[good.find("CMailIconForGrid") - 4] = '\x01';
  std::string listSchema = good;
  listSchema[2] = '\x01';
  std::string backReference = good;
  // The second message as a reference to the first.
  backReference.replace(secondTag, 2, std::string("\x04\x00", 2));
  std::string countPastEnd = good;
  countPastEnd[13] = '\x40';
  std::string hugeCount = good;
  hugeCount.replace(13, 2, std::string("\xff\xff\xff\xff\xff\x7f", 6));
  std::string lengthPastEnd = good;
  lengthPastEnd[good.find("\x02Un")] = '\x7f';
  std::string longLength = good;
  longLength.replace(good.find("\x02Un"), 1, std::string("\xff\xff\xff\xff\xff\xff\x7f", 7));
  std::string notAList = good.substr(13 + 2);  // a lone message, not a list
  // A list holding a list holding a list ... deeper than any stack.
  std::string nested = good.substr(0, 13) + std::string("\x01\x00", 2);
  for (int i = 0; i < 300000; ++i) nested += std::string("\x01\x80\x01\x00", 4);
  struct Case {
    const char* what;
    const std::string* bytes;
  } const cases[] = {{"unknown class", &unknownClass},    {"schema 1", &schemaOne},
                     {"list schema 1", &listSchema},      {"back-reference", &backReference},
                     {"count past end", &countPastEnd},   {"huge count", &hugeCount},
                     {"length past end", &lengthPastEnd}, {"long length", &longLength},
                     {"not a list", &notAList},           {"nested lists", &nested}};
  for (const Case& c : cases) {
    EXPECT_FALSE(mail::DecodeMailStore(*c.bytes).has_value()) << c.what;
  }
}

class MailStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* child : {"Anna", "Zoe"}) fs::create_directories(folder(child));
  }
  fs::path folder(const std::string& child) const { return root_.root() / "Enfants" / child; }
  fs::path store(const std::string& child) const { return folder(child) / "email.inf"; }

  TestRoot root_;
};

TEST_F(MailStoreFileTest, AMissingStoreIsEmptyAndDeliveryPutsTheNewestFirst) {
  QList<MailRecord> records;
  EXPECT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kRead);
  EXPECT_TRUE(records.isEmpty());
  ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "premier")));
  ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "second")));
  ASSERT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kRead);
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(records[0].text, "second");
  EXPECT_EQ(records[1].text, "premier");
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 2);
  EXPECT_EQ(fs::status(store("Zoe")).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(MailStoreFileTest, DeliveryToAFullStoreStillGoesAndCountsOn) {
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "x")));
  EXPECT_TRUE(mail::IsMailboxFull("Zoe"));
  ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "x")));
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 20);
  EXPECT_TRUE(mail::IsMailboxFull("Zoe"));
}

TEST_F(MailStoreFileTest, ADamagedStoreIsSetAsideBeforeAnythingIsWritten) {
  const std::string damaged[] = {"not a store", std::string("\xff\xff\x00\x00\x07\x00", 6)};
  for (size_t i = 0; i < std::size(damaged); ++i) {
    WriteFile(store("Zoe"), damaged[i]);
    ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "nouveau")));
    const fs::path aside = folder("Zoe") / (i == 0 ? std::string("email.inf.bad")
                                                   : "email.inf.bad" + std::to_string(i));
    ASSERT_TRUE(fs::exists(aside)) << aside;
    EXPECT_EQ(ReadFile(aside), damaged[i]);
    QList<MailRecord> records;
    ASSERT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kRead);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(mail::GetMessageCount("Zoe"), 1);
    fs::remove(store("Zoe"));
  }
}

TEST_F(MailStoreFileTest, AStoreThatCannotBeOpenedIsLeftAlone) {
  // What stands where the file should be cannot be read as a store, nor replaced: a folder,
  // a FIFO nobody writes to (no wait for it), a file larger than any store (not read into
  // memory).
  const struct {
    const char* what;
    std::function<void()> make;
    fs::file_type type;
  } cases[] = {
      {"folder", [&] { fs::create_directories(store("Zoe") / "inside"); },
       fs::file_type::directory},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(store("Zoe").c_str(), 0600), 0); }, fs::file_type::fifo},
      {"oversized",
       [&] {
         WriteFile(store("Zoe"), "");
         fs::resize_file(store("Zoe"), kMaxStoreBytes + 1);
       },
       fs::file_type::regular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    QList<MailRecord> records;
    EXPECT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kUnreadable);
    EXPECT_FALSE(mail::DeliverMail("Zoe", Letter("Anna", "perdu")));
    EXPECT_EQ(fs::symlink_status(store("Zoe")).type(), c.type);
    EXPECT_FALSE(fs::exists(folder("Zoe") / "email.inf.bad"));
    EXPECT_EQ(mail::GetMessageCount("Zoe"), 0);
    fs::remove_all(store("Zoe"));
  }
  // A name that is not a plain folder name reaches no file.
  EXPECT_FALSE(mail::DeliverMail("../Zoe", Letter("Anna", "x")));
  EXPECT_FALSE(mail::DeliverMail("..", Letter("Anna", "x")));
}

TEST_F(MailStoreFileTest, ARemovalKeepsALetterDeliveredSinceTheListWasRead) {
  ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "lue")));
  LOGFONTA font{};
  const QList<CMailIconForGrid*> shown = mail::LoadMailItems("Zoe", 1, &font);
  ASSERT_EQ(shown.size(), 1);
  ASSERT_TRUE(mail::DeliverMail("Zoe", Letter("Anna", "arrivée entre-temps")));
  ASSERT_TRUE(mail::RemoveMail("Zoe", mail::RecordOf(*shown[0])));
  QList<MailRecord> records;
  ASSERT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kRead);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].text, "arrivée entre-temps");
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 1);
  qDeleteAll(shown);
}

TEST_F(MailStoreFileTest, DisplayItemsTakeTheSendersPictureNotTheStoredOne) {
  MailRecord letter = Letter("Anna", "Salut");
  letter.picture = "/etc/passwd";
  ASSERT_TRUE(mail::WriteMailStore("Zoe", {letter}));
  LOGFONTA font{};
  QList<CMailIconForGrid*> items = mail::LoadMailItems("Zoe", 2, &font);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->m_sender, "Anna");
  EXPECT_EQ(items[0]->m_text, "Salut");
  EXPECT_EQ(items[0]->m_unread, 1);
  // Written again (another letter removed), the record names the sender's own picture file.
  ASSERT_TRUE(mail::RemoveMail("Zoe", Letter("Anna", "autre")));
  QList<MailRecord> records;
  ASSERT_EQ(mail::ReadMailStore("Zoe", &records), mail::StoreState::kRead);
  EXPECT_EQ(records[0].picture.toStdString(), (folder("Anna") / "KidIcon.bmp").string());
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 1);
  qDeleteAll(items);
}

TEST_F(MailStoreFileTest, AWriterKilledAtRandomLeavesTheOldStoreOrTheNew) {
  const QList<MailRecord> oldStore = {Letter("Anna", "ancien")};
  QList<MailRecord> newStore;
  for (int i = 0; i < 19; ++i) newStore.append(Letter("Zoe", QString(2000, QChar(u'a' + i))));
  KillWriterAtRandom(
      [&](bool next) { return mail::WriteMailStore("Anna", next ? newStore : oldStore); },
      [&](int run) {
        QList<MailRecord> records;
        ASSERT_EQ(mail::ReadMailStore("Anna", &records), mail::StoreState::kRead) << run;
        EXPECT_TRUE(records == oldStore || records == newStore) << run;
        EXPECT_FALSE(fs::exists(folder("Anna") / "email.inf.bad")) << run;
      });
}

}  // namespace
}  // namespace jv::test
