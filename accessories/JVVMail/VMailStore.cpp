/*
 * Moves a voice message between three shapes: the archive bytes on disk, a VMailRecord in memory
 * and the CVMailIconForGrid shown in a grid. Reading goes from path to bytes to StoredVMail
 * objects to records, and writing goes back the same way and ends in an atomic replacement of the
 * file. RemoveVMail and DeliverVMail both pass through ChangeVMailStore, which edits the list as
 * just read and, after a successful write, sets the child's message count to the list's size.
 * WriteVMailStore alone leaves that count as it was, so a direct caller has to call SetVMailCount
 * as well.
 */
#include "VMailStore.h"

#include <algorithm>

#include "AtomicFile.h"
#include "CImage.h"
#include "CVMailIconForGrid.h"
#include "IniSettings.h"
#include "KidPicture.h"
#include "MessageFiles.h"
#include "SettingsFolders.h"
#include "StoreArchive.h"
#include "VMailStrings.h"

namespace jv::vmail {

namespace {

constexpr const char* kStoreFile = "vmail.inf";

// The stored form of one voice message, as the archive reads and writes it.
class StoredVMail : public CObject {
 public:
  static std::unique_ptr<CObject> Create() { return std::make_unique<StoredVMail>(); }
  // The archive writes this name and schema into the file, so they must stay as they are even if
  // the C++ class is renamed.
  static inline const CRuntimeClass runtimeClass = {"CVMailIconForGrid", 0, &StoredVMail::Create};
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  // The format has no field tags, so both branches must go through the fields in the same order
  // and with the same widths.
  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      archive.WriteWord(record.pictureFromResource ? 1 : 0);
      for (const QString* text :
           {&record.picture, &record.sender, &record.firstName, &record.lastName}) {
        archive.WriteString(text->toStdString());
      }
      archive.WriteDword(record.time);
      archive.WriteString(record.file.toStdString());
      return;
    }
    record.pictureFromResource = archive.ReadWord() != 0;
    for (QString* text : {&record.picture, &record.sender, &record.firstName, &record.lastName}) {
      *text = QString::fromStdString(archive.ReadString());
    }
    record.time = archive.ReadDword();
    record.file = QString::fromStdString(archive.ReadString());
  }

  VMailRecord record;
};

}  // namespace

std::string EncodeVMailStore(const QList<VMailRecord>& records) {
  return mail::EncodeStore<StoredVMail>(records);
}

std::optional<QList<VMailRecord>> DecodeVMailStore(std::string_view bytes) {
  return mail::DecodeStore<StoredVMail, VMailRecord>(bytes);
}

QString VMailStorePath(const QString& child) {
  return mail::ChildFilePath(child, kStoreFile);
}

mail::StoreState ReadVMailStore(const QString& child, QList<VMailRecord>* records) {
  // Emptied first, so that a missing or damaged store can't leave the caller with records from an
  // earlier read.
  records->clear();
  return mail::ReadStoreFile(VMailStorePath(child), [records](std::string_view bytes) {
    std::optional<QList<VMailRecord>> decoded = DecodeVMailStore(bytes);
    if (decoded) *records = std::move(*decoded);
    return decoded.has_value();
  });
}

bool WriteVMailStore(const QString& child, const QList<VMailRecord>& records) {
  const QString path = VMailStorePath(child);
  return !path.isEmpty() &&
         WriteFileAtomically(path.toStdString(), EncodeVMailStore(records), 0600);
}

// The picture path is worked out anew from the sender and pictureFromResource stays false, so the
// result may differ from the stored record in these two fields.
VMailRecord RecordOf(const CVMailIconForGrid& item) {
  VMailRecord record;
  record.picture = mail::KidPicturePath(item.m_sender);
  record.sender = item.m_sender;
  record.firstName = item.m_firstName;
  record.lastName = item.m_lastName;
  record.time = item.m_time;
  record.file = item.m_file;
  return record;
}

std::unique_ptr<CVMailIconForGrid> MakeVMailItem(const VMailRecord& record, int scale,
                                                 const LOGFONTA* font) {
  auto picture = new CImage();
  mail::LoadKidPicture(record.sender, picture);
  auto item = std::make_unique<CVMailIconForGrid>(picture, scale, font, true);
  item->m_sender = record.sender;
  item->m_firstName = record.firstName;
  item->m_lastName = record.lastName;
  item->m_time = record.time;
  if (IsMessageFileName(record.file)) item->m_file = record.file;
  return item;
}

// Each item is released from its unique_ptr, so the caller owns the pointers in the list and must
// delete them.
QList<CVMailIconForGrid*> LoadVMailItems(const QString& child, int scale, const LOGFONTA* font) {
  QList<VMailRecord> records;
  ReadVMailStore(child, &records);
  QList<CVMailIconForGrid*> items;
  for (const VMailRecord& record : records)
    items.append(MakeVMailItem(record, scale, font).release());
  return items;
}

namespace {

// The one way a child's store changes; the child's count follows it.
bool ChangeVMailStore(const QString& child,
                      const std::function<void(QList<VMailRecord>&)>& change) {
  return mail::ChangeStore<VMailRecord>(
      VMailStorePath(child),
      [&child](QList<VMailRecord>* records) { return ReadVMailStore(child, records); }, change,
      [&child](const QList<VMailRecord>& records) {
        // A failed write returns before the count is touched, so the count keeps matching the old
        // store.
        if (!WriteVMailStore(child, records)) return false;
        SetVMailCount(child, int(records.size()));
        return true;
      });
}

}  // namespace

// A record goes when sender, time and shown file name all match, and exact duplicates go together.
// A stored "../kid.ini" compares as an empty name, as its display item has it; without that, such
// a record could never be removed.
bool RemoveVMail(const QString& child, const QList<VMailRecord>& messages) {
  return ChangeVMailStore(child, [&messages](QList<VMailRecord>& records) {
    records.removeIf([&messages](const VMailRecord& record) {
      return std::any_of(messages.begin(), messages.end(), [&record](const VMailRecord& gone) {
        // A display item holds the file only when it is a message file name.
        const QString shown = IsMessageFileName(record.file) ? record.file : QString();
        return record.sender == gone.sender && record.time == gone.time && shown == gone.file;
      });
    });
  });
}

bool DeliverVMail(const QString& recipient, const VMailRecord& message) {
  return ChangeVMailStore(recipient,
                          [&message](QList<VMailRecord>& records) { records.prepend(message); });
}

int GetVMailCount(const QString& child) {
  int value = 0;
  ReadIniInt(GetKidIniSection(), VMailString(IDS_VMAIL_COUNT_KEY).toStdString(), &value, 0,
             GetKidIniPath(child.toStdString(), true));
  return value;
}

void SetVMailCount(const QString& child, int count) {
  WriteIniInt(GetKidIniSection(), VMailString(IDS_VMAIL_COUNT_KEY).toStdString(), count,
              GetKidIniPath(child.toStdString(), true));
}

}  // namespace jv::vmail
