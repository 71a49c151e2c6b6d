/*
 * Describes one recipient to the grid as a fixed square, whatever the size of the loaded picture.
 * The paint size and the tile size both come from GetPictureSize, so they change together.
 */
#include "CRecipientIcon.h"

namespace {
constexpr int kSide = 48;
}

const CRuntimeClass CRecipientIcon::classCRecipientIcon = {
    "CRecipientIcon", CRuntimeClass::kNotSerializable, nullptr};

CRecipientIcon::CRecipientIcon(CImage* picture, int scale, const LOGFONTA* font, QString firstName,
                               QString lastName)
    : CJoyvaleObject(picture, scale, font, true),
      m_firstName(std::move(firstName)),
      m_lastName(std::move(lastName)) {}

const CRuntimeClass* CRecipientIcon::GetRuntimeClass() const {
  return &classCRecipientIcon;
}

QSize CRecipientIcon::GetPictureSize(int scale) const {
  return QSize(kSide, kSide) * scale;
}

QSize CRecipientIcon::GetPaintSize(int scale) const {
  return GetPictureSize(scale);
}

QPoint CRecipientIcon::GetPictureOffset(int scale) const {
  return QPoint(3 * scale, 0);
}

// The line break is present even when the last name is empty. CMailGridWnd::CaptionLines leaves
// such a text alone, so a blank inside a first name never splits it.
QString CRecipientIcon::GetCaption() const {
  return m_firstName + u'\n' + m_lastName;
}

QSize CRecipientIcon::GetSize(int scale) const {
  return GetPictureSize(scale);
}
