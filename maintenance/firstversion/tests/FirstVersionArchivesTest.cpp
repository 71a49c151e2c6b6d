// The first version's archives: golden bytes checked by hand against the class library's
// format, every record the test writer writes read back as written, the readers' edge cases,
// and damaged or hostile files refused.
#include <gtest/gtest.h>

#include <tuple>

#include "CArchive.h"
#include "FirstVersionWriter.h"

namespace jv::firstversion {
namespace {

using namespace writer;

// Takes ints because a list of char would reject a value such as 0xFF as narrowing where char is
// signed. Each value is cut to one byte.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(char(v));
  return out;
}

// A new class: tag 0xFFFF, schema 0, the name's length and the name.
std::string newClass(const std::string& name) {
  // The length's high byte is fixed at 0, so names must stay below 256 characters. "CKidList"
  // gives 14 bytes: six of header and eight of name.
  return bytes({0xFF, 0xFF, 0x00, 0x00, int(name.size()), 0x00}) + name;
}

// Writes the short form, a single length byte, which holds for texts below 255 bytes because 0xFF
// announces a longer form. The text is not converted, so it must already be in the file's
// Windows-1252 bytes.
std::string text(const std::string& raw) {
  return std::string(1, char(raw.size())) + raw;
}

// Most fields get a value of their own, so that two fields swapped in reading would show in the
// comparison.
CApp program(const std::string& title, const std::string& file, const std::string& folder) {
  CApp app;
  app.firstValue = 3;
  app.pictureId = 1815;
  app.pictureFile = "C:\\JOYVALE\\Ad1\\" + title + ".bmp";
  app.fourthValue = 9;
  app.title = title;
  app.programFile = file;
  app.folder = folder;
  app.collectDocs = 1;
  app.dosMode = 0;
  app.spare = 77;
  return app;
}

// The stored desk 1 comes back as 11000, which is why kidFields leaves the desk out. The exclusion
// bytes begin 0, 7, 14, and HostileFilesAreRefused searches for the first two of them.
CKid kid(const std::string& first, const std::string& last) {
  CKid k;
  k.firstValue = 1;
  k.pictureId = 1705;
  k.pictureFile = "C:\\JOYVALE\\Ad1\\Jv1\\" + first + ".bmp";
  k.fourthValue = 2;
  k.firstName = first;
  k.lastName = last;
  k.passwordEnabled = 1;
  k.password = "chat";
  k.desk = 1;
  k.scanEnabled = 1;
  k.scanSpeed = 3;
  k.autoProgression = 1;
  k.multiApp = 0;
  k.printingAllowed = 1;
  k.defaultGreeting = 1;
  // More than the 32 bytes (256 programs) the converter uses: all of it is read.
  for (int i = 0; i < 40; ++i) k.exclusions.push_back(uint8_t(i * 7));
  k.accessoryIds = {1066, 1067, 1068, 1069, 1070, 1071, 2000};
  // The empty path in the middle must come back as an item of its own and not end or shorten the
  // array.
  k.accessoryPaths = {"C:\\JOYVALE\\JVEmail.dll", "", "C:\\JOYVALE\\JVClndr.dll"};
  return k;
}

// The tuple holds references, so the record has to outlive the comparison it is used in.
auto baseFields(const CJoyvaleObject& r) {
  return std::tie(r.firstValue, r.pictureId, r.pictureFile, r.fourthValue);
}

auto kidFields(const CKid& k) {
  return std::tuple_cat(
      baseFields(k), std::tie(k.firstName, k.lastName, k.passwordEnabled, k.password, k.scanEnabled,
                              k.scanSpeed, k.autoProgression, k.multiApp, k.printingAllowed,
                              k.defaultGreeting, k.exclusions, k.accessoryIds, k.accessoryPaths));
}

auto appFields(const CApp& a) {
  return std::tuple_cat(
      baseFields(a), std::tie(a.title, a.programFile, a.folder, a.collectDocs, a.dosMode, a.spare));
}

auto docFields(const CDoc& d) {
  return std::tuple_cat(baseFields(d), std::tie(d.documentFile, d.programFile, d.folder,
                                                d.collectDocs, d.dosMode, d.spare));
}

auto emailFields(const CEMailObject& m) {
  return std::tuple_cat(baseFields(m), std::tie(m.text, m.senderNumber, m.day, m.time));
}

auto vmailFields(const CVMailObject& m) {
  return std::tuple_cat(
      baseFields(m), std::tie(m.soundFile, m.spareWord, m.messageId, m.spareText, m.senderNumber));
}

TEST(FirstVersionArchiveTest, GoldenChildVoiceMailList) {
  // List class (index 1) and list (2); CVMailMsg class (3) and first message (4); the second
  // message names its class by index 3; ids as 32-bit little-endian numbers.
  const std::string golden = newClass("CVMailMsgList") + bytes({0x02, 0x00}) +
                             newClass("CVMailMsg") + bytes({0x07, 0x00, 0x00, 0x00}) +
                             bytes({0x03, 0x80, 0x04, 0x03, 0x02, 0x01});
  // The writer is compared with hand-made bytes first. The later tests that read back what the
  // writer made build on this agreement.
  EXPECT_EQ(WriteKidVMailList({7, 0x01020304}), golden);
  const auto read = ReadKidVMailList(golden);
  ASSERT_TRUE(read);
  // In the tag 03 80, read as 0x8003, the high bit says that a class index follows and the low
  // bits give index 3.
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0]->messageId, 7u);
  EXPECT_EQ((*read)[1]->messageId, 0x01020304u);
}

TEST(FirstVersionArchiveTest, GoldenProgramListWithAnEmptyPlace) {
  CApp tele = program("T\xC3\xA9l\xC3\xA9", "TELE.EXE", "C:\\TELE\\");
  // Without a picture file the base part is seven bytes: 03 00 for the first value, 17 07 for
  // picture 1815 (0x0717), 00 for the empty text and 09 00 for the fourth value. The title takes
  // six bytes in UTF-8 but four in the file, hence its length byte 4.
  tele.pictureFile = "";
  tele.spare = 0;
  CApp jeu = program("Jeu", "JEU.EXE", "");
  jeu.pictureFile = "";
  jeu.spare = 0;
  // Classes and objects: CAppList 1, the list 2, CApp 3, Télé 4; the empty place is the null
  // tag and takes no index; Jeu names its class by index 3. Texts in Windows-1252 (é = E9).
  const std::string golden =
      newClass("CAppList") + bytes({0x03, 0x00}) + newClass("CApp") +
      bytes({0x03, 0x00, 0x17, 0x07, 0x00, 0x09, 0x00}) + bytes({4, 'T', 0xE9, 'l', 0xE9}) +
      text("TELE.EXE") + text("C:\\TELE\\") + bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00}) +
      bytes({0x00, 0x00}) + bytes({0x03, 0x80}) +
      bytes({0x03, 0x00, 0x17, 0x07, 0x00, 0x09, 0x00}) + text("Jeu") + text("JEU.EXE") + text("") +
      bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(WriteProgramList({&tele, nullptr, &jeu}), golden);

  const auto read = ReadProgramList(golden);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  // Checked before the comparisons below dereference the two entries.
  ASSERT_TRUE((*read)[0] && (*read)[2]);
  EXPECT_EQ((*read)[1], nullptr);
  EXPECT_EQ(appFields(*(*read)[0]), appFields(tele));
  EXPECT_EQ(appFields(*(*read)[2]), appFields(jeu));
}

TEST(FirstVersionArchiveTest, EveryWrittenRecordReadsBackAsWritten) {
  const CKid ana = kid("Ana", "Lef\xC3\xA8vre");
  CKid ben = kid("Ben", "");
  // Ben covers the small end: one exclusion byte and two arrays whose count is 0, after Ana's
  // filled ones.
  ben.exclusions = {0x05};
  ben.accessoryIds.clear();
  ben.accessoryPaths.clear();
  const auto kids = ReadKidList(WriteKidList({&ana, nullptr, &ben}));
  ASSERT_TRUE(kids);
  ASSERT_EQ(kids->size(), 3u);
  EXPECT_EQ((*kids)[1], nullptr);
  EXPECT_EQ(kidFields(*(*kids)[0]), kidFields(ana));
  EXPECT_EQ(kidFields(*(*kids)[2]), kidFields(ben));
  EXPECT_EQ((*kids)[0]->exclusions.size(), 40u);

  const CApp paint = program("Dessin", "PAINT.EXE", "C:\\PAINT\\");
  const auto programs = ReadProgramList(WriteProgramList({&paint}));
  ASSERT_TRUE(programs && programs->size() == 1);
  EXPECT_EQ(appFields(*(*programs)[0]), appFields(paint));

  CDoc letter;
  letter.firstValue = 4;
  letter.pictureFile = "x.bmp";
  letter.documentFile = "lettre.doc";
  letter.programFile = "WRITE.EXE";
  letter.folder = "C:\\DOCS\\";
  letter.collectDocs = 1;
  letter.spare = 12;
  // The empty place comes last here, so the size of 2 shows that a trailing one is kept too.
  const auto documents = ReadDocList(WriteDocList({&letter, nullptr}));
  ASSERT_TRUE(documents && documents->size() == 2);
  EXPECT_EQ(docFields(*(*documents)[0]), docFields(letter));

  CEMailObject mail;
  mail.pictureId = 1701;
  // The euro sign is three bytes in UTF-8 and the single byte 0x80 in Windows-1252, so the text
  // changes length on the way out and back.
  mail.text = "Bonjour \xE2\x82\xAC !\r\nA bient\xC3\xB4t";
  mail.senderNumber = 2;
  mail.day = "lundi";
  mail.time = "10:15";
  const auto mails = ReadEMailList(WriteEMailList({&mail, &mail}));
  ASSERT_TRUE(mails && mails->size() == 2);
  // The second entry is compared because it can come out right only if the first was read exactly
  // to its end.
  EXPECT_EQ(emailFields(*(*mails)[1]), emailFields(mail));

  CVMailObject voice;
  voice.soundFile = "MSG00012.WAV";
  voice.spareWord = 3;
  // Uses all 32 bits, including the highest, so an id read as a 16-bit value would not match.
  voice.messageId = 0xDEADBEEF;
  voice.spareText = "rien";
  voice.senderNumber = 1;
  const auto voices = ReadCommonVMailList(WriteCommonVMailList({nullptr, &voice}));
  ASSERT_TRUE(voices && voices->size() == 2);
  EXPECT_EQ(vmailFields(*(*voices)[1]), vmailFields(voice));

  const auto notepad = ReadNotepad(WriteNotepad({8105, 2, "Ma note \xC3\xA0 moi"}));
  ASSERT_TRUE(notepad);
  // The expected values are built with their exact types, as the fields are int16_t and a plain
  // 8105 would be an int.
  EXPECT_EQ(std::tie(notepad->font, notepad->border, notepad->text),
            std::make_tuple(int16_t(8105), int16_t(2), std::string("Ma note \xC3\xA0 moi")));

  CCard card;
  card.fields[0] = "Mamie";
  card.fields[4] = "01 23 45 67 89";
  // Only the value and the presence of an object are checked here. The cards' contents are covered
  // by the address book test, which compares the bytes written again.
  const auto rolodex = ReadRolodex(WriteRolodex(6, {card, card}));
  ASSERT_TRUE(rolodex && rolodex->object);
  EXPECT_EQ(rolodex->value, 6);
}

TEST(FirstVersionArchiveTest, ReadingEdgeCases) {
  // The desk number as the first version's converter kept it: (value + 10) x 1000 in 16 bits.
  const struct {
    // With 55 the result is 65 x 1000 = 65000, which still fits in 16 bits. With 60 it is 70000,
    // and taking away 65536 leaves 4464.
    uint16_t stored;
    uint16_t desk;
  } desks[] = {{0, 10000}, {1, 11000}, {6, 16000}, {55, 65000}, {60, 4464}};
  for (const auto& c : desks) {
    CKid k = kid("Ana", "");
    k.desk = c.stored;
    const auto read = ReadKidList(WriteKidList({&k}));
    ASSERT_TRUE(read) << c.stored;
    EXPECT_EQ((*read)[0]->desk, c.desk) << c.stored;
  }

  // Texts are Windows-1252 even where the bytes happen to form UTF-8.
  const struct {
    std::string raw;
    std::string utf8;
  } texts[] = {
      {"\xC3\xA9", "\xC3\x83\xC2\xA9"},  // "Ã©", not "é"
      {"\x80", "\xE2\x82\xAC"},          // the euro sign
      {"Zo\xEB", "Zo\xC3\xAB"},
  };
  for (const auto& c : texts) {
    // The four zero bytes are the font and the border, which come before the text.
    const auto notepad = ReadNotepad(bytes({0x00, 0x00, 0x00, 0x00}) + text(c.raw));
    ASSERT_TRUE(notepad);
    EXPECT_EQ(notepad->text, c.utf8);
  }

  // A child without a note: the note defaults the conversion writes.
  const Notepad none;
  EXPECT_EQ(std::tie(none.font, none.border, none.text),
            std::make_tuple(int16_t(8101), int16_t(0), std::string()));
  // Fonts and borders are signed 16-bit numbers.
  const auto negative = ReadNotepad(bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x00}));
  // FE FF is 65534 unsigned and -2 as a signed number, FF FF is -1, and the last byte is the
  // length of an empty text.
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->font, -2);
  EXPECT_EQ(negative->border, -1);
}

TEST(FirstVersionArchiveTest, AddressBookIsWrittenAgainInTheCurrentForm) {
  CCard card;
  // Five different texts, so that fields written in another order would change the bytes.
  for (int i = 0; i < 5; ++i) card.fields[i] = "champ" + std::to_string(i);
  // Cards have no picture part: the book is written again byte for byte.
  const std::string cards = WriteRolodex(2, {card, card});
  auto rolodex = ReadRolodex(cards);
  ASSERT_TRUE(rolodex);
  EXPECT_EQ(EncodeRolodex(*rolodex), cards);

  // A book holding programs: their picture part becomes the current one, resource "1799".
  const CApp paint = program("Dessin", "PAINT.EXE", "C:\\");
  // A book is a 16-bit value followed by one object, and a list file is just such an object.
  // Putting a word in front of a program list therefore makes a book.
  rolodex = ReadRolodex(bytes({0x01, 0x00}) + WriteProgramList({&paint}));
  ASSERT_TRUE(rolodex);
  // The four base values of the program (3, 1815, its .bmp path and 9) are gone, and the word 1
  // with the text "1799" stands in their place. The fields from the title on are unchanged, down
  // to the spare value 77.
  const std::string expected = bytes({0x01, 0x00}) + newClass("CAppList") + bytes({0x01, 0x00}) +
                               newClass("CApp") + bytes({0x01, 0x00}) + text("1799") +
                               text("Dessin") + text("PAINT.EXE") + text("C:\\") +
                               bytes({0x01, 0x00, 0x00, 0x00, 77, 0x00});
  EXPECT_EQ(EncodeRolodex(*rolodex), expected);

  // An empty book: the value and the null tag.
  rolodex = ReadRolodex(bytes({0x04, 0x00, 0x00, 0x00}));
  // The book itself must read, with a null object: an empty book is different from one that cannot
  // be opened.
  ASSERT_TRUE(rolodex);
  EXPECT_EQ(rolodex->object, nullptr);
  EXPECT_EQ(EncodeRolodex(*rolodex), bytes({0x04, 0x00, 0x00, 0x00}));

  // Children and documents are only read: a book holding them cannot be carried over.
  const CKid ana = kid("Ana", "");
  // The list class can be written. It is the child inside it that throws, during the trial
  // encoding in ReadRolodex.
  EXPECT_FALSE(ReadRolodex(bytes({0x01, 0x00}) + WriteKidList({&ana})));
  CDoc document;
  // A document with default values is enough, since it is refused before any field is looked at.
  EXPECT_FALSE(ReadRolodex(bytes({0x01, 0x00}) + WriteDocList({&document})));
}

TEST(FirstVersionArchiveTest, DocumentListIsAPlainObjectList) {
  CAppDoc first;
  first.programKey = "App1";
  first.documentPath = "C:\\DOCS\\a.txt";
  CAppDoc second;
  // The program key stays empty, which is how a document without a known program is written: as a
  // text of length 0.
  second.documentPath = "b";
  // The class takes index 1, the list 2 and CAppDoc 3, so the second document names its class with
  // 03 80. These records have no picture part.
  const std::string golden = newClass("CObList") + bytes({0x02, 0x00}) + newClass("CAppDoc") +
                             text("App1") + text("C:\\DOCS\\a.txt") + bytes({0x03, 0x80}) +
                             text("") + text("b");
  EXPECT_EQ(EncodeDocumentList({first, second}), golden);
}

// Every first-version file of a small install as the test writer makes it, with its reader.
struct FixtureFile {
  const char* name;
  std::string data;
  // A plain function pointer is enough because the lambdas below capture nothing. Each one reduces
  // its reader's result to whether it read.
  bool (*reads)(std::string_view);
};

std::vector<FixtureFile> fixtureFiles() {
  const CKid ana = kid("Ana", "Martin");
  const CApp paint = program("Dessin", "PAINT.EXE", "C:\\PAINT\\");
  CDoc document;
  document.documentFile = "a.txt";
  CEMailObject mail;
  mail.text = "Coucou";
  CVMailObject voice;
  voice.soundFile = "MSG00001.WAV";
  CCard card;
  card.fields[2] = "Paris";
  // The order matters: the six lists must come first, because the tests below take the first
  // kListFiles entries as the lists.
  return {
      {"Kid.INF", WriteKidList({&ana, nullptr}), [](auto d) { return !!ReadKidList(d); }},
      {"Program.inf", WriteProgramList({&paint, nullptr, &paint}),
       [](auto d) { return !!ReadProgramList(d); }},
      {"document.inf", WriteDocList({&document}), [](auto d) { return !!ReadDocList(d); }},
      {"email.inf", WriteEMailList({&mail}), [](auto d) { return !!ReadEMailList(d); }},
      {"common vmail.inf", WriteCommonVMailList({&voice}),
       [](auto d) { return !!ReadCommonVMailList(d); }},
      {"child vmail.inf", WriteKidVMailList({1, 2}), [](auto d) { return !!ReadKidVMailList(d); }},
      {"notepad.inf", WriteNotepad({8101, 1, "note"}), [](auto d) { return !!ReadNotepad(d); }},
      {"rolodex.inf", WriteRolodex(1, {card}), [](auto d) { return !!ReadRolodex(d); }},
  };
}

// The fixtures' first six files are lists, each of its own class.
constexpr size_t kListFiles = 6;

// Whether any list reader takes the bytes.
bool anyListReads(std::string_view data) {
  const std::vector<FixtureFile> files = fixtureFiles();
  // Stops before the notepad, which has no class tag and could take a list's bytes for a note: FF
  // FF 00 00 08 from a child list would be font -1, border 0 and a text of eight bytes.
  for (size_t i = 0; i < kListFiles; ++i) {
    if (files[i].reads(data)) return true;
  }
  return false;
}

TEST(FirstVersionArchiveTest, TruncatedFilesAreRefusedAtEveryLength) {
  for (const FixtureFile& file : fixtureFiles()) {
    // The whole file has to read first. Otherwise the shortened ones could be refused for a reason
    // that has nothing to do with their length.
    ASSERT_TRUE(file.reads(file.data)) << file.name;
    // Runs from the empty file to one byte short of the whole. A list that ends in an empty place
    // is thus also cut in the middle of its null tag.
    for (size_t length = 0; length < file.data.size(); ++length) {
      EXPECT_FALSE(file.reads(std::string_view(file.data.data(), length)))
          << file.name << " cut to " << length;
    }
  }
}

TEST(FirstVersionArchiveTest, EachListReadsOnlyAsItsOwnKind) {
  const std::vector<FixtureFile> files = fixtureFiles();
  for (size_t i = 0; i < kListFiles; ++i) {
    for (size_t j = 0; j < kListFiles; ++j) {
      // Each of the six files goes to each of the six readers, and only the pairs with i == j may
      // read.
      EXPECT_EQ(files[j].reads(files[i].data), i == j) << files[i].name << " as " << files[j].name;
    }
  }
  // No list at all.
  EXPECT_FALSE(anyListReads(bytes({0x00, 0x00})));
}

TEST(FirstVersionArchiveTest, HostileFilesAreRefused) {
  // This header uses up class index 1 and object index 2, so a CApp class that follows gets 3 and
  // its first object 4. The index cases below count on this: 05 80 names an index not given out,
  // 02 80 names the list object as if it were a class, and 04 00 refers back to the first program.
  const std::string appList = newClass("CAppList");
  // The seven zeros are the base part: two words, an empty text and a word. The six at the end are
  // the three words after the texts.
  const std::string appRecord =
      bytes({0, 0, 0, 0, 0, 0, 0}) + text("a") + text("b") + text("c") + bytes({0, 0, 0, 0, 0, 0});
  // The same header as newClass("CApp") would give, except that the schema is 1.
  const std::string otherSchema =
      appList + bytes({0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}) + "CApp" + appRecord;
  const CKid ana = kid("Ana", "");
  std::string hugeExclusions = WriteKidList({&ana});
  // Ana's exclusion count (40) becomes the 32-bit form's largest count.
  const std::string fortyBytes = bytes({40, 0x00, 0x00, 0x07});
  // The count alone, 28 00, could turn up elsewhere in the record, so the search includes the
  // first two exclusion bytes, 0 and 7.
  const size_t at = hugeExclusions.find(fortyBytes);
  ASSERT_NE(at, std::string::npos);
  // Replaces just the two count bytes. The first FF FF announces a 32-bit count and the next four
  // bytes are that count.
  hugeExclusions.replace(at, 2, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

  // The sound forms the cases below damage.
  ASSERT_TRUE(ReadProgramList(appList + bytes({0x01, 0x00}) + newClass("CApp") + appRecord));
  ASSERT_TRUE(ReadKidList(WriteKidList({&ana})));

  // In the huge text length, FF leads to a 16-bit length, FF FF there leads to a 32-bit one, and
  // FF FF FF 7F is 0x7FFFFFFF. The substr(16) drops the child list's 14-byte class header and
  // 2-byte count, which leaves a CKid with its class to stand in a program list.
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"a class index never seen", appList + bytes({0x01, 0x00, 0x05, 0x80}) + appRecord},
      {"a class index pointing at an object", appList + bytes({0x01, 0x00, 0x02, 0x80})},
      {"an object back-reference",
       appList + bytes({0x02, 0x00}) + newClass("CApp") + appRecord + bytes({0x04, 0x00})},
      {"a huge list count", appList + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"fewer objects than the count",
       appList + bytes({0x02, 0x00}) + newClass("CApp") + appRecord},
      {"a huge text length", appList + bytes({0x01, 0x00}) + newClass("CApp") +
                                 bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"a huge byte array", hugeExclusions},
      {"a class the first version did not have",
       appList + bytes({0x01, 0x00}) + newClass("CWinApp") + appRecord},
      {"a class of another schema", otherSchema},
      {"a record of another list's class",
       appList + bytes({0x01, 0x00}) + WriteKidList({&ana}).substr(16)},
      {"a class name longer than any",
       bytes({0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00}) + std::string(255, 'C')},
  };
  for (const auto& c : cases) {
    // Asks every list reader, so a damaged file may not pass as another kind of list either.
    EXPECT_FALSE(anyListReads(c.data)) << c.what;
  }
}

// A book holding general lists nested `depth` deep.
std::string nestedLists(int depth) {
  // The word is the book's value. The outermost list brings its class along, which gets index 1.
  std::string data = bytes({0x00, 0x00}) + newClass("CJoyvaleObList");
  // Each round adds a count of 1 and the tag 0x8001, which opens another list of the same class
  // inside the last one.
  for (int i = 1; i < depth; ++i) data += bytes({0x01, 0x00, 0x01, 0x80});
  // The final word is the innermost list's count of 0. All the lists around it end there too, as
  // each held one object.
  return data + bytes({0x00, 0x00});
}

TEST(FirstVersionArchiveTest, NestingIsCapped) {
  // ReadRolodex also encodes what it has read, so a book at the limit must pass through both
  // reading and writing.
  EXPECT_TRUE(ReadRolodex(nestedLists(CArchive::kMaxNesting)));
  EXPECT_FALSE(ReadRolodex(nestedLists(CArchive::kMaxNesting + 1)));
  // Far deeper than any stack could take without the cap.
  EXPECT_FALSE(ReadRolodex(nestedLists(200000)));
}

TEST(FirstVersionArchiveTest, MissingFilesDoNotRead) {
  EXPECT_FALSE(ReadArchiveFile("/nonexistent/Ad1/Kid.INF"));
  const std::string folder = ::testing::TempDir() + "firstversion-files";
  const std::string path = folder + "/Ad1/Jv1/notepad.inf";
  WriteFirstVersionFile(path, WriteNotepad({8102, 1, "x"}));
  const auto data = ReadArchiveFile(path);
  ASSERT_TRUE(data);
  EXPECT_EQ(ReadNotepad(*data)->font, 8102);
  // The folder exists because the file above was written below it, so this is refused for being a
  // folder and not for being absent.
  EXPECT_FALSE(ReadArchiveFile(folder + "/Ad1"));  // a folder
}

}  // namespace
}  // namespace jv::firstversion
