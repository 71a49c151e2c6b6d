/*
 * Shows the child's picture on the desk beneath the accessory's own picture, and opens the photo
 * window as its action. Load finds the picture's point in the theme and then creates the picture,
 * from the child's file or from the library's default bitmap; Paint uses both, and SetKidIcon can
 * replace the picture later. DoActionEnabled tells whether the child may open the window, and
 * DoAction makes it or, if that fails, tells the desk that the accessory is closed.
 */
#include "CPhoto.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "AccessoryMessages.h"
#include "CImage.h"
#include "CPhotoWnd.h"
#include "DBdc.h"
#include "DeskInfoRecord.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "MessageEvent.h"
#include "Resources.h"
#include "SettingsFolders.h"

namespace {

// The option's section is the library's bare file name, whatever path registered it.
constexpr const char* kSection = "JVPhoto.dll";
constexpr const char* kIconEditingKey = "IconEditing";
// The default child picture, a bitmap of the library.
constexpr int kDefaultPictureId = 130;

}  // namespace

CPhoto::CPhoto(QWidget* deskWindow) : CAccessory(deskWindow, kPhotoAccessory) {}

CPhoto::~CPhoto() = default;

bool CPhoto::Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                  int pictureOffset, int soundOffset, QPoint position, int mode,
                  QString alternateProgram, jv::ResourceModule theme, jv::ResourceModule library) {
  // kidName is moved away here, so later code uses m_kidName; theme and library are passed unmoved
  // because they are needed again below.
  const bool loaded =
      CAccessory::Load(deskWindow, deskInfo, std::move(kidName), pictureOffset, soundOffset,
                       position, mode, std::move(alternateProgram), theme, library);
  // Without a record no picture is created, and Paint draws only the base class's part.
  if (const std::optional<jv::DeskInfoRecord> record = jv::ReadDeskInfoRecord(theme)) {
    m_photoPoint = record->photoPoint;
    CreateKidIcon(library);
  }
  return loaded;
}

QString CPhoto::KidIconPath() {
  QString folder = GetKidDirPath();
  // Adds the slash only where it is missing, so a folder given with or without one leads to the
  // same path.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + m_kidName + QLatin1Char('/') +
         QString::fromStdString(jv::DeskString(jv::IDS_KID_PICTURE_FILE));
}

void CPhoto::CreateKidIcon(const jv::ResourceModule& library) {
  m_kidIcon = std::make_unique<CImage>();
  const QString path = KidIconPath();
  // Opening the file tests that it exists and can be read; otherwise the default bitmap is taken.
  if (QFile file(path); file.open(QIODevice::ReadOnly)) {
    m_kidIcon->Create(path, jv::ResourceModule());
    return;
  }
  const QString picture =
      jv::Resources::findIn(library, QStringLiteral("BITMAP"), kDefaultPictureId);
  if (!picture.isEmpty()) m_kidIcon->Create(picture, jv::ResourceModule());
}

void CPhoto::SetKidIcon(std::unique_ptr<CImage> picture) {
  // Takes ownership and frees the picture held before. Null is allowed: Paint then skips the
  // picture.
  m_kidIcon = std::move(picture);
}

void CPhoto::Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) {
  // Painted before the base class, whose picture therefore lies over the child's.
  if (m_kidIcon && m_kidIcon->IsLoaded() && !m_rect.isEmpty()) {
    // The theme's point is scaled, the position is not: a point of (10, 5) at scale 2 moves the
    // corner by (20, 10).
    const QPoint corner = m_position + m_photoPoint * scale;
    DBdc target(dc, deskWindow, &corner, float(scale));
    target.SetRect(m_rect);
    m_kidIcon->Paint(target, false);
  }
  CAccessory::Paint(dc, dimmed, scale, deskWindow);
}

bool CPhoto::DoActionEnabled() {
  // Asking can itself start the alternate program; when that succeeds, the guest and option checks
  // no longer count.
  if (RunAlternateApp()) return true;
  // The guest's folder name, compared exactly: another letter case is a child of its own.
  if (m_kidName == QString::fromStdString(jv::DeskString(jv::IDS_GUEST_NAME))) return false;
  // Editing is allowed unless the child's settings hold a 0.
  int editing = 1;
  jv::ReadIniInt(kSection, kIconEditingKey, &editing, 1,
                 jv::GetKidIniPath(m_kidName.toStdString(), true));
  return editing != 0;
}

void CPhoto::DoAction() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* window = new CPhotoWnd(this);
  const bool made = window->CreatePhotoWindow();
  // Override cursors stack, so this one is taken off before the outcome is looked at, on success
  // and failure alike.
  QApplication::restoreOverrideCursor();
  if (made) {
    // Kept only once the window is made, so Window() does not return one that failed and is
    // deleted below.
    m_window = window;
    window->show();
    return;
  }
  delete window;
  // The desk dimmed itself for the window; without one it is given back at once.
  if (QWidget* desk = GetParentDeskWin()) {
    jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
    QCoreApplication::sendEvent(desk, &closed);
  }
}

CPhotoWnd* CPhoto::Window() const {
  return m_window;
}
