// The first version's mail, voice-mail and document records turned into the desk's current
// ones, and the desk's mail stores reading what the conversion gives.
#include <gtest/gtest.h>

#include "RecordConversions.h"

namespace jv::firstversion {
namespace {

Entries<CKid> kids() {
  Entries<CKid> list;
  for (const char* name : std::initializer_list<const char*>{"Ana", nullptr, "Ben"}) {
    if (!name) {
      list.push_back(nullptr);
      continue;
    }
    auto kid = std::make_unique<CKid>();
    kid->firstName = name;
    kid->lastName = std::string(name) + "-nom";
    list.push_back(std::move(kid));
  }
  return list;
}

TEST(RecordConversionsTest, ChildNumbersCountOnlyThePresentChildren) {
  const Entries<CKid> list = kids();
  EXPECT_EQ(KidByNumber(list, 0), nullptr);
  EXPECT_EQ(KidByNumber(list, 1)->firstName, "Ana");
  EXPECT_EQ(KidByNumber(list, 2)->firstName, "Ben");
  EXPECT_EQ(KidByNumber(list, 3), nullptr);
}

TEST(RecordConversionsTest, Messages) {
  const struct {
    uint16_t sender;
    const char* key;
    const char* first;
    const char* last;
  } cases[] = {
      {1, "Jv1", "Ana", "Ana-nom"},
      {2, "Jv2", "Ben", "Ben-nom"},  // the third place of the list, the second child
      {7, "Jv7", "", ""},            // no such child: the key stays, no names
      {0, "Jv0", "", ""},
  };
  for (const auto& c : cases) {
    CEMailObject old;
    old.firstValue = 5;
    old.text = "Coucou\r\n\xC3\xA0 toi";
    old.senderNumber = c.sender;
    old.day = "mardi";
    old.time = "08:30";
    const jv::mail::MailRecord record = ConvertMessage(old, kids());
    jv::mail::MailRecord expected;
    expected.pictureFromResource = true;
    expected.picture = "1799";
    expected.sender = c.key;
    expected.flag = 1;
    expected.text = QString::fromUtf8("Coucou\r\n\xC3\xA0 toi");
    expected.weekday = "mardi";
    expected.time = "08:30";
    expected.firstName = c.first;
    expected.lastName = c.last;
    EXPECT_EQ(record, expected) << c.sender;
    // The desk's mail store reads the converted message as it is.
    EXPECT_EQ(jv::mail::DecodeMailStore(jv::mail::EncodeMailStore({record})),
              QList<jv::mail::MailRecord>{expected});
  }
}

TEST(RecordConversionsTest, VoiceMessages) {
  Entries<CVMailObject> common;
  common.push_back(nullptr);
  for (auto [id, sender, file] : {std::tuple{9u, 2, "MSG00009.WAV"}, std::tuple{4u, 1, "a.wav"},
                                  std::tuple{9u, 1, "second.wav"}}) {
    auto entry = std::make_unique<CVMailObject>();
    entry->messageId = id;
    entry->senderNumber = uint16_t(sender);
    entry->soundFile = file;
    common.push_back(std::move(entry));
  }
  const struct {
    uint32_t id;
    const char* key;
    const char* first;
    const char* file;
  } cases[] = {
      {9, "Jv2", "Ben", "MSG00009.WAV"},  // the first entry with the id wins
      {4, "Jv1", "Ana", "a.wav"},
      {5, "", "", ""},  // an id the common list lacks
  };
  for (const auto& c : cases) {
    CVMailMsg message;
    message.messageId = c.id;
    const jv::vmail::VMailRecord record = ConvertVoiceMessage(message, common, kids());
    jv::vmail::VMailRecord expected;
    expected.pictureFromResource = true;
    expected.picture = "1799";
    expected.sender = c.key;
    expected.firstName = c.first;
    expected.lastName = *c.first ? QString(c.first) + "-nom" : QString();
    // The message id stands where the moment of sending goes; 0 when unknown.
    expected.time = *c.key ? c.id : 0;
    expected.file = c.file;
    EXPECT_EQ(record, expected) << c.id;
    EXPECT_EQ(jv::vmail::DecodeVMailStore(jv::vmail::EncodeVMailStore({record})),
              QList<jv::vmail::VMailRecord>{expected});
  }
}

TEST(RecordConversionsTest, Documents) {
  Entries<CApp> programs;
  for (const char* file :
       std::initializer_list<const char*>{"WRITE.EXE", nullptr, "paint.exe", "PAINT.EXE"}) {
    if (!file) {
      programs.push_back(nullptr);
      continue;
    }
    auto app = std::make_unique<CApp>();
    app->programFile = file;
    programs.push_back(std::move(app));
  }
  const struct {
    const char* program;
    const char* key;
  } cases[] = {
      {"WRITE.EXE", "App1"},
      {"PAINT.EXE", "App2"},  // the second program present, the first that matches any case
      {"Write.exe", "App1"},
      {"GONE.EXE", ""},  // a document without its program
      {"", ""},
  };
  for (const auto& c : cases) {
    CDoc document;
    document.documentFile = "lettre.doc";
    document.programFile = c.program;
    document.folder = "C:\\DOCS\\";
    const CAppDoc converted = ConvertDocument(document, programs);
    EXPECT_EQ(converted.programKey, c.key) << c.program;
    EXPECT_EQ(converted.documentPath, "C:\\DOCS\\lettre.doc");
  }
  // Folder and name are joined as they are, without a separator added.
  CDoc bare;
  bare.documentFile = "b.txt";
  bare.folder = "C:\\DOCS";
  EXPECT_EQ(ConvertDocument(bare, programs).documentPath, "C:\\DOCSb.txt");
}

}  // namespace
}  // namespace jv::firstversion
