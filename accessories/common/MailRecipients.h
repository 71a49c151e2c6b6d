// Who the mail accessories list and who may receive: the children's folders, the kid.ini
// values the mail keeps (message counts, the accessory's switch) and the guest setting.
#pragma once

#include <QString>
#include <QStringList>

namespace jv::mail {

// A store holding this many messages (or more) is full: its child is offered to nobody.
inline constexpr int kFullCount = 19;

// The accessory ids the recipient rules know, with their kid.ini sections.
inline constexpr int kEMailId = 4;
inline constexpr int kVoiceMailId = 5;
inline constexpr const char* kEMailSection = "JVEmail.dll";
inline constexpr const char* kVoiceMailSection = "JVVmail.dll";

// The children's folder names: the guest's first, then the others in case-insensitive order.
QStringList BuildKidFolderList();

// The children who may receive from accessory `accessoryId` (4 e-mail, 5 voice mail): the
// guest only while the guest is enabled, then every child whose store is not full and whose
// accessory switch ("State") is 1. The sender is not left out.
QStringList GetMailRecipients(const QStringList& children, int accessoryId);

// The general setting IsGuestEnabled, 1 when missing.
int GetGuestEnabled();

// A child's EMailMessageCount (0 when missing), its full mark, and the writing of the count.
int GetMessageCount(const QString& child);
bool IsMailboxFull(const QString& child);
void SetMessageCount(const QString& child, int count);

// An integer of the child's section `section` in kid.ini.
int ReadAccessorySetting(const QString& child, const char* section, const char* key, int def);

// Whether a stored name may stand for a folder below the children folder: not empty, no '/',
// not "." nor "..".
bool IsPlainFolderName(const QString& name);

}  // namespace jv::mail
