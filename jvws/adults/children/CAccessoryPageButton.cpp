/*
 * Holds one accessory's settings between the child's stored values and the page's controls. The
 * constructor builds the icon from the library's bitmaps; `LoadFromKid` then fills the public
 * fields, the page edits them, and `SaveToKid` writes them back. Loading and saving need the same
 * `guest` value, since it decides whether option 1 takes part.
 */
#include "CAccessoryPageButton.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "CKid.h"
#include "ResourceLibrary.h"

namespace {

constexpr int kButtonSize = 42;
// The desk palette's transparent colour.
constexpr int kTransparentIndex = 10;

QPixmap Picture(const jv::ResourceLibrary& library, int id) {
  QImage picture;
  if (const std::optional<QByteArray> bytes = library.data(QStringLiteral("BITMAP"), id)) {
    picture.loadFromData(*bytes);
  }
  // Entry 10 exists only in a palette of at least 11 colours; images of other formats, and the
  // null image of a missing bitmap, pass through unchanged.
  if (picture.format() == QImage::Format_Indexed8 && picture.colorCount() > kTransparentIndex) {
    picture.setColor(kTransparentIndex, qRgba(0, 0, 0, 0));
  }
  return QPixmap::fromImage(picture);
}

}  // namespace

CAccessoryPageButton::CAccessoryPageButton(ACCRES settings, const jv::ResourceLibrary& library,
                                           int index, int accessory, QWidget* parent)
    : QPushButton(parent), m_settings(std::move(settings)), m_index(index), m_accessory(accessory) {
  QIcon icon;
  const QPixmap normal = Picture(library, m_settings.normalBitmap);
  icon.addPixmap(normal, QIcon::Normal);
  icon.addPixmap(Picture(library, m_settings.currentBitmap), QIcon::Disabled);
  setIcon(icon);
  setIconSize(normal.isNull() ? QSize(32, 32) : normal.size());
  setFixedSize(kButtonSize, kButtonSize);
  setToolTip(QString::fromStdString(m_settings.title));
  setAccessibleName(QString::fromStdString(m_settings.title));
  setFocusPolicy(Qt::TabFocus);
}

bool CAccessoryPageButton::OffersOption1(bool guest) const {
  return !m_settings.label1.empty() && !(guest && m_settings.key1 == kIconEditingKey);
}

void CAccessoryPageButton::LoadFromKid(const CKid& kid, bool guest) {
  m_path = kid.GetAccessoryPath(m_accessory);
  // States and radio numbers differ: state 0 is radio 1 (hide) and state 1 is radio 0 (show). An
  // unknown state counts as shown.
  switch (kid.GetAccessoryState(m_accessory)) {
    case kStateHidden:
      m_display = kHide;
      break;
    case kStateLaunch:
      m_display = kLaunch;
      break;
    default:
      m_display = kShow;
      break;
  }
  m_option1 = OffersOption1(guest)
                  ? kid.GetAccessoryValue(m_accessory, m_settings.key1, m_settings.default1)
                  : 0;
  m_option2 = m_settings.label2.empty()
                  ? 0
                  : kid.GetAccessoryValue(m_accessory, m_settings.key2, m_settings.default2);
  m_choice = m_settings.HasChoice() ? kid.GetAccessoryValue(m_accessory, m_settings.choiceKey,
                                                            m_settings.choiceDefault)
                                    : -1;
}

void CAccessoryPageButton::SaveToKid(CKid& kid, bool guest) const {
  static constexpr int kStates[] = {kStateShown, kStateHidden, kStateLaunch};
  // A display outside 0 to 2, such as the -1 of a group with no checked radio, is saved as hidden.
  kid.SetAccessoryState(m_accessory,
                        m_display >= 0 && m_display <= 2 ? kStates[m_display] : kStateHidden);
  kid.SetAccessoryPath(m_accessory, m_path);
  // Options that are not offered are not written, so the 0 that loading put in their place does
  // not replace the child's stored value.
  if (OffersOption1(guest)) kid.SetAccessoryValue(m_accessory, m_settings.key1, m_option1);
  if (!m_settings.label2.empty()) {
    kid.SetAccessoryValue(m_accessory, m_settings.key2, m_option2);
  }
  if (m_settings.HasChoice()) {
    kid.SetAccessoryValue(m_accessory, m_settings.choiceKey, m_choice);
  }
}
