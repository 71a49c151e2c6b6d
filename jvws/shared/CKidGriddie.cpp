/*
 * Wraps a child as a grid item with a picture, a caption and sizes that grow with the scale.
 * CreateKidGriddies builds the tiles from a child list and hands them to the caller, who owns them
 * but not the children they point to.
 */
#include "CKidGriddie.h"

#include "CKid.h"
#include "CKidList.h"

const CRuntimeClass CKidGriddie::classCKidGriddie = {"CKidGriddie", CRuntimeClass::kNotSerializable,
                                                     nullptr};

// The names are copied, so a tile made before a child is renamed keeps the old caption until the
// tiles are built again. `kid` must not be null.
CKidGriddie::CKidGriddie(CKid* kid, int scale, const LOGFONTA* captionFont)
    : CJoyvaleObject(kid->GetTileImage(), scale, captionFont, false),
      m_firstName(kid->m_firstName),
      m_lastName(kid->m_lastName),
      m_kid(kid) {}

const CRuntimeClass* CKidGriddie::GetRuntimeClass() const {
  return &classCKidGriddie;
}

QSize CKidGriddie::GetPictureSize(int scale) const {
  return QSize(kWidth * scale, kHeight * scale);
}

QPoint CKidGriddie::GetPictureOffset(int scale) const {
  return QPoint(3 * scale, 0);
}

QString CKidGriddie::GetCaption() const {
  QString caption = QString::fromStdString(m_firstName);
  if (!m_lastName.empty()) caption += QLatin1Char('\n') + QString::fromStdString(m_lastName);
  return caption;
}

// AddCaptionToCellSize enlarges the scaled picture size in place.
QSize CKidGriddie::GetCellSize(int scale, const LOGFONTA* font) const {
  QSize size = GetPictureSize(scale);
  AddCaptionToCellSize(&size, scale, font);
  return size;
}

std::list<std::unique_ptr<CKidGriddie>> CreateKidGriddies(CKidList* kids, int scale,
                                                          const LOGFONTA* captionFont) {
  std::list<std::unique_ptr<CKidGriddie>> tiles;
  if (kids == nullptr) return tiles;
  for (CKid* kid : kids->Kids()) {
    tiles.push_back(std::make_unique<CKidGriddie>(kid, scale, captionFont));
  }
  return tiles;
}
