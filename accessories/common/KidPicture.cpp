/*
 * Finds a picture by trying the child's own file first and the icon editor's library second. Each
 * failed step returns quietly, so a caller learns the outcome from the picture's IsLoaded().
 */
#include "KidPicture.h"

#include <QFileInfo>
#include <cstring>

#include "CImage.h"
#include "DeskStrings.h"
#include "MailRecipients.h"
#include "ResourceLibrary.h"
#include "SettingsFolders.h"

namespace jv::mail {

namespace {

// The icon editor's library and its record of the children's pictures: count, first id and
// default index, three 32-bit numbers.
constexpr const char* kIconEditorLibrary = "JVIcnEdt.dll";
constexpr const char* kKidIconRecordType = "KIDICONINF";
constexpr const char* kKidIconRecordName = "IDR_KIDICONRES";

}  // namespace

QString KidPicturePath(const QString& child) {
  if (!IsPlainFolderName(child)) return QString();
  return QString::fromStdString(GetChildrenFolder()) + child + u'/' +
         QString::fromStdString(DeskString(IDS_KID_PICTURE_FILE));
}

void LoadKidPicture(const QString& child, CImage* picture) {
  const QString path = KidPicturePath(child);
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    picture->Create(path, ResourceModule());
    // A file that exists but cannot be decoded also falls through to the default picture.
    if (picture->IsLoaded()) return;
  }
  const ResourceLibrary library = ResourceLibrary::load(kIconEditorLibrary);
  if (!library.isLoaded()) return;
  const std::optional<QByteArray> record =
      library.data(QString::fromLatin1(kKidIconRecordType), kKidIconRecordName);
  int32_t info[3] = {};
  // A longer record is accepted, and its first 12 bytes are used.
  if (!record || record->size() < static_cast<qsizetype>(sizeof info)) return;
  std::memcpy(info, record->constData(), sizeof info);
  // The resource id is the first id plus the default index: a first id of 200 and an index of 3
  // load picture 203.
  picture->Create(static_cast<unsigned>(info[1] + info[2]), library.module());
}

}  // namespace jv::mail
