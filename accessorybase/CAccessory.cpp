/*
 * Keeps a clickable picture on the desk window, draws it normal, pressed or hatched, and decides
 * whether a point hits it. The constructor leaves everything cleared but the id and the window;
 * Load then copies the desk's record, makes both pictures and computes the rectangle on which
 * painting, repainting and hit testing all depend. Until Load has run, that rectangle is empty, so
 * nothing is drawn or hit. ShowDownState only sets a flag, which the next Paint reads to choose
 * the picture.
 */
#include "CAccessory.h"

#include <QWidget>
#include <algorithm>

#include "CGridWnd.h"
#include "CImage.h"
#include "DBdc.h"
#include "DeskStrings.h"
#include "DimmingPattern.h"
#include "ListKidFolders.h"
#include "Resources.h"
#include "SettingsFolders.h"

namespace {

// The library's own resources: bitmap 102, the checkerboard of the dimming hatch.
const char* const kLibraryModule = "JVACSSRY";
constexpr int kHatchBitmapId = 102;

// The pattern is read at the first call and kept for the life of the process. If the bitmap cannot
// be read then, the built-in checkerboard stays in use.
const jv::Pattern8& HatchPattern() {
  static const jv::Pattern8 pattern =
      jv::ReadPattern8(jv::Resources::findIn(QString::fromLatin1(kLibraryModule),
                                             QStringLiteral("BITMAP"), kHatchBitmapId))
          .value_or(CGridWnd::kCheckerboard);
  return pattern;
}

std::unique_ptr<CImage> MaskedPicture(const DA_DESKINFO& info, int accessoryId, int offset,
                                      const jv::ResourceModule& theme,
                                      const jv::ResourceModule& library) {
  auto picture = std::make_unique<CImage>();
  picture->Create(info.deskNumber, info.pictureBase, accessoryId, offset, theme, library);
  // Mask works on the picture that Create has made, so it comes second. IsPtIn later relies on the
  // mask through HitMask.
  picture->Mask();
  return picture;
}

// The separator of a folder name's first and last name.
QString NameSeparator() {
  return QString::fromStdString(jv::DeskString(jv::IDS_NAME_SEPARATOR));
}

}  // namespace

CAccessory::CAccessory(QWidget* deskWindow, int accessoryId) {
  // Must come before the two assignments, as it resets both fields. During construction the call
  // reaches this class's ZeroOut, even when a derived class overrides it.
  ZeroOut();
  m_accessoryId = accessoryId;
  m_deskWindow = deskWindow;
}

// Defined here because the header only declares CImage, and the unique_ptr members need the full
// type to delete it.
CAccessory::~CAccessory() = default;

const CRuntimeClass* CAccessory::GetRuntimeClass() const {
  static const CRuntimeClass runtimeClass = {"CAccessory", CRuntimeClass::kNotSerializable,
                                             nullptr};
  return &runtimeClass;
}

void CAccessory::ZeroOut() {
  m_deskWindow = nullptr;
  m_picture.reset();
  m_pressedPicture.reset();
  m_position = QPoint();
  m_alternateProgram.clear();
  m_mode = 0;
  m_library.clear();
  m_kidName.clear();
  m_rect = QRect();
  m_accessoryId = 0;
  m_dimmed = false;
  m_down = false;
  m_kidDirList.clear();
  // Makes GetKidDirList return null again until the list is rebuilt.
  m_kidDirListBuilt = false;
}

void CAccessory::DoAction() {}

bool CAccessory::DoActionEnabled() {
  return true;
}

bool CAccessory::Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                      int pictureOffset, int soundOffset, QPoint position, int mode,
                      QString alternateProgram, jv::ResourceModule theme,
                      jv::ResourceModule library) {
  // The record must not be null. The accessory works on its own copy from here on.
  m_deskInfo = *deskInfo;
  m_deskInfo.reserved = 0;
  m_kidName = std::move(kidName);
  m_deskWindow = deskWindow;
  m_position = position;
  m_clickSoundOffset = soundOffset;
  m_picture = MaskedPicture(m_deskInfo, m_accessoryId, pictureOffset, theme, library);
  // The pressed picture directly follows the normal one in the theme: offset 4 for the normal
  // picture means 5 for the pressed one.
  m_pressedPicture = MaskedPicture(m_deskInfo, m_accessoryId, pictureOffset + 1, theme, library);
  // Only the size is scaled, because the position is already in desk-window pixels. A 40 by 30
  // picture at scale 2 covers 80 by 60.
  m_rect = QRect(position, m_picture->GetSize() * m_deskInfo.scale);
  m_alternateProgram = std::move(alternateProgram);
  m_mode = mode;
  // The library is moved away only now, since both pictures above are loaded with it.
  m_library = std::move(library);
  return true;
}

void CAccessory::Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) {
  // Recorded before the early return, so IsDimmed is right even for an accessory that draws
  // nothing.
  m_dimmed = dimmed;
  // An accessory without a picture has an empty rectangle: it is neither drawn nor hatched
  // (an empty rectangle would hatch the whole desk).
  if (m_rect.isEmpty()) return;
  DBdc target(dc, deskWindow, &m_position, float(scale));
  target.SetRect(m_rect);
  CImage* picture = m_down ? m_pressedPicture.get() : m_picture.get();
  if (picture) picture->Paint(target, false);
  // Comes last so that the hatch lies over the picture.
  if (dimmed) HatchRect(dc, deskWindow, m_rect);
}

void CAccessory::HatchRect(jv::RasterDC* dc, QWidget* deskWindow, const QRect& rect) {
  // The desk hatches itself shifted by a row when its x − y in its parent is odd; the same
  // rule on the rectangle's corner in the parent's coordinates keeps the checkerboard running.
  const QPoint at = deskWindow ? deskWindow->mapToParent(rect.topLeft()) : rect.topLeft();
  // A corner at (101, 50) differs by 51, which is odd, so the pattern starts one row lower; (100,
  // 50) is not shifted. Comparing with 0 rather than 1 also catches negative odd differences,
  // whose remainder is -1.
  const QPoint shift = (at.x() - at.y()) % 2 != 0 ? QPoint(0, 1) : QPoint(0, 0);
  jv::HatchArea(dc, rect, rect.topLeft() + shift, HatchPattern());
}

void CAccessory::PaintObscured() {
  if (m_deskWindow && !m_rect.isEmpty()) m_deskWindow->repaint(m_rect);
}

bool CAccessory::IsPtIn(const QPoint* point, int) {
  if (!point || !m_rect.contains(*point)) return false;
  if (m_accessoryId == kPhotoAccessory) return true;
  // Keeps the divisions below from dividing by zero when the record's scale is 0.
  const int scale = std::max(1, int(m_deskInfo.scale));
  // Turns window pixels back into picture pixels: at scale 2 with the left edge at 100, x 107
  // falls on picture column 3.
  const QPoint pixel((point->x() - m_rect.left()) / scale, (point->y() - m_rect.top()) / scale);
  // HitMask is true on a transparent pixel, so a click there misses. Without a picture nothing is
  // hit.
  return m_picture && !m_picture->HitMask(pixel);
}

bool CAccessory::ShouldBeDimmed() {
  return false;
}

bool CAccessory::DimDeskWindow() {
  return true;
}

jv::ResourceModule CAccessory::GetDLLHandle() {
  return m_library;
}

QString CAccessory::GetKidDirPath() {
  return QString::fromStdString(jv::GetChildrenFolder());
}

bool CAccessory::RunAlternateApp() {
  return m_mode == kAlternateProgramMode;
}

QWidget* CAccessory::GetParentDeskWin() {
  return m_deskWindow;
}

void CAccessory::SetParentDeskWin(QWidget* deskWindow) {
  m_deskWindow = deskWindow;
}

void CAccessory::GetKidName(QString& name) {
  name = m_kidName;
}

QString CAccessory::ExeName() {
  return m_alternateProgram;
}

void CAccessory::ShowDownState(bool down) {
  m_down = down;
}

void CAccessory::GetKidFirstName(QString& folderName) {
  const qsizetype at = folderName.indexOf(NameSeparator());
  if (at >= 0) folderName.truncate(at);
}

void CAccessory::GetKidLastName(QString& folderName) {
  const QString separator = NameSeparator();
  const qsizetype at = folderName.indexOf(separator);
  // Skips the separator by its own length, so later separators stay in the last name.
  folderName = at >= 0 ? folderName.mid(at + separator.size()) : QString();
}

void CAccessory::BuildKidDirList() {
  m_kidDirList.clear();
  for (const std::string& name : jv::ListKidFolders(GetKidDirPath().toStdString())) {
    m_kidDirList.append(QString::fromStdString(name));
  }
  // Set even when no folder was found, so that GetKidDirList then gives an empty list rather than
  // null.
  m_kidDirListBuilt = true;
}
