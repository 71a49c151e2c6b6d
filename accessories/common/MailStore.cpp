/*
 * Moves messages between three forms: archive bytes in the child's file, MailRecord values, and
 * the display items of the grid. Reading decodes the whole list at once, and a change reads the
 * store again, edits the list and writes it back whole. DeliverMail and RemoveMail both go through
 * ChangeMailStore, which keeps the child's message count equal to the length of the list. Pictures
 * are looked up afresh from the sender's name when items are made.
 */
#include "MailStore.h"

#include <algorithm>

#include "AtomicFile.h"
#include "CImage.h"
#include "CMailIconForGrid.h"
#include "KidPicture.h"
#include "MailRecipients.h"
#include "StoreArchive.h"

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
  static std::unique_ptr<CObject> Create() { return std::make_unique<StoredMail>(); }
  // The archive knows the record by this class name and schema 0, not by the name StoredMail, so
  // both belong to the file format.
  static inline const CRuntimeClass runtimeClass = {"CMailIconForGrid", 0, &StoredMail::Create};
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  // Fields are told apart by position alone. The two branches must keep the same order and widths,
  // or stores already written would be misread.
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

}  // namespace

std::string EncodeMailStore(const QList<MailRecord>& records) {
  return EncodeStore<StoredMail>(records);
}

std::optional<QList<MailRecord>> DecodeMailStore(std::string_view bytes) {
  return DecodeStore<StoredMail, MailRecord>(bytes);
}

QString MailStorePath(const QString& child) {
  return ChildFilePath(child, kStoreFile);
}

StoreState ReadMailStore(const QString& child, QList<MailRecord>* records) {
  // Cleared first, so that a failed read leaves the list empty rather than holding earlier
  // messages.
  records->clear();
  return ReadStoreFile(MailStorePath(child), [records](std::string_view bytes) {
    std::optional<QList<MailRecord>> decoded = DecodeMailStore(bytes);
    if (decoded) *records = std::move(*decoded);
    // Tells ReadStoreFile whether the bytes were a store at all; a valid store with no messages
    // still counts as one.
    return decoded.has_value();
  });
}

bool WriteMailStore(const QString& child, const QList<MailRecord>& records) {
  const QString path = MailStorePath(child);
  if (path.isEmpty()) return false;
  // Mode 0600 lets only the file's owner read and write it.
  return WriteFileAtomically(path.toStdString(), EncodeMailStore(records), 0600);
}

MailRecord RecordOf(const CMailIconForGrid& item) {
  MailRecord record;
  // The path is rebuilt from the sender, not taken from the picture on show, so a message that is
  // loaded and turned back into a record may differ from the stored one in its picture. RemoveMail
  // allows for this.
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
  // The state is not passed on: an unreadable store and an empty one both give an empty list.
  ReadMailStore(child, &records);
  QList<CMailIconForGrid*> items;
  for (const MailRecord& record : records)
    items.append(MakeMailItem(record, scale, font).release());
  return items;
}

namespace {

// The one way a child's store changes; the child's count follows it.
bool ChangeMailStore(const QString& child, const std::function<void(QList<MailRecord>&)>& change) {
  return ChangeStore<MailRecord>(
      MailStorePath(child),
      [&child](QList<MailRecord>* records) { return ReadMailStore(child, records); }, change,
      [&child](const QList<MailRecord>& records) {
        // The count is written only after the store itself, so a failed write leaves the old count
        // beside the old messages. It is taken from the list's size rather than stepped up or
        // down, so a count that had drifted is corrected by the next change.
        if (!WriteMailStore(child, records)) return false;
        SetMessageCount(child, static_cast<int>(records.size()));
        return true;
      });
}

}  // namespace

bool RemoveMail(const QString& child, const MailRecord& message) {
  return ChangeMailStore(child, [&message](QList<MailRecord>& records) {
    // The picture fields and the flag are left out of the comparison because RecordOf fills them
    // in anew; comparing them could miss the stored message.
    const auto same = [&message](const MailRecord& record) {
      return record.sender == message.sender && record.text == message.text &&
             record.weekday == message.weekday && record.time == message.time &&
             record.firstName == message.firstName && record.lastName == message.lastName;
    };
    // Of several identical messages one is removed, the newest. When none matches, the change
    // still goes on, and the store and count are written again.
    if (const auto found = std::find_if(records.begin(), records.end(), same);
        found != records.end()) {
      records.erase(found);
    }
    for (MailRecord& record : records) {
      record.pictureFromResource = false;
      record.picture = KidPicturePath(record.sender);
    }
  });
}

bool DeliverMail(const QString& recipient, const MailRecord& message) {
  // Prepending keeps the newest first. A delivery that brings the list to 19 also sets the count
  // to 19, and IsMailboxFull is true from then on.
  return ChangeMailStore(recipient,
                         [&message](QList<MailRecord>& records) { records.prepend(message); });
}

}  // namespace jv::mail
