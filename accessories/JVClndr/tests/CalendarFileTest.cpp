// Calendar.inf: the bytes written for a calendar, reading them back, and a damaged or foreign
// file opening a fresh calendar with the file kept aside, never written over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <filesystem>
#include <fstream>

#include "CalendarFile.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

using calendar::CalendarFile;
using calendar::DecodeCalendar;
using calendar::EncodeCalendar;

// Takes ints so that byte values above 0x7F can be listed without narrowing errors; each is cut to
// one char, and zero bytes are kept because push_back does not stop at them.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(char(v));
  return bytes;
}

// Gives the low byte first: 0x8003 becomes 03 80, and 2024 (0x07E8) becomes E8 07.
std::string Word(int v) {
  return Bytes({v & 0xFF, (v >> 8) & 0xFF});
}

// The record that introduces a class at its first use: the tag 0xFFFF, schema 0, the name's length
// and the name. That makes 6 bytes before the name, so "CFullList" takes 15 in all; the patches in
// DamagedCorpus count on these offsets.
std::string NewClass(const std::string& name) {
  return Word(0xFFFF) + Word(0) + Word(int(name.size())) + name;
}

// A calendar for March 2024 with, in its second month (March), day 12: sticker 5, note "abc".
std::unique_ptr<CFullList> Sample() {
  auto list = std::make_unique<CFullList>();
  // Build puts the month before the given one at index 0, so index 0 is February 2024, index 1 is
  // March 2024 and index 13 is March 2025.
  list->Build(3, 2024);
  list->GetMonthDays(1)->SetNote(12, "abc");
  list->GetMonthDays(1)->SetSticker(12, 5);
  return list;
}

// Builds the expected bytes by hand, independently of the encoder, so that encoder and decoder
// cannot drift together unnoticed.
TEST(CalendarFileBytesTest, GoldenBytes) {
  // February 2024, empty; March 2024 with its day; then April 2024 .. March 2025, empty.
  std::string want = NewClass("CFullList") + Word(14);
  want += NewClass("CMonthObj") + Word(2) + Word(2024) + NewClass("CMonthList") + Word(0);
  // Classes and objects share one count in order of appearance: CFullList is 1 and its object 2,
  // CMonthObj 3 and 4, CMonthList 5 and 6. A class met again is written as 0x8000 plus its number,
  // hence 0x8003 and 0x8005 here.
  want += Word(0x8003) + Word(3) + Word(2024) + Word(0x8005) + Word(1);
  // The day's fields are day 12, sticker 5 and the note mark 1, two bytes each, then a one-byte
  // text length of 3.
  want += NewClass("CDayObj") + Bytes({0x0C, 0, 0x05, 0, 0x01, 0, 0x03}) + "abc";
  // The key is year * 12 + month, and taking 1 off first keeps December in its own year: 2024 * 12
  // + 12 gives month 12 of 2024, where a plain division would give 2025. The loop adds 12 months
  // to the two above, which makes the 14 announced.
  for (int key = 2024 * 12 + 4; key <= 2025 * 12 + 3; ++key) {
    want += Word(0x8003) + Word((key - 1) % 12 + 1) + Word((key - 1) / 12) + Word(0x8005) + Word(0);
  }
  // Compared as spaced hex so that a failure shows which bytes differ.
  EXPECT_EQ(QByteArray::fromStdString(EncodeCalendar(*Sample())).toHex(' '),
            QByteArray::fromStdString(want).toHex(' '));
}

TEST(CalendarFileBytesTest, LongNotesTakeTheLongLengthAndEverythingReadsBack) {
  std::unique_ptr<CFullList> list = Sample();
  const QString longNote = QString(300, u'é');  // 600 bytes of UTF-8
  list->GetMonthDays(13)->SetNote(31, longNote);
  // 255 is the shortest length that needs the long form, since the single byte 0xFF is taken as
  // its marker.
  list->GetMonthDays(13)->SetNote(1, QString(255, u'a'));
  // Both are upper limits: 29 is the last day of February 2024, and 80 is the highest sticker
  // accepted, 81 being refused in DamagedCorpus.
  list->GetMonthDays(0)->SetSticker(29, 80);
  list->GetMonthDays(0)->SetNote(28, "");  // a cleared note stays as a day
  const std::string bytes = EncodeCalendar(*list);
  EXPECT_NE(bytes.find(Bytes({0xFF, 0xFF, 0x00}) + std::string(255, 'a')), std::string::npos)
      << "255 bytes take 0xFF and a 16-bit length";
  EXPECT_NE(bytes.find(Bytes({0xFF}) + Word(600)), std::string::npos);

  std::unique_ptr<CFullList> read = DecodeCalendar(bytes);
  ASSERT_TRUE(read);
  // Encoding the result again compares every stored field at once; the checks after it pin down
  // the cases that matter most.
  EXPECT_EQ(EncodeCalendar(*read), bytes);
  QString note;
  EXPECT_TRUE(read->GetMonthDays(13)->GetNote(31, note));
  EXPECT_EQ(note, longNote);
  EXPECT_EQ(read->GetMonthDays(0)->GetSticker(29), 80);
  ASSERT_NE(read->GetMonthDays(0)->Find(28), nullptr);
  EXPECT_EQ(read->GetMonthDays(0)->Find(28)->m_hasNote, 0);
  EXPECT_TRUE(read->IsAligned(3, 2024));
}

TEST(CalendarFileBytesTest, NotesOfTheEarlierEditionReadAsWindows1252) {
  std::string bytes = EncodeCalendar(*Sample());
  const size_t abc = bytes.find("abc");
  // The replacement is also 3 bytes long, so the stored length still holds. 0xEA followed by 't'
  // is not valid UTF-8, which is what makes the reader fall back to Windows-1252.
  bytes.replace(abc, 3, Bytes({'f', 0xEA, 't'}));  // "fête" cut short, in Windows-1252
  std::unique_ptr<CFullList> read = DecodeCalendar(bytes);
  ASSERT_TRUE(read);
  QString note;
  read->GetMonthDays(1)->GetNote(12, note);
  EXPECT_EQ(note, QString::fromUtf8("fêt"));
}

// Damaged and foreign files: none reads.
std::vector<std::pair<std::string, std::string>> DamagedCorpus() {
  const std::string good = EncodeCalendar(*Sample());
  // Points at the day number, just past the class record. From there the sticker is at +2, the
  // note mark at +4, the text length at +6 and the text at +7.
  const size_t day = good.find(NewClass("CDayObj")) + NewClass("CDayObj").size();
  // Overwrites bytes in a copy without changing its length, so offsets found in the good bytes
  // stay right for every patch.
  const auto patched = [&good](size_t at, const std::string& with) {
    std::string bytes = good;
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> corpus;
  // The cuts fall in an empty file, inside the first tag, inside the class name, just before the
  // month count, in the middle of the day's sticker, and one byte short of the end.
  for (size_t cut : {size_t(0), size_t(1), size_t(7), size_t(15), day + 3, good.size() - 1}) {
    corpus.emplace_back("truncated at " + std::to_string(cut), good.substr(0, cut));
  }
  corpus.emplace_back("unknown class", patched(6, "CFullLisX"));
  corpus.emplace_back("schema 1", patched(2, Word(1)));
  corpus.emplace_back("13 months", patched(15, Word(13)));
  // The first month's day list replaced by a month object of its own.
  corpus.emplace_back("wrong element class", patched(good.find(NewClass("CMonthList")),
                                                     Word(0x8003) + Word(2) + Word(2024)));
  // March's day list refers back to February's (one list in two months).
  {
    std::string bytes = good;
    // The first 0x8003 opens March, as February carries the full class record; the 0x8005 after it
    // is therefore March's list.
    const size_t marchList = good.find(Word(0x8005), good.find(Word(0x8003)));
    // A tag without the high bit names an object already read, and number 6 is February's
    // CMonthList.
    bytes.replace(marchList, 2, Word(0x0006));
    corpus.emplace_back("back-reference", bytes);
  }
  corpus.emplace_back("day 0", patched(day, Word(0)));
  corpus.emplace_back("day 32", patched(day, Word(32)));
  // Sticker 1 is refused although it lies inside the sheet: in the sticker box, cell 1 is the
  // eraser, which stores 0.
  corpus.emplace_back("sticker 1", patched(day + 2, Word(1)));
  corpus.emplace_back("sticker 81", patched(day + 2, Word(81)));
  corpus.emplace_back("month 13", patched(good.find(NewClass("CMonthObj")) + 15, Word(13)));
  // January 2024 is a valid month by itself, but March follows it, so only the check on the
  // sequence can catch this.
  corpus.emplace_back("months not consecutive",
                      patched(good.find(NewClass("CMonthObj")) + 15, Word(1)));
  {
    // March holding day 12 twice.
    std::string bytes = good;
    const std::string record = Bytes({0x0C, 0, 0x05, 0, 0x01, 0, 0x03}) + "abc";
    // The list's day count is the word just before the day's class record. It is raised to 2 so
    // that the inserted record is read as a second day 12 and not as the start of the next month.
    bytes.replace(day - NewClass("CDayObj").size() - 2, 2, Word(2));
    bytes.insert(day + record.size(), Word(0x8009) + record);  // CDayObj is class 9
    corpus.emplace_back("duplicate day", bytes);
  }
  // Well formed for the same archive format, but its top object is of another class.
  corpus.emplace_back("a mail store", NewClass("CObList") + Word(0));
  // March's day as the archive's null object.
  corpus.emplace_back("a null day", patched(day - NewClass("CDayObj").size(), Word(0)));
  return corpus;
}

TEST(CalendarFileBytesTest, DamagedFilesDoNotReadWhole) {
  // The corpus's patches are right: the same bytes unpatched read.
  bool damaged = true;
  // The flag starts as true, so this also proves that a clean read resets it.
  ASSERT_TRUE(DecodeCalendar(EncodeCalendar(*Sample()), &damaged));
  ASSERT_FALSE(damaged);
  for (const auto& [name, bytes] : DamagedCorpus()) {
    SCOPED_TRACE(name);
    damaged = false;
    const std::unique_ptr<CFullList> read = DecodeCalendar(bytes, &damaged);
    // Either outcome counts as noticed: nothing could be read, or part was read and the flag was
    // raised.
    EXPECT_TRUE(!read || damaged);
    // What did read is a whole calendar of its own.
    if (read) {
      EXPECT_EQ(read->GetCount(), CFullList::kMonthCount);
    }
  }
}

// One bad record costs only what follows it: the months and days before it stay the child's.
TEST(CalendarFileBytesTest, ABadDayKeepsTheDaysAndMonthsBeforeIt) {
  // Index 5 is July 2024 and index 9 November 2024. The bad day 7 thus has an intact day before
  // and after it in its own month, and intact months on both sides.
  std::unique_ptr<CFullList> list = Sample();
  list->GetMonthDays(0)->SetNote(2, "février");
  list->GetMonthDays(5)->SetNote(3, "avant");
  list->GetMonthDays(5)->SetNote(7, "abîmé");
  list->GetMonthDays(5)->SetNote(9, "après");
  list->GetMonthDays(9)->SetNote(1, "plus tard");
  const std::string good = EncodeCalendar(*list);
  for (const auto& [what, patch] :
       {std::pair{"a sticker outside the sheet", Word(81)}, std::pair{"a null day", Word(0)}}) {
    SCOPED_TRACE(what);
    std::string bytes = good;
    // The bad day's sticker, or its tag (the class tag just before its day number).
    const size_t bad = bytes.find(Word(7) + Word(0) + Word(1));
    ASSERT_NE(bad, std::string::npos);
    if (patch == Word(0)) {
      bytes.replace(bad - 2, 2, patch);
    } else {
      bytes.replace(bad + 2, 2, patch);
    }
    bool damaged = false;
    const std::unique_ptr<CFullList> read = DecodeCalendar(bytes, &damaged);
    ASSERT_TRUE(read);
    EXPECT_TRUE(damaged);
    ASSERT_EQ(read->GetCount(), CFullList::kMonthCount);
    EXPECT_TRUE(read->IsAligned(3, 2024));
    QString note;
    EXPECT_TRUE(read->GetMonthDays(0)->GetNote(2, note));
    EXPECT_EQ(note, QString::fromUtf8("février"));
    EXPECT_TRUE(read->GetMonthDays(1)->GetNote(12, note));
    EXPECT_TRUE(read->GetMonthDays(5)->GetNote(3, note));
    EXPECT_EQ(note, "avant");
    EXPECT_FALSE(read->GetMonthDays(5)->GetNote(7, note));
    // Day 9 was stored intact but comes after the fault, so it is lost too, as is November's note
    // below.
    EXPECT_FALSE(read->GetMonthDays(5)->GetNote(9, note));
    EXPECT_EQ(read->GetMonthDays(9)->GetCount(), 0);
  }
}

class CalendarFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Folder()); }
  fs::path Folder() const { return root_.base() / "kids" / "Anna_Martin"; }
  fs::path File() const { return Folder() / "Calendar.inf"; }
  // Each call gives a new object that has not loaded anything, as when the program is started
  // again.
  CalendarFile Open() const {
    return CalendarFile(QString::fromStdString((root_.base() / "kids").string()), "Anna_Martin");
  }
  // A file that is absent or cannot be opened reads as an empty string, not as an error.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  TestRoot root_;
};

TEST_F(CalendarFileTest, AMissingFileOpensFreshAndIsWrittenAtClose) {
  CalendarFile file = Open();
  EXPECT_EQ(file.Path(), QString::fromStdString(File().string()));
  std::unique_ptr<CFullList> list = file.Load(3, 2024);
  EXPECT_EQ(file.LoadState(), CalendarFile::State::kMissing);
  EXPECT_TRUE(list->IsAligned(3, 2024));
  list->GetMonthDays(1)->SetNote(12, "abc");
  list->GetMonthDays(1)->SetSticker(12, 5);
  ASSERT_TRUE(file.Save(*list));
  EXPECT_EQ(Read(File()), EncodeCalendar(*Sample()));

  CalendarFile again = Open();
  std::unique_ptr<CFullList> read = again.Load(3, 2024);
  EXPECT_EQ(again.LoadState(), CalendarFile::State::kRead);
  QString note;
  EXPECT_TRUE(read->GetMonthDays(1)->GetNote(12, note));
  EXPECT_EQ(note, "abc");
}

TEST_F(CalendarFileTest, ADamagedFileIsKeptAsideAndWhatReadOpens) {
  int n = 0;
  for (const auto& [name, bytes] : DamagedCorpus()) {
    SCOPED_TRACE(name);
    // Without emptying the folder, the .bad file of the previous case would take the name, and the
    // next would be kept under a numbered one.
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove(entry.path());
    Write(File(), bytes);
    CalendarFile file = Open();
    std::unique_ptr<CFullList> list = file.Load(3, 2024);
    EXPECT_EQ(file.LoadState(), CalendarFile::State::kSetAside);
    EXPECT_TRUE(list->IsAligned(3, 2024));
    // Only what read before the fault shows: March's day as it was stored, or nothing.
    QString note;
    if (list->GetMonthDays(1)->GetCount() != 0) {
      EXPECT_TRUE(list->GetMonthDays(1)->GetNote(12, note));
      EXPECT_EQ(note, "abc");
      EXPECT_EQ(list->GetMonthDays(1)->GetSticker(12), 5);
    }
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(Read(Folder() / "Calendar.inf.bad"), bytes);
    // Saving must work after the damaged file has been moved away, and must write Calendar.inf
    // without touching the kept copy.
    ASSERT_TRUE(file.Save(*list));
    EXPECT_EQ(Read(Folder() / "Calendar.inf.bad"), bytes) << "the kept file is not touched";
    ++n;
  }
  // Guards against a corpus that shrinks or comes back empty, which would let the loop pass
  // without testing anything.
  EXPECT_GT(n, 15);

  // A second damaged file goes beside the first.
  Write(File(), "second");
  // The .bad file of the last corpus case is still there, so this one must take the next free
  // name.
  CalendarFile file = Open();
  file.Load(3, 2024);
  EXPECT_EQ(Read(Folder() / "Calendar.inf.bad1"), "second");
}

TEST_F(CalendarFileTest, AFileThatCannotBeKeptAsideIsNeverWritten) {
  // Permission bits do not stop root, so removing them would leave the file readable when the
  // tests run as root.
  if (::geteuid() == 0) {
    // Root reads and renames anything; stand for an unreadable file with a folder in its place.
    fs::create_directories(File());
  } else {
    Write(File(), "x");
    fs::permissions(File(), fs::perms::none);
  }
  CalendarFile file = Open();
  std::unique_ptr<CFullList> list = file.Load(3, 2024);
  EXPECT_EQ(file.LoadState(), CalendarFile::State::kUntouchable);
  EXPECT_TRUE(list->IsAligned(3, 2024));
  EXPECT_FALSE(file.Save(*list));

  CalendarFile notLoaded = Open();
  EXPECT_FALSE(notLoaded.Save(*list)) << "saving before loading would skip the checks";
  // A child's name that would lead out of the folder gets an empty path, and even after Load there
  // is nothing that Save will write to.
  CalendarFile foreign(QString::fromStdString(root_.base().string()), "../etc");
  EXPECT_TRUE(foreign.Path().isEmpty());
  foreign.Load(3, 2024);
  EXPECT_FALSE(foreign.Save(*list));
}

// A writer killed at any moment leaves the old calendar or the new one, whole.
TEST_F(CalendarFileTest, AWriterKilledAtRandomLeavesTheOldFileOrTheNew) {
  std::unique_ptr<CFullList> old = Sample();
  CalendarFile first = Open();
  // Save refuses until Load has run, so the first write needs this too.
  first.Load(3, 2024);
  ASSERT_TRUE(first.Save(*old));
  const std::string oldBytes = Read(File());
  std::unique_ptr<CFullList> big = Sample();
  for (int i = 0; i < 14; ++i) {
    // Notes of 400 bytes make the new file far larger than the old one, so a write takes longer
    // and a kill is more likely to land inside it.
    for (int day = 1; day <= 31; ++day) big->GetMonthDays(i)->SetNote(day, QString(400, u'n'));
  }
  const std::string newBytes = EncodeCalendar(*big);
  int sawOld = 0, sawNew = 0;
  for (int run = 0; run < 25; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child loops until it is killed and so never returns into the test framework, whose
      // teardown would otherwise run a second time in the forked copy.
      for (;;) {
        CalendarFile writer = Open();
        writer.Load(3, 2024);
        // Odd runs write the big calendar first and even runs the old one, so both orders of
        // replacement get interrupted.
        writer.Save(run % 2 ? *big : *old);
        writer.Save(run % 2 ? *old : *big);
      }
    }
    ::usleep(1000 + QRandomGenerator::global()->bounded(20000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = Read(File());
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ": " << now.size();
    (now == oldBytes ? sawOld : sawNew)++;
    EXPECT_TRUE(DecodeCalendar(now));
  }
  EXPECT_EQ(sawOld + sawNew, 25);
  // A load that met a half-written file would have set it aside under this name, so its absence
  // also covers the loads made inside the children.
  EXPECT_FALSE(fs::exists(Folder() / "Calendar.inf.bad")) << "every load read the file";
}

}  // namespace
}  // namespace jv::test
