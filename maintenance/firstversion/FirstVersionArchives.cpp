/*
 * Turns the bytes of a first-version file into typed records, or into nothing when they do not
 * fit, and encodes the address book and the document list for writing. A list reader names its
 * list class to readList, which sets up an archive with the known classes and the Windows-1252
 * text form, reads one object and moves its entries out. The readers turn an archive exception
 * into an empty optional. The two encoders let it pass to their caller, and ReadRolodex relies on
 * that to test whether a book can be written again.
 */
#include "FirstVersionArchives.h"

#include "CArchive.h"
#include "StoreFile.h"

namespace jv::firstversion {

namespace {

// A list class of the first version: its objects' count, then each object, every one of
// class `Record` (or an empty place).
template <class Record, const char* kName>
class RecordList : public CObject {
 public:
  static std::unique_ptr<CObject> Create() { return std::make_unique<RecordList>(); }
  static inline const CRuntimeClass runtimeClass = {kName, 0, &RecordList::Create};
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      // The raw pointers are borrowed for this one call, and `items` stays the owner. An empty
      // place gives a null pointer here, so it keeps its position in the written list.
      std::vector<CObject*> objects;
      for (const auto& item : items) objects.push_back(item.get());
      WriteObjectList(archive, objects);
      return;
    }
    // ReadObjectList makes nothing of another class.
    for (std::unique_ptr<CObject>& object : ReadObjectList(archive, &Record::runtimeClass)) {
      // The cast relies on the class passed to ReadObjectList above. A null object stays null
      // through release and cast, and so becomes an empty place rather than shortening the list.
      items.emplace_back(static_cast<Record*>(object.release()));
    }
  }

  Entries<Record> items;
};

// The names are arrays of their own because a string literal cannot be a template argument, while
// the address of a named constant can.
constexpr char kKidList[] = "CKidList";
constexpr char kAppList[] = "CAppList";
constexpr char kDocList[] = "CDocList";
constexpr char kEMailList[] = "CEMailList";
constexpr char kVMailList[] = "CVMailList";
constexpr char kVMailMsgList[] = "CVMailMsgList";

using CKidList = RecordList<CKid, kKidList>;
using CAppList = RecordList<CApp, kAppList>;
using CDocList = RecordList<CDoc, kDocList>;
using CEMailList = RecordList<CEMailObject, kEMailList>;
using CVMailList = RecordList<CVMailObject, kVMailList>;
using CVMailMsgList = RecordList<CVMailMsg, kVMailMsgList>;

// A list of objects of any class (name given by `kName`): the first version's general list of
// records, and the class library's plain list that this program writes.
template <const char* kName, bool kMadeByArchives>
class AnyList : public CObject {
 public:
  static std::unique_ptr<CObject> Create() { return std::make_unique<AnyList>(); }
  // With `kMadeByArchives` false the class has no create function. Such a list can be built and
  // written here but not made from a file's bytes.
  static inline const CRuntimeClass runtimeClass = {kName, 0,
                                                    kMadeByArchives ? &AnyList::Create : nullptr};
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      WriteObjectList(archive, items);
      return;
    }
    // Each object is kept twice: `owned` holds it alive and `items` points at it. The pointers
    // stay good when `owned` grows, because moving a unique_ptr does not move its object.
    for (std::unique_ptr<CObject>& object : ReadObjectList(archive)) {
      owned.push_back(std::move(object));
      items.push_back(owned.back().get());
    }
  }

  // What gets written. When a caller fills it directly, the objects belong to that caller and must
  // live until the list is written.
  std::vector<CObject*> items;
  std::vector<std::unique_ptr<CObject>> owned;  // what reading made
};

constexpr char kJoyvaleObList[] = "CJoyvaleObList";
constexpr char kObList[] = "CObList";
using CJoyvaleObList = AnyList<kJoyvaleObList, true>;
using CObList = AnyList<kObList, false>;

// An archive over the first version's bytes: its classes and its texts.
CArchive firstVersionArchive(std::string_view bytes) {
  CArchive archive(bytes);
  // Set before anything is read, since the records' texts are converted as they come in.
  archive.SetTextForm(CArchive::TextForm::kWindows1252);
  // A class has to be in this list to be made from a file. CObList is left out, as it is used for
  // writing.
  for (const CRuntimeClass* runtimeClass :
       {&CKid::runtimeClass, &CApp::runtimeClass, &CDoc::runtimeClass, &CEMailObject::runtimeClass,
        &CVMailObject::runtimeClass, &CCard::runtimeClass, &CVMailMsg::runtimeClass,
        &CAppDoc::runtimeClass, &CKidList::runtimeClass, &CAppList::runtimeClass,
        &CDocList::runtimeClass, &CEMailList::runtimeClass, &CVMailList::runtimeClass,
        &CVMailMsgList::runtimeClass, &CJoyvaleObList::runtimeClass}) {
    archive.RegisterClass(runtimeClass);
  }
  return archive;
}

template <class List>
auto readList(std::string_view bytes) -> std::optional<decltype(List::items)> {
  CArchive archive = firstVersionArchive(bytes);
  try {
    // Asks for the list class itself, so a file that starts with another list's class is refused.
    // The null tag (two zero bytes) gives no object and counts as no list.
    std::unique_ptr<CObject> list = archive.ReadObject(&List::runtimeClass);
    if (!list) return std::nullopt;
    // The entries are moved out before `list` goes out of scope and destroys the emptied list
    // object.
    return std::move(static_cast<List&>(*list).items);
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<Entries<CApp>> ReadProgramList(std::string_view bytes) {
  return readList<CAppList>(bytes);
}

std::optional<Entries<CKid>> ReadKidList(std::string_view bytes) {
  return readList<CKidList>(bytes);
}

std::optional<Entries<CVMailObject>> ReadCommonVMailList(std::string_view bytes) {
  return readList<CVMailList>(bytes);
}

std::optional<Entries<CVMailMsg>> ReadKidVMailList(std::string_view bytes) {
  return readList<CVMailMsgList>(bytes);
}

std::optional<Entries<CEMailObject>> ReadEMailList(std::string_view bytes) {
  return readList<CEMailList>(bytes);
}

std::optional<Entries<CDoc>> ReadDocList(std::string_view bytes) {
  return readList<CDocList>(bytes);
}

std::optional<Notepad> ReadNotepad(std::string_view bytes) {
  CArchive archive = firstVersionArchive(bytes);
  try {
    Notepad notepad;
    // The file has no class tag, just two 16-bit values and a text in this order. The casts give
    // the values their sign: 0xFFFE reads as -2.
    notepad.font = int16_t(archive.ReadWord());
    notepad.border = int16_t(archive.ReadWord());
    notepad.text = archive.ReadString();
    return notepad;
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
}

std::optional<Rolodex> ReadRolodex(std::string_view bytes) {
  CArchive archive = firstVersionArchive(bytes);
  try {
    Rolodex rolodex;
    rolodex.value = archive.ReadWord();
    // No class is asked for, so any registered one will do, and a null object is a valid empty
    // book. The encoding that follows is run for its exception alone, and its result is dropped.
    rolodex.object = archive.ReadObject();
    // Read-only records refuse to be written: such a book cannot be carried over.
    EncodeRolodex(rolodex);
    return rolodex;
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
}

std::string EncodeRolodex(const Rolodex& rolodex) {
  CArchive archive;
  archive.WriteWord(rolodex.value);
  // A null object is written as the null tag, so an empty book with value 4 becomes 04 00 00 00.
  archive.WriteObject(rolodex.object.get());
  return archive.Buffer();
}

std::string EncodeDocumentList(std::vector<CAppDoc> documents) {
  CObList list;
  // The loop must bind by reference: the list stores addresses of the elements in `documents`,
  // which stay alive until the buffer is returned.
  for (CAppDoc& document : documents) list.items.push_back(&document);
  CArchive archive;
  archive.WriteObject(&list);
  return archive.Buffer();
}

std::optional<std::string> ReadArchiveFile(const std::string& path) {
  std::string bytes;
  if (ReadStoreBytes(path, &bytes) != StoreBytes::kRead) return std::nullopt;
  return bytes;
}

}  // namespace jv::firstversion
