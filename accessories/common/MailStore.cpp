#include "MailStore.h"

#include <filesystem>

#include "AtomicFile.h"
#include "CArchive.h"
#include "CImage.h"
#include "CMailIconForGrid.h"
#include "KidPicture.h"
#include "MailRecipients.h"
#include "SettingsFolders.h"
#include "StoreFile.h"

namespace jv::mail {

namespace {

constexpr const char* kStoreFile = "email.inf";

std::string Utf8(const QString& text) {
  return text.toStdString();
}

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The stored form of one message, as the archive reads and writes it.
class StoredMail : public CObject {
 public:
  static const CRuntimeClass classStoredMail;
  static std::unique_ptr<CObject> Create() { return std::make_unique<StoredMail>(); }
  const CRuntimeClass* GetRuntimeClass() const override { return &classStoredMail; }

  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      archive.WriteWord(record.pictureFromResource ? 1 : 0);
      archive.WriteString(Utf8(record.picture));
      archive.WriteString(Utf8(record.sender));
      archive.WriteWord(record.flag);
      for (const QString* text :
           {&record.text, &record.weekday, &record.time, &record.firstName, &record.lastName}) {
        archive.WriteString(Utf8(*text));
      }
      return;
    }
    record.pictureFromResource = archive.ReadWord() != 0;
    record.picture = FromUtf8(archive.ReadString());
    record.sender = FromUtf8(archive.ReadString());
    record.flag = archive.ReadWord();
    for (QString* text :
         {&record.text, &record.weekday, &record.time, &record.firstName, &record.lastName}) {
      *text = FromUtf8(archive.ReadString());
    }
  }

  MailRecord record;
};

const CRuntimeClass StoredMail::classStoredMail = {"CMailIconForGrid", 0, &StoredMail::Create};

// The object list the store is: a count and the messages.
class StoredList : public CObject {
 public:
  static const CRuntimeClass classStoredList;
  static std::unique_ptr<CObject> Create() { return std::make_unique<StoredList>(); }
  const CRuntimeClass* GetRuntimeClass() const override { return &classStoredList; }

  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      std::vector<CObject*> objects;
      for (auto& mail : mails) objects.push_back(mail.get());
      WriteObjectList(archive, objects);
      return;
    }
    const uint32_t count = archive.ReadCount(2);  // each message takes a tag at least
    for (uint32_t i = 0; i < count; ++i) {
      // Only messages: a list inside the list could nest until the stack runs out.
      std::unique_ptr<CObject> object = archive.ReadObject(&StoredMail::classStoredMail);
      if (!object) throw CArchiveException("the store holds something other than a message");
      mails.emplace_back(static_cast<StoredMail*>(object.release()));
    }
  }

  std::vector<std::unique_ptr<StoredMail>> mails;
};

const CRuntimeClass StoredList::classStoredList = {"CObList", 0, &StoredList::Create};

}  // namespace

std::string EncodeMailStore(const QList<MailRecord>& records) {
  StoredList list;
  for (const MailRecord& record : records) {
    auto mail = std::make_unique<StoredMail>();
    mail->record = record;
    list.mails.push_back(std::move(mail));
  }
  CArchive archive;
  archive.WriteObject(&list);
  return archive.Buffer();
}

std::optional<QList<MailRecord>> DecodeMailStore(std::string_view bytes) {
  CArchive archive(bytes);
  archive.RegisterClass(&StoredList::classStoredList);
  archive.RegisterClass(&StoredMail::classStoredMail);
  try {
    std::unique_ptr<CObject> object = archive.ReadObject();
    if (!object || object->GetRuntimeClass() != &StoredList::classStoredList) return std::nullopt;
    QList<MailRecord> records;
    for (const auto& mail : static_cast<StoredList*>(object.get())->mails) {
      records.append(mail->record);
    }
    return records;
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
}

QString MailStorePath(const QString& child) {
  if (!IsPlainFolderName(child)) return QString();
  return QString::fromStdString(GetChildrenFolder()) + child + u'/' + kStoreFile;
}

StoreState ReadMailStore(const QString& child, QList<MailRecord>* records) {
  records->clear();
  const QString path = MailStorePath(child);
  if (path.isEmpty()) return StoreState::kUnreadable;
  const std::filesystem::path file = path.toStdString();
  std::string bytes;
  switch (ReadStoreBytes(file, &bytes)) {
    case StoreBytes::kMissing:
      return StoreState::kRead;
    case StoreBytes::kFailed:
      return StoreState::kUnreadable;
    case StoreBytes::kRead:
      break;
  }
  // An empty file is what an interrupted earlier edition left: no messages, nothing to keep.
  if (bytes.empty()) return StoreState::kRead;
  if (std::optional<QList<MailRecord>> decoded = DecodeMailStore(bytes)) {
    *records = std::move(*decoded);
    return StoreState::kRead;
  }
  return SetStoreAside(file) ? StoreState::kSetAside : StoreState::kUnreadable;
}

bool WriteMailStore(const QString& child, const QList<MailRecord>& records) {
  const QString path = MailStorePath(child);
  if (path.isEmpty()) return false;
  return WriteFileAtomically(path.toStdString(), EncodeMailStore(records), 0600);
}

MailRecord RecordOf(const CMailIconForGrid& item) {
  MailRecord record;
  record.picture = KidPicturePath(item.m_sender);
  record.sender = item.m_sender;
  record.flag = 1;
  record.text = item.m_text;
  record.weekday = item.m_weekday;
  record.time = item.m_time;
  record.firstName = item.m_firstName;
  record.lastName = item.m_lastName;
  return record;
}

std::unique_ptr<CMailIconForGrid> MakeMailItem(const MailRecord& record, int scale,
                                               const LOGFONTA* font) {
  auto picture = new CImage();
  LoadKidPicture(record.sender, picture);
  auto item = std::make_unique<CMailIconForGrid>(picture, scale, font, true);
  item->m_sender = record.sender;
  item->m_unread = 1;
  item->m_text = record.text;
  item->m_weekday = record.weekday;
  item->m_time = record.time;
  item->m_firstName = record.firstName;
  item->m_lastName = record.lastName;
  return item;
}

QList<CMailIconForGrid*> LoadMailItems(const QString& child, int scale, const LOGFONTA* font) {
  QList<MailRecord> records;
  ReadMailStore(child, &records);
  QList<CMailIconForGrid*> items;
  for (const MailRecord& record : records)
    items.append(MakeMailItem(record, scale, font).release());
  return items;
}

bool SaveMailItems(const QString& child, const QList<CMailIconForGrid*>& items) {
  QList<MailRecord> records;
  for (const CMailIconForGrid* item : items) records.append(RecordOf(*item));
  const QString path = MailStorePath(child);
  if (path.isEmpty()) return false;
  AtomicFileLock lock(path.toStdString());
  if (!WriteMailStore(child, records)) return false;
  SetMessageCount(child, static_cast<int>(records.size()));
  return true;
}

bool DeliverMail(const QString& recipient, const MailRecord& message) {
  const QString path = MailStorePath(recipient);
  if (path.isEmpty()) return false;
  AtomicFileLock lock(path.toStdString());
  QList<MailRecord> records;
  if (ReadMailStore(recipient, &records) == StoreState::kUnreadable) return false;
  records.prepend(message);
  if (!WriteMailStore(recipient, records)) return false;
  SetMessageCount(recipient, static_cast<int>(records.size()));
  return true;
}

}  // namespace jv::mail
