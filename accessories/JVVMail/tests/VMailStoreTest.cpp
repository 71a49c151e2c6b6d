// The voice-mail store and the message files: the store's bytes, a round trip, a damaged corpus
// that must read as no store, the setting aside of a damaged file, a writer killed at random
// points; which stored file names are believed; the making of message names and the copies
// into a recipient's folder, which never replace a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "CVMailIconForGrid.h"
#include "KilledWriter.h"
#include "MessageFiles.h"
#include "TestRoot.h"
#include "VMailStore.h"

namespace fs = std::filesystem;
using jv::vmail::VMailRecord;

namespace jv::test {
namespace {

// Splits the sender at the first underscore: "Anna_Martin" gives "Anna" and "Martin", while
// "Bruno" gives "Bruno" and an empty last name. The picture fields keep their defaults.
VMailRecord Message(const QString& sender, uint32_t time, const QString& file) {
  VMailRecord record;
  record.sender = sender;
  record.firstName = sender.section(u'_', 0, 0);
  record.lastName = sender.section(u'_', 1);
  record.time = time;
  record.file = file;
  return record;
}

// The loop variable is unsigned because a plain char may be negative from 0x80 on, and the shift
// would then index before the digits. The byte 0xf1 becomes "f1".
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Pins the exact bytes, since a round trip alone would still pass if writer and reader changed
// together and old stores became unreadable.
TEST(VMailStoreBytesTest, GoldenBytesOfOneMessage) {
  // A new class starts with ff ff, a schema word and the length of its name: 07 00 for CObList, 11
  // 00 (17) for CVMailIconForGrid. Texts carry one length byte, so 0b stands before the 11 letters
  // of Anna_Martin. Pieces with zero bytes need an explicit size, and "\x0b" is a literal of its
  // own because the A after it would be read as another hex digit.
  const std::string expected =
      std::string("\xff\xff\x00\x00\x07\x00", 6) + "CObList" +  // the list's class
      std::string("\x01\x00", 2) +                              // one object
      std::string("\xff\xff\x00\x00\x11\x00", 6) + "CVMailIconForGrid" +
      std::string("\x00\x00\x00", 3) +  // picture from a file, no file named
      "\x0b"
      "Anna_Martin"
      "\x04"
      "Anna"
      "\x06"
      "Martin" +
      std::string("\x00\xf1\x53\x65", 4) +  // 1700000000, little-endian
      "\x0c"
      "MSG00000.WAV";
  EXPECT_EQ(Hex(vmail::EncodeVMailStore({Message("Anna_Martin", 1700000000, "MSG00000.WAV")})),
            Hex(expected));
  // An empty list still has its class header and a zero count, 15 bytes in all, so it differs from
  // an empty file.
  EXPECT_EQ(Hex(vmail::EncodeVMailStore({})),
            Hex(std::string("\xff\xff\x00\x00\x07\x00", 6) + "CObList" + std::string("\0\0", 2)));
}

// Covers the largest 32-bit time, a time of zero, a letter of two bytes in UTF-8 and an empty file
// name. "../kid.ini" has to survive too: encoding and decoding don't judge names, which is left to
// MakeVMailItem.
TEST(VMailStoreBytesTest, RoundTripKeepsEveryFieldAndTheOrder) {
  QList<VMailRecord> records = {
      Message(QString::fromUtf8("Zoé_Martin"), 0xFFFFFFFF, "MSG99999.WAV"), Message("Bruno", 0, ""),
      Message("Anna", 42, "../kid.ini")};
  records[1].pictureFromResource = true;
  records[1].picture = "1700";
  records[2].picture = "/root/Enfants/Anna/KidIcon.bmp";
  const auto decoded = vmail::DecodeVMailStore(vmail::EncodeVMailStore(records));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, records);
}

TEST(VMailStoreBytesTest, DamagedStoresDoNotRead) {
  const std::string good = vmail::EncodeVMailStore(
      {Message("Anna", 1, "MSG00001.WAV"), Message("Zoe", 2, "MSG00002.WAV")});
  // Cuts the store after each possible number of bytes, from none to one short of the end. No
  // prefix may pass for a shorter list.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(vmail::DecodeVMailStore(good.substr(0, size)).has_value()) << size;
  }
  std::string emailRecord = good;
  // Both names are 17 characters long, so the lengths and offsets around them still fit and the
  // class name alone is wrong.
  emailRecord.replace(emailRecord.find("CVMailIconForGrid"), 17, "CMailIconForGrid_");
  std::string schemaOne = good;
  // The schema word and the length word stand just before the name, so four bytes back is the low
  // byte of the schema.
  schemaOne[good.find("CVMailIconForGrid") - 4] = '\x01';
  std::string countPastEnd = good;
  // Offset 13 follows the 6 header bytes and the 7 letters of CObList: the low byte of the count,
  // which goes from 2 to 64.
  countPastEnd[13] = '\x40';
  std::string lengthPastEnd = good;
  // The file name is the last field of the last message, so a length of 127 instead of 12 runs
  // past the end of the bytes.
  lengthPastEnd[good.find("\x0cMSG00002")] = '\x7f';
  // The second message as a reference to the first one.
  std::string backReference = good;
  // The archive numbers classes and objects in one sequence: CObList is 1, the list 2, the message
  // class 3 and the first message 4. The tag 0x8003 therefore means a new object of class 3, and
  // 0x0004 refers back to the first message. The search starts after MSG00001 so that it finds the
  // second message's tag.
  const size_t secondTag = good.find(std::string("\x03\x80", 2), good.find("MSG00001"));
  ASSERT_NE(secondTag, std::string::npos);
  backReference.replace(secondTag, 2, std::string("\x04\x00", 2));
  for (const std::string* bytes :
       {&emailRecord, &schemaOne, &countPastEnd, &lengthPastEnd, &backReference}) {
    EXPECT_FALSE(vmail::DecodeVMailStore(*bytes).has_value()) << Hex(*bytes);
  }
  // An e-mail store is not a voice-mail store.
  EXPECT_FALSE(vmail::DecodeVMailStore(std::string("\xff\xff\x00\x00\x07\x00", 6) + "CObList" +
                                       std::string("\x01\x00\xff\xff\x00\x00\x10\x00", 8) +
                                       "CMailIconForGrid" + std::string(12, '\0'))
                   .has_value());
}

// Gives each test a fresh root with folders for Anna and Zoe. The paths are spelled out here
// instead of being taken from VMailStorePath, so the tests also check where the store lands.
class VMailStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* child : {"Anna", "Zoe"}) fs::create_directories(folder(child));
  }
  fs::path folder(const std::string& child) const { return root_.root() / "Enfants" / child; }
  fs::path store(const std::string& child) const { return folder(child) / "vmail.inf"; }

  TestRoot root_;
};

// The first delivery finds no store file and has to create one; the second must go before it.
TEST_F(VMailStoreFileTest, DeliveryPutsTheNewestFirstAndCounts) {
  ASSERT_TRUE(vmail::DeliverVMail("Zoe", Message("Anna", 1, "MSG00001.WAV")));
  ASSERT_TRUE(vmail::DeliverVMail("Zoe", Message("Anna", 2, "MSG00002.WAV")));
  QList<VMailRecord> records;
  ASSERT_EQ(vmail::ReadVMailStore("Zoe", &records), mail::StoreState::kRead);
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(records[0].file, "MSG00002.WAV");
  EXPECT_EQ(vmail::GetVMailCount("Zoe"), 2);
  // Follows from the mode 0600 with which WriteVMailStore creates the file.
  EXPECT_EQ(fs::status(store("Zoe")).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(VMailStoreFileTest, ADamagedStoreIsKeptAsideBeforeAnythingIsWritten) {
  // The second sample is the header of a valid empty store, cut three letters into the class name.
  const std::string damaged[] = {"not a store", vmail::EncodeVMailStore({}).substr(0, 9)};
  for (size_t i = 0; i < std::size(damaged); ++i) {
    WriteFile(store("Zoe"), damaged[i]);
    ASSERT_TRUE(vmail::DeliverVMail("Zoe", Message("Anna", 7, "MSG00007.WAV")));
    // The first damaged store takes the plain name vmail.inf.bad. In the second round that name is
    // in use, so the file goes to vmail.inf.bad1 and the earlier one survives.
    const fs::path aside = folder("Zoe") / (i == 0 ? std::string("vmail.inf.bad")
                                                   : "vmail.inf.bad" + std::to_string(i));
    ASSERT_TRUE(fs::exists(aside)) << aside;
    EXPECT_EQ(ReadFile(aside), damaged[i]);
    QList<VMailRecord> records;
    ASSERT_EQ(vmail::ReadVMailStore("Zoe", &records), mail::StoreState::kRead);
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(vmail::GetVMailCount("Zoe"), 1);
    // After the last round the file has to be gone, because a directory of the same name is made
    // below.
    fs::remove(store("Zoe"));
  }
  // A store that cannot be opened is left alone and gets nothing.
  fs::create_directories(store("Zoe") / "inside");
  // A directory stands where the store should be, so the store can be neither read nor replaced.
  // Its subdirectory shows afterwards that nothing was cleared away.
  EXPECT_FALSE(vmail::DeliverVMail("Zoe", Message("Anna", 8, "MSG00008.WAV")));
  EXPECT_TRUE(fs::is_directory(store("Zoe") / "inside"));
  // The folder it leads to isn't a plain folder name, so the store path is empty and the delivery
  // fails.
  EXPECT_FALSE(vmail::DeliverVMail("../Zoe", Message("Anna", 8, "MSG00008.WAV")));
}

// Removal has to work on the store as reread and not write back the list the player loaded, or the
// second message would be lost.
TEST_F(VMailStoreFileTest, ARemovalKeepsAMessageDeliveredSinceTheListWasRead) {
  ASSERT_TRUE(vmail::DeliverVMail("Zoe", Message("Anna", 1, "MSG00001.WAV")));
  LOGFONTA font{};
  const QList<CVMailIconForGrid*> heard = vmail::LoadVMailItems("Zoe", 1, &font);
  ASSERT_EQ(heard.size(), 1);
  ASSERT_TRUE(vmail::DeliverVMail("Zoe", Message("Anna", 2, "MSG00002.WAV")));
  // The record is rebuilt from the display item, just as a player holding only items would do, so
  // sender, time and file have to survive that trip.
  ASSERT_TRUE(vmail::RemoveVMail("Zoe", {vmail::RecordOf(*heard[0])}));
  QList<VMailRecord> records;
  ASSERT_EQ(vmail::ReadVMailStore("Zoe", &records), mail::StoreState::kRead);
  EXPECT_EQ(records, QList<VMailRecord>({Message("Anna", 2, "MSG00002.WAV")}));
  EXPECT_EQ(vmail::GetVMailCount("Zoe"), 1);
  // LoadVMailItems hands over bare pointers, so the test deletes them.
  qDeleteAll(heard);
}

// Most of the rejected names miss the form by one detail: lower case, four or six digits, a letter
// among the digits, or something after the extension.
TEST_F(VMailStoreFileTest, OnlyMessageFileNamesAreBelieved) {
  struct Case {
    const char* stored;
    bool kept;
  } const cases[] = {{"MSG12345.WAV", true},   {"MSG00000.WAV", true},     {"../kid.ini", false},
                     {"kid.ini", false},       {"msg12345.wav", false},    {"MSG1234.WAV", false},
                     {"MSG123456.WAV", false}, {"MSG12345.WAV/..", false}, {"", false},
                     {"/etc/passwd", false},   {"MSG1234a.WAV", false},    {"GREETING.WAV", false}};
  QList<VMailRecord> records;
  for (const Case& c : cases) records.append(Message("Anna", 1, QString::fromLatin1(c.stored)));
  ASSERT_TRUE(vmail::WriteVMailStore("Zoe", records));
  LOGFONTA font{};
  const QList<CVMailIconForGrid*> items = vmail::LoadVMailItems("Zoe", 1, &font);
  // A record with a rejected name still becomes an item, so the child sees the message and can
  // remove it; only its file path is missing.
  ASSERT_EQ(items.size(), qsizetype(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString path = items[i]->MessageFilePath("Zoe");
    EXPECT_EQ(!path.isEmpty(), cases[i].kept) << cases[i].stored;
    if (cases[i].kept) {
      EXPECT_EQ(path.toStdString(), (folder("Zoe") / cases[i].stored).string());
    }
  }
  // The owner must be a plain folder name too.
  EXPECT_TRUE(items[0]->MessageFilePath("..").isEmpty());
  qDeleteAll(items);
}

TEST_F(VMailStoreFileTest, AWriterKilledAtRandomLeavesTheOldStoreOrTheNew) {
  const QList<VMailRecord> oldStore = {Message("Anna", 1, "MSG00001.WAV")};
  // Each sender has 2000 letters and no underscore, so the first name repeats it and the 19
  // messages come to about 76000 bytes. That gives a kill more time to land in the middle of a
  // write.
  QList<VMailRecord> newStore;
  for (int i = 0; i < 19; ++i) {
    newStore.append(Message(QString(2000, QChar(u'a' + i)), uint32_t(i), "MSG00002.WAV"));
  }
  // The first callback writes one of the two stores, and the second checks what a reader finds
  // after a run. Either complete store is fine, a mixture or a fragment isn't.
  KillWriterAtRandom(
      [&](bool next) { return vmail::WriteVMailStore("Anna", next ? newStore : oldStore); },
      [&](int run) {
        QList<VMailRecord> records;
        ASSERT_EQ(vmail::ReadVMailStore("Anna", &records), mail::StoreState::kRead) << run;
        EXPECT_TRUE(records == oldStore || records == newStore) << run;
        // A file set aside would mean that some reader had met a half-written store.
        EXPECT_FALSE(fs::exists(folder("Anna") / "vmail.inf.bad")) << run;
      });
}

TEST_F(VMailStoreFileTest, MessageFileNames) {
  const QString base = QString::fromStdString(folder("Anna").string());
  // With the prefix MSG five digits remain, 12345; with the prefix V seven remain, 0012345.
  constexpr std::time_t kNow = 1700012345;
  struct Case {
    const char* what;
    QString folder, prefix, extension;
    std::vector<std::string> taken;
    const char* expected;
  } const cases[] = {
      {"five digits for MSG", base, "MSG", "WAV", {}, "MSG12345.WAV"},
      {"a folder that ends in a separator", base + u'/', "MSG", "WAV", {}, "MSG12345.WAV"},
      {"a taken name: the next second", base, "MSG", "WAV", {"MSG12345.WAV"}, "MSG12346.WAV"},
      {"nine taken",
       base,
       "MSG",
       "WAV",
       {"MSG12345.WAV", "MSG12346.WAV", "MSG12347.WAV", "MSG12348.WAV", "MSG12349.WAV",
        "MSG12350.WAV", "MSG12351.WAV", "MSG12352.WAV", "MSG12353.WAV"},
       "MSG12354.WAV"},
      {"ten taken",
       base,
       "MSG",
       "WAV",
       {"MSG12345.WAV", "MSG12346.WAV", "MSG12347.WAV", "MSG12348.WAV", "MSG12349.WAV",
        "MSG12350.WAV", "MSG12351.WAV", "MSG12352.WAV", "MSG12353.WAV", "MSG12354.WAV"},
       ""},
      {"a shorter prefix keeps more digits", base, "V", "WAV", {}, "V0012345.WAV"},
      {"a prefix of four", base, "MSGS", "WAV", {}, ""},
      {"an extension of four", base, "MSG", "WAVE", {}, ""},
      {"a folder that does not exist", base + "/gone", "MSG", "WAV", {}, ""},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, since the file made for one case would count as taken
    // in the next.
    fs::remove_all(folder("Anna"));
    fs::create_directories(folder("Anna"));
    for (const std::string& name : c.taken) WriteFile(folder("Anna") / name, "x");
    const QString name = vmail::MakeMessageFileName(c.folder, c.prefix, c.extension, kNow);
    EXPECT_EQ(name.toStdString(), c.expected) << c.what;
    // The name is held by an empty file; the taken ones are untouched.
    if (!name.isEmpty()) {
      // The taken files hold one byte, so a size of zero also shows that the returned name is a
      // new file.
      EXPECT_EQ(fs::file_size(folder("Anna") / name.toStdString()), 0u) << c.what;
    }
    for (const std::string& taken : c.taken) EXPECT_EQ(ReadFile(folder("Anna") / taken), "x");
  }
  // The digits wrap round after 99999.
  fs::remove_all(folder("Anna"));
  fs::create_directories(folder("Anna"));
  WriteFile(folder("Anna") / "MSG99999.WAV", "x");
  // The time ends in 99999, which is taken, so the next second's digits are 00000.
  EXPECT_EQ(vmail::MakeMessageFileName(base, "MSG", "WAV", 1700099999), "MSG00000.WAV");
}

TEST_F(VMailStoreFileTest, ACopyNeverReplacesAStoredMessage) {
  // The recording lies in the folder above the children's own, so its name doesn't collide with
  // anything in Zoe's folder.
  const fs::path recording = root_.root() / "Enfants" / "MSG12345.WAV";
  WriteFile(recording, "RIFF new message");
  const QString zoe = QString::fromStdString(folder("Zoe").string());
  // A free name is kept.
  EXPECT_EQ(vmail::CopyMessageFile(QString::fromStdString(recording.string()), zoe, "MSG12345.WAV"),
            "MSG12345.WAV");
  EXPECT_EQ(ReadFile(folder("Zoe") / "MSG12345.WAV"), "RIFF new message");
  // Taken names (from 100000 seconds ago, or this very second) are passed over, wrapping round.
  WriteFile(folder("Zoe") / "MSG99999.WAV", "old 1");
  WriteFile(folder("Zoe") / "MSG00000.WAV", "old 2");
  // Both 99999 and 00000 are taken here, so the search passes the wrap and ends at 00001.
  EXPECT_EQ(vmail::CopyMessageFile(QString::fromStdString(recording.string()), zoe, "MSG99999.WAV"),
            "MSG00001.WAV");
  EXPECT_EQ(ReadFile(folder("Zoe") / "MSG99999.WAV"), "old 1");
  EXPECT_EQ(ReadFile(folder("Zoe") / "MSG00000.WAV"), "old 2");
  EXPECT_EQ(ReadFile(folder("Zoe") / "MSG00001.WAV"), "RIFF new message");
  // Nothing but the messages is left in the folder, and no name is made from outside input.
  size_t files = 0;
  // Four files are expected: MSG12345, MSG99999, MSG00000 and MSG00001. A fifth would be a
  // leftover of the copying.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder("Zoe"))) ++files;
  EXPECT_EQ(files, 4u);
  EXPECT_TRUE(
      vmail::CopyMessageFile(QString::fromStdString(recording.string()), zoe, "../x").isEmpty());
  // The name is valid but the source doesn't exist, so the copy fails and returns an empty name.
  EXPECT_TRUE(vmail::CopyMessageFile(QString::fromStdString((root_.root() / "none").string()), zoe,
                                     "MSG00005.WAV")
                  .isEmpty());
}

}  // namespace
}  // namespace jv::test
