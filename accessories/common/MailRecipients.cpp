/*
 * Works out who may receive mail from the folder list, the guest setting and each child's kid.ini.
 * BuildKidFolderList puts the guest in front, and GetMailRecipients relies on that position to
 * recognise the guest. The counts that SetMessageCount writes are the ones the e-mail check reads
 * back, so a delivery or removal changes who is offered next.
 */
#include "MailRecipients.h"

#include <algorithm>

#include "CRegistrySettings.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "ListKidFolders.h"
#include "SettingsFolders.h"

namespace jv::mail {

namespace {

constexpr const char* kMessageCountKey = "EMailMessageCount";
constexpr const char* kVoiceMailFullKey = "VMailFull";
constexpr const char* kStateKey = "State";

int ReadKidInt(const QString& child, const char* key) {
  int value = 0;
  ReadIniInt(GetKidIniSection(), key, &value, 0, GetKidIniPath(child.toStdString(), true));
  return value;
}

}  // namespace

QStringList BuildKidFolderList() {
  const std::vector<std::string> folders = ListKidFolders(GetChildrenFolder());
  QStringList names;
  for (const std::string& folder : folders) names.append(QString::fromStdString(folder));
  const QString guest = QString::fromStdString(DeskString(IDS_GUEST_NAME));
  // The sort starts after the guest, who would otherwise move to an alphabetical place and no
  // longer be recognised by GetMailRecipients.
  const auto first = !names.isEmpty() && names.front() == guest ? names.begin() + 1 : names.begin();
  // Being stable, it keeps names that differ only in case in the order they were listed.
  std::stable_sort(first, names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

int GetGuestEnabled() {
  int enabled = 1;
  CRegistrySettings settings;
  settings.ReadInt(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_IS_GUEST_ENABLED), &enabled, 1);
  return enabled;
}

QStringList GetMailRecipients(const QStringList& children, int accessoryId) {
  QStringList recipients;
  if (children.isEmpty()) return recipients;
  const QString guest = QString::fromStdString(DeskString(IDS_GUEST_NAME));
  const bool skipGuest = children.front() == guest && GetGuestEnabled() == 0;
  // An id other than kVoiceMailId takes the e-mail key and section.
  const char* fullKey = accessoryId == kVoiceMailId ? kVoiceMailFullKey : kMessageCountKey;
  const char* section = accessoryId == kVoiceMailId ? kVoiceMailSection : kEMailSection;
  for (qsizetype i = skipGuest ? 1 : 0; i < children.size(); ++i) {
    const QString& child = children[i];
    if (child.isEmpty()) continue;
    // Both keys are compared as counts: 18 still receives, 19 does not.
    const bool full = ReadKidInt(child, fullKey) >= kFullCount;
    // A missing switch reads as 1, so a child receives until it is set to another value.
    if (!full && ReadAccessorySetting(child, section, kStateKey, 1) == 1) recipients.append(child);
  }
  return recipients;
}

int GetMessageCount(const QString& child) {
  return ReadKidInt(child, kMessageCountKey);
}

bool IsMailboxFull(const QString& child) {
  return GetMessageCount(child) >= kFullCount;
}

void SetMessageCount(const QString& child, int count) {
  WriteIniInt(GetKidIniSection(), kMessageCountKey, count,
              GetKidIniPath(child.toStdString(), true));
}

int ReadAccessorySetting(const QString& child, const char* section, const char* key, int def) {
  int value = def;
  ReadIniInt(section, key, &value, def, GetKidIniPath(child.toStdString(), true));
  return value;
}

// Names are joined straight into paths, as in KidPicturePath; a '/' or ".." would lead to a place
// other than a folder directly below the children folder.
bool IsPlainFolderName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

}  // namespace jv::mail
