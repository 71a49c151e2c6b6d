/*
 * Defines how each record passes through an archive. The order of the fields in a Serialize call
 * is the order of the bytes, and a field's type decides its width, so changing either changes the
 * format. Most records use one field list for both directions. The base record is the exception,
 * as it reads one layout and writes another, and the child and document records throw on writing.
 */
#include "FirstVersionRecords.h"

#include "CArchive.h"

namespace jv::firstversion {

namespace {

// The record's picture is one of the desk's resources (kRecordPicture).
constexpr uint16_t kPictureFromResource = 1;

template <class Record>
std::unique_ptr<CObject> create() {
  return std::make_unique<Record>();
}

// Must be called before any other step of a Serialize, so that the record is refused before part
// of it has been written.
void refuseStoring(CArchive& archive, const char* name) {
  if (archive.IsStoring()) {
    throw CArchiveException(std::string("the first version's ") + name + " is only read");
  }
}

void serialize(CArchive& archive, std::string& text) {
  if (archive.IsStoring()) {
    archive.WriteString(text);
  } else {
    text = archive.ReadString();
  }
}

void serialize(CArchive& archive, uint16_t& value) {
  if (archive.IsStoring()) {
    archive.WriteWord(value);
  } else {
    value = archive.ReadWord();
  }
}

// Overload resolution picks the width: a uint32_t field takes four bytes, a uint16_t field two.
void serialize(CArchive& archive, uint32_t& value) {
  if (archive.IsStoring()) {
    archive.WriteDword(value);
  } else {
    value = archive.ReadDword();
  }
}

// The comma fold runs strictly from left to right, which keeps the fields in file order.
template <class... Fields>
void serializeAll(CArchive& archive, Fields&... fields) {
  (serialize(archive, fields), ...);
}

// The class library's arrays: a count, then the items.
template <class Item, class ReadItem>
std::vector<Item> readArray(CArchive& archive, size_t itemSize, ReadItem readItem) {
  // `itemSize` is the least number of bytes one item can take. It lets a count larger than the
  // remaining data be refused before the reserve below asks for memory.
  const uint32_t count = archive.ReadCount(itemSize);
  std::vector<Item> items;
  items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) items.push_back(readItem());
  return items;
}

}  // namespace

const CRuntimeClass CKid::runtimeClass = {"CKid", 0, &create<CKid>};
const CRuntimeClass CApp::runtimeClass = {"CApp", 0, &create<CApp>};
const CRuntimeClass CDoc::runtimeClass = {"CDoc", 0, &create<CDoc>};
const CRuntimeClass CEMailObject::runtimeClass = {"CEMailObject", 0, &create<CEMailObject>};
const CRuntimeClass CVMailObject::runtimeClass = {"CVMailObject", 0, &create<CVMailObject>};
const CRuntimeClass CCard::runtimeClass = {"CCard", 0, &create<CCard>};
const CRuntimeClass CVMailMsg::runtimeClass = {"CVMailMsg", 0, &create<CVMailMsg>};
const CRuntimeClass CAppDoc::runtimeClass = {"CAppDoc", 0, &create<CAppDoc>};

void CJoyvaleObject::Serialize(CArchive& archive) {
  // The two directions differ: a record read as 3, 1815, a file path and 9 is written as the word
  // 1 and the text "1799", and the four values read are not used.
  if (archive.IsStoring()) {
    archive.WriteWord(kPictureFromResource);
    archive.WriteString(kRecordPicture);
    return;
  }
  serializeAll(archive, firstValue, pictureId, pictureFile, fourthValue);
}

void CKid::Serialize(CArchive& archive) {
  refuseStoring(archive, "child record");
  CJoyvaleObject::Serialize(archive);
  serializeAll(archive, firstName, lastName, passwordEnabled, password, desk, scanEnabled,
               scanSpeed, autoProgression, multiApp);
  // Here and below, values without a field are still read, because each later field depends on the
  // position they leave.
  archive.ReadWord();
  printingAllowed = archive.ReadWord();
  archive.ReadWord();
  defaultGreeting = archive.ReadWord();
  archive.ReadWord();
  archive.ReadString();
  archive.ReadWord();
  const std::string bits = archive.ReadBytes(archive.ReadCount(1));
  exclusions.assign(bits.begin(), bits.end());
  accessoryIds = readArray<uint16_t>(archive, 2, [&] { return archive.ReadWord(); });
  // A text can be as short as its length byte, hence the item size 1.
  accessoryPaths = readArray<std::string>(archive, 1, [&] { return archive.ReadString(); });
  // Kept as the first version's converter kept it: a 16-bit number.
  desk = uint16_t((desk + 10) * 1000);
}

void CApp::Serialize(CArchive& archive) {
  CJoyvaleObject::Serialize(archive);
  serializeAll(archive, title, programFile, folder, collectDocs, dosMode, spare);
}

void CDoc::Serialize(CArchive& archive) {
  refuseStoring(archive, "document record");
  CJoyvaleObject::Serialize(archive);
  serializeAll(archive, documentFile, programFile, folder, collectDocs, dosMode, spare);
}

void CEMailObject::Serialize(CArchive& archive) {
  CJoyvaleObject::Serialize(archive);
  serializeAll(archive, text, senderNumber, day, time);
}

void CVMailObject::Serialize(CArchive& archive) {
  CJoyvaleObject::Serialize(archive);
  serializeAll(archive, soundFile, spareWord, messageId, spareText, senderNumber);
}

// There is no base part and no count, just five texts in a row, so a card has the same layout when
// it is written again.
void CCard::Serialize(CArchive& archive) {
  for (std::string& field : fields) serialize(archive, field);
}

void CVMailMsg::Serialize(CArchive& archive) {
  serialize(archive, messageId);
}

void CAppDoc::Serialize(CArchive& archive) {
  serializeAll(archive, programKey, documentPath);
}

}  // namespace jv::firstversion
