// A child's mail store, email.inf in the child's folder: the class library's archive of one
// object list holding the messages, newest first (CArchive.h gives the byte forms).
//
// The file is outside input: only a list of message records, each of schema 0, reads; every
// count and length is checked against the file's end and no object may stand twice. It is
// read, replaced and kept aside as StoreFile.h says.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "LOGFONTA.h"
#include "StoreFile.h"

class CMailIconForGrid;

namespace jv::mail {

// One message as the store keeps it.
struct MailRecord {
  bool pictureFromResource = false;
  QString picture;  // the sender's picture file (or resource number)
  QString sender;
  uint16_t flag = 1;
  QString text;  // line breaks as CR LF
  QString weekday;
  QString time;
  QString firstName;
  QString lastName;

  bool operator==(const MailRecord&) const = default;
};

// The file's bytes for a list of records, and the records of a file's bytes (none when the
// bytes are not a store).
std::string EncodeMailStore(const QList<MailRecord>& records);
std::optional<QList<MailRecord>> DecodeMailStore(std::string_view bytes);

// <children folder><child>/email.inf; empty for a name that is not a plain folder name.
QString MailStorePath(const QString& child);

// Reads a child's store.
StoreState ReadMailStore(const QString& child, QList<MailRecord>* records);
// Replaces the child's store; false when it could not be written (the old store stays whole).
bool WriteMailStore(const QString& child, const QList<MailRecord>& records);

// The record of a message shown on the grid, and back; the record names the sender's picture
// file only for a sender that is a plain folder name.
MailRecord RecordOf(const CMailIconForGrid& item);
// A display item: the sender's current picture (not the stored one), unread flag 1.
std::unique_ptr<CMailIconForGrid> MakeMailItem(const MailRecord& record, int scale,
                                               const LOGFONTA* font);

// The child's messages as display items, newest first; none for a store that does not read.
QList<CMailIconForGrid*> LoadMailItems(const QString& child, int scale, const LOGFONTA* font);
// Takes the message out of the child's store as the store stands now (a letter delivered
// since the child's list was read stays) and writes the child's count; the records kept name
// their sender's own picture. False when the store could not be opened or written.
bool RemoveMail(const QString& child, const MailRecord& message);

// Puts `message` at the head of the recipient's store and writes the recipient's count.
// A store that cannot be opened is left alone: false, nothing delivered there.
bool DeliverMail(const QString& recipient, const MailRecord& message);

}  // namespace jv::mail
