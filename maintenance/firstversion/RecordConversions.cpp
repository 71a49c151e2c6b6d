/*
 * Builds the current records from the first version's by resolving references between its lists.
 * Senders and programs are known by number, counted over the entries that are present, while voice
 * messages are matched by id and documents by program file name. A reference that finds nothing is
 * no error: the fields that depend on it keep their defaults.
 */
#include "RecordConversions.h"

#include <QString>

#include "FileNames.h"

namespace jv::firstversion {

namespace {

QString text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

QString senderKey(unsigned number) {
  return QStringLiteral("Jv%1").arg(number);
}

}  // namespace

const CKid* KidByNumber(const Entries<CKid>& kids, unsigned number) {
  unsigned present = 0;
  for (const auto& kid : kids) {
    // The count goes up only for entries that are present, so in a list of Ana, an empty place and
    // Ben, number 2 is Ben. Number 0 matches nobody, as the first child counts as 1. The pointer
    // returned belongs to `kids`.
    if (kid && ++present == number) return kid.get();
  }
  return nullptr;
}

jv::mail::MailRecord ConvertMessage(const CEMailObject& message, const Entries<CKid>& kids) {
  jv::mail::MailRecord record;
  record.pictureFromResource = true;
  record.picture = QString::fromLatin1(kRecordPicture);
  record.sender = senderKey(message.senderNumber);
  record.flag = 1;
  record.text = text(message.text);
  record.weekday = text(message.day);
  record.time = text(message.time);
  if (const CKid* sender = KidByNumber(kids, message.senderNumber)) {
    record.firstName = text(sender->firstName);
    record.lastName = text(sender->lastName);
  }
  return record;
}

jv::vmail::VMailRecord ConvertVoiceMessage(const CVMailMsg& message,
                                           const Entries<CVMailObject>& common,
                                           const Entries<CKid>& kids) {
  jv::vmail::VMailRecord record;
  record.pictureFromResource = true;
  record.picture = QString::fromLatin1(kRecordPicture);
  for (const auto& entry : common) {
    // Ids may repeat in the common list; the break below makes the first match count.
    if (!entry || entry->messageId != message.messageId) continue;
    record.sender = senderKey(entry->senderNumber);
    // Kept as the first version's converter kept it: the id where the time of sending goes.
    record.time = entry->messageId;
    record.file = text(entry->soundFile);
    if (const CKid* sender = KidByNumber(kids, entry->senderNumber)) {
      record.firstName = text(sender->firstName);
      record.lastName = text(sender->lastName);
    }
    break;
  }
  return record;
}

CAppDoc ConvertDocument(const CDoc& document, const Entries<CApp>& programs) {
  CAppDoc converted;
  unsigned present = 0;
  for (const auto& program : programs) {
    if (!program) continue;
    ++present;
    if (EqualsIgnoringCase(program->programFile, document.programFile)) {
      converted.programKey = "App" + std::to_string(present);
      break;
    }
  }
  // The parts are joined without a separator, so the folder brings its own: "C:\DOCS\" and
  // "lettre.doc" give "C:\DOCS\lettre.doc".
  converted.documentPath = document.folder + document.documentFile;
  return converted;
}

}  // namespace jv::firstversion
