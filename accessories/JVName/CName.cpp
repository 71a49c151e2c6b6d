/*
 * Writes a child's name over the plate's picture and remembers which form of it was chosen. Load
 * takes the name's point from the theme and the choice from the child's settings; Paint has
 * ChooseNamePlateText pick the text and draws it; DoAction flips the choice, and the destructor
 * stores it. The point and the choice are read only when the theme has a desk record, and
 * m_optionLoaded carries that fact to the destructor.
 */
#include "CName.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "AccessoryMessages.h"
#include "DeskInfoRecord.h"
#include "IniSettings.h"
#include "LOGFONTA.h"
#include "MessageEvent.h"
#include "MulDiv.h"
#include "SettingsFolders.h"

namespace {

// The option's section is the library's bare file name, whatever path registered it.
constexpr const char* kSection = "JVName.dll";
constexpr const char* kFullNameKey = "FullName";
// The text box, in design pixels.
constexpr int kBoxWidth = 135;
constexpr int kBoxHeight = 30;
// Fonts are sized for a display of 96 pixels per inch, as the desk's are.
constexpr int kPixelsPerInch = 96;

std::string KidIni(const QString& childName) {
  return jv::GetKidIniPath(childName.toStdString(), true);
}

}  // namespace

CName::CName(QWidget* deskWindow) : CAccessory(deskWindow, kNamePlateAccessory) {}

CName::~CName() {
  // Without a choice read at load, m_fullName started from its default, and storing it would
  // overwrite the child's own.
  if (m_optionLoaded && !m_childName.isEmpty()) {
    jv::WriteIniInt(kSection, kFullNameKey, m_fullName ? 1 : 0, KidIni(m_childName));
  }
}

bool CName::Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                 int pictureOffset, int soundOffset, QPoint position, int mode,
                 QString alternateProgram, jv::ResourceModule theme, jv::ResourceModule library) {
  const bool loaded =
      CAccessory::Load(deskWindow, deskInfo, kidName, pictureOffset, soundOffset, position, mode,
                       std::move(alternateProgram), theme, std::move(library));
  m_textBox = QSize(kBoxWidth, kBoxHeight) * deskInfo->scale;
  const std::optional<jv::DeskInfoRecord> record = jv::ReadDeskInfoRecord(theme);
  // Without a record the name stays at point (0, 0) and the base class's result stands.
  if (!record) return loaded;
  m_namePoint = record->namePoint;
  m_childName = kidName;
  int fullName = 0;
  jv::ReadIniInt(kSection, kFullNameKey, &fullName, 0, KidIni(m_childName));
  m_fullName = fullName != 0;
  m_optionLoaded = true;
  return true;
}

QFont CName::PlateFont(int points, bool bold, int scale) {
  // 12 points give 12 × 96 / 72 = 16 pixels, 32 at scale 2; 9 points give 12 and 24. The minus
  // sign asks for the height of the characters rather than of the whole line cell.
  LOGFONTA description =
      jv::MakeLogFont("Arial", -jv::MulDiv(points, kPixelsPerInch, 72) * scale, jv::FF_SWISS);
  description.lfWeight = bold ? 700 : 400;
  return jv::FontFromLogFont(description);
}

void CName::Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) {
  CAccessory::Paint(dc, dimmed, scale, deskWindow);
  if (!dc || !dc->IsValid()) return;
  // Only the name's point is scaled, the position being used as it is: (258, 102) with point (30,
  // 6) at scale 2 gives (318, 114).
  const QRect box(m_position + m_namePoint * scale,
                  QSize(kBoxWidth * scale, kBoxHeight * scale + 1));
  // Measured with the same PlateFont that draws it, so a text found to fit also fits when painted.
  const NamePlateText text = ChooseNamePlateText(
      m_kidName, m_fullName, kBoxWidth * scale, [scale](const QString& t, int points, bool bold) {
        return QFontMetrics(PlateFont(points, bold, scale)).horizontalAdvance(t);
      });
  QPainter painter(dc->Image());
  // Shifts desk coordinates into the image, whose corner stands for the clip box's corner: with a
  // clip at (200, 100), a box at (288, 108) is drawn at (88, 8).
  painter.translate(-dc->GetClipBox().topLeft());
  painter.setFont(PlateFont(text.points, text.bold, scale));
  painter.setPen(Qt::black);
  const int alignment = text.twoLines ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter;
  painter.drawText(box, alignment, text.text);
}

void CName::DoAction() {
  m_fullName = !m_fullName;
  // The desk repaints the plate in its next paint; no drawing outside it.
  if (QWidget* desk = GetParentDeskWin()) {
    desk->update(GetRect());
    jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
    // sendEvent returns after the desk has handled the event, so the event can live on the stack.
    QCoreApplication::sendEvent(desk, &closed);
  }
}

bool CName::DimDeskWindow() {
  return false;
}
