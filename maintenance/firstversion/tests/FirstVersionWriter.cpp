/*
 * Turns record structs into the bytes of first-version archives, so that tests can make their own
 * input. Each list function hands writeList a lambda that writes one record; writeList wraps the
 * list and its records as named archive objects, serializes them into a fresh archive and returns
 * its buffer. The notepad has no object around it, and the rolodex puts one word before its list.
 * The order of the write calls is the file format: swapping two of them mixes up what is read
 * back. Only WriteFirstVersionFile touches the disk.
 */
#include "FirstVersionWriter.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "CArchive.h"
#include "TextDecoding.h"

namespace jv::firstversion::writer {

namespace {

// An object of the first version's class `kName`, whose record `write` gives.
template <const char* kName>
class Written : public CObject {
 public:
  // There is one of these for each kName, so all objects written under one class name return the
  // same address.
  static inline const CRuntimeClass runtimeClass = {kName, 0, nullptr};
  explicit Written(std::function<void(CArchive&)> write) : write_(std::move(write)) {}
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
  void Serialize(CArchive& archive) override { write_(archive); }

 private:
  std::function<void(CArchive&)> write_;
};

// These are named arrays because a template argument of type const char* cannot point to a string
// literal.
constexpr char kKid[] = "CKid";
constexpr char kApp[] = "CApp";
constexpr char kDoc[] = "CDoc";
constexpr char kEMailObject[] = "CEMailObject";
constexpr char kVMailObject[] = "CVMailObject";
constexpr char kCard[] = "CCard";
constexpr char kVMailMsg[] = "CVMailMsg";
constexpr char kKidList[] = "CKidList";
constexpr char kAppList[] = "CAppList";
constexpr char kDocList[] = "CDocList";
constexpr char kEMailList[] = "CEMailList";
constexpr char kVMailList[] = "CVMailList";
constexpr char kVMailMsgList[] = "CVMailMsgList";
constexpr char kJoyvaleObList[] = "CJoyvaleObList";

// Values the reader must step over; not 0, so that a reader that reads them as something
// else shows it.
constexpr uint16_t kSkipped = 0x5A5A;
constexpr const char* kSkippedText = "skip";

// Encodes the whole text before anything is written, so a refused text adds nothing to the
// archive. A letter such as é, two bytes in UTF-8, goes out as the single byte E9.
void text(CArchive& archive, const std::string& utf8) {
  const std::optional<std::string> ansi = encodeWindows1252(utf8);
  if (!ansi) throw std::invalid_argument("not a Windows-1252 text: " + utf8);
  archive.WriteString(*ansi);
}

// The part that programs, children, documents, e-mails and common voice messages share, written
// before their own fields. Cards and the entries of a child's voice-mail list have no such part.
void base(CArchive& archive, const CJoyvaleObject& record) {
  archive.WriteWord(record.firstValue);
  archive.WriteWord(record.pictureId);
  text(archive, record.pictureFile);
  archive.WriteWord(record.fourthValue);
}

// A list of class `kName` holding records of class `kItem`.
template <const char* kName, const char* kItem, class Record>
std::string writeList(const std::vector<const Record*>& records,
                      const std::function<void(CArchive&, const Record&)>& writeRecord) {
  // This lambda and the one for each record capture by reference, so the wrappers must not outlive
  // this call.
  Written<kName> list([&](CArchive& archive) {
    // Empty places are counted too: {a, null, b} gives a count of 3 and then three places, so b
    // stays third.
    archive.WriteCount(uint32_t(records.size()));
    for (const Record* record : records) {
      if (!record) {
        archive.WriteObject(nullptr);
        continue;
      }
      Written<kItem> item([&](CArchive& itemArchive) { writeRecord(itemArchive, *record); });
      archive.WriteObject(&item);
    }
  });
  CArchive archive;
  archive.WriteObject(&list);
  return archive.Buffer();
}

}  // namespace

std::string WriteProgramList(const std::vector<const CApp*>& programs) {
  // The lambda is wrapped in std::function because writeList deduces Record from this argument as
  // well, and deduction fails on a bare lambda. The other list functions do the same.
  return writeList<kAppList, kApp>(
      programs, std::function([](CArchive& archive, const CApp& app) {
        base(archive, app);
        for (const std::string* field : {&app.title, &app.programFile, &app.folder}) {
          text(archive, *field);
        }
        for (uint16_t value : {app.collectDocs, app.dosMode, app.spare}) archive.WriteWord(value);
      }));
}

std::string WriteKidList(const std::vector<const CKid*>& kids) {
  return writeList<kKidList, kKid>(
      kids, std::function([](CArchive& archive, const CKid& kid) {
        base(archive, kid);
        text(archive, kid.firstName);
        text(archive, kid.lastName);
        archive.WriteWord(kid.passwordEnabled);
        text(archive, kid.password);
        // Ten words in file order. The three fillers keep places for which the record supplies no
        // value; leaving one out would move all that follows forward by a word.
        for (uint16_t value :
             {kid.desk, kid.scanEnabled, kid.scanSpeed, kid.autoProgression, kid.multiApp, kSkipped,
              kid.printingAllowed, kSkipped, kid.defaultGreeting, kSkipped}) {
          archive.WriteWord(value);
        }
        text(archive, kSkippedText);
        archive.WriteWord(kSkipped);
        // The record ends with three runs, each a count and then its elements: single bytes,
        // words, texts. Two accessory ids, for example, give the count 2 and two words.
        archive.WriteCount(uint32_t(kid.exclusions.size()));
        archive.WriteBytes(std::string(kid.exclusions.begin(), kid.exclusions.end()));
        archive.WriteCount(uint32_t(kid.accessoryIds.size()));
        for (uint16_t id : kid.accessoryIds) archive.WriteWord(id);
        archive.WriteCount(uint32_t(kid.accessoryPaths.size()));
        for (const std::string& path : kid.accessoryPaths) text(archive, path);
      }));
}

std::string WriteCommonVMailList(const std::vector<const CVMailObject*>& messages) {
  return writeList<kVMailList, kVMailObject>(
      messages, std::function([](CArchive& archive, const CVMailObject& message) {
        base(archive, message);
        text(archive, message.soundFile);
        archive.WriteWord(message.spareWord);
        archive.WriteDword(message.messageId);
        text(archive, message.spareText);
        archive.WriteWord(message.senderNumber);
      }));
}

std::string WriteKidVMailList(const std::vector<uint32_t>& messageIds) {
  // Sized once before the loop because `entries` points into it; growing it by push_back could
  // move the elements and leave those pointers dangling.
  std::vector<CVMailMsg> messages(messageIds.size());
  std::vector<const CVMailMsg*> entries;
  for (size_t i = 0; i < messageIds.size(); ++i) {
    messages[i].messageId = messageIds[i];
    entries.push_back(&messages[i]);
  }
  // A child's list holds ids alone. The conversion finds the sender and sound file by looking the
  // id up in the common list.
  return writeList<kVMailMsgList, kVMailMsg>(
      entries, std::function([](CArchive& archive, const CVMailMsg& message) {
        archive.WriteDword(message.messageId);
      }));
}

std::string WriteEMailList(const std::vector<const CEMailObject*>& messages) {
  return writeList<kEMailList, kEMailObject>(
      messages, std::function([](CArchive& archive, const CEMailObject& message) {
        base(archive, message);
        text(archive, message.text);
        archive.WriteWord(message.senderNumber);
        text(archive, message.day);
        text(archive, message.time);
      }));
}

std::string WriteDocList(const std::vector<const CDoc*>& documents) {
  return writeList<kDocList, kDoc>(
      documents, std::function([](CArchive& archive, const CDoc& document) {
        base(archive, document);
        for (const std::string* field :
             {&document.documentFile, &document.programFile, &document.folder}) {
          text(archive, *field);
        }
        for (uint16_t value : {document.collectDocs, document.dosMode, document.spare}) {
          archive.WriteWord(value);
        }
      }));
}

std::string WriteNotepad(const Notepad& notepad) {
  CArchive archive;
  // The casts keep 16 bits of the font and of the border.
  archive.WriteWord(uint16_t(notepad.font));
  archive.WriteWord(uint16_t(notepad.border));
  text(archive, notepad.text);
  return archive.Buffer();
}

std::string WriteRolodex(uint16_t value, const std::vector<CCard>& cards) {
  std::vector<const CCard*> entries;
  for (const CCard& card : cards) entries.push_back(&card);
  // The list is serialized in an archive of its own; its finished bytes are then appended to the
  // word written below.
  const std::string list = writeList<kJoyvaleObList, kCard>(
      entries, std::function([](CArchive& archive, const CCard& card) {
        for (const std::string& field : card.fields) text(archive, field);
      }));
  CArchive archive;
  archive.WriteWord(value);
  return archive.Buffer() + list;
}

void WriteFirstVersionFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode writes the bytes without line-end translation, and an existing file is replaced,
  // not appended to.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing comes before the check because buffered bytes may reach the disk only now. A failed
  // open, write or flush leaves the stream in a failed state, so the one test below covers all
  // three.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace jv::firstversion::writer
