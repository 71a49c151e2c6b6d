// A child's voice-mail store, vmail.inf in the child's folder: the class library's archive of
// one object list holding the voice messages ("CVMailIconForGrid", schema 0), newest first.
// Each record is the grid item's (picture word and source) followed by the sender, the first
// and last name (texts), the time (DWORD) and the message file name (text).
//
// The file is outside input: only such a list reads, and it is read, replaced and kept aside
// as StoreFile.h says. A stored file name is believed only when it is a message file name.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "LOGFONTA.h"
#include "StoreFile.h"

class CVMailIconForGrid;

namespace jv::vmail {

struct VMailRecord {
  bool pictureFromResource = false;
  QString picture;  // the sender's picture file (or resource number)
  QString sender;
  QString firstName;
  QString lastName;
  uint32_t time = 0;
  QString file;

  bool operator==(const VMailRecord&) const = default;
};

std::string EncodeVMailStore(const QList<VMailRecord>& records);
std::optional<QList<VMailRecord>> DecodeVMailStore(std::string_view bytes);

// <children folder><child>/vmail.inf; empty for a name that is not a plain folder name.
QString VMailStorePath(const QString& child);

mail::StoreState ReadVMailStore(const QString& child, QList<VMailRecord>* records);
bool WriteVMailStore(const QString& child, const QList<VMailRecord>& records);

// The record of a display item and back. A display item takes the sender's current picture,
// and its file only when that is a message file name.
VMailRecord RecordOf(const CVMailIconForGrid& item);
std::unique_ptr<CVMailIconForGrid> MakeVMailItem(const VMailRecord& record, int scale,
                                                 const LOGFONTA* font);

// The child's messages as display items, newest first; none for a store that does not read.
QList<CVMailIconForGrid*> LoadVMailItems(const QString& child, int scale, const LOGFONTA* font);
// Takes the messages out of the child's store as the store stands now (a message delivered
// since the child's list was read stays) and writes VMailMessageCount.
bool RemoveVMail(const QString& child, const QList<VMailRecord>& messages);
// Puts `message` at the head of the recipient's store and writes the count; false, with
// nothing delivered, for a store that cannot be opened.
bool DeliverVMail(const QString& recipient, const VMailRecord& message);

// VMailMessageCount of the child's product section (0 when missing), and its writing.
int GetVMailCount(const QString& child);
void SetVMailCount(const QString& child, int count);

}  // namespace jv::vmail
