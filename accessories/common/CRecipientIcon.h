// A child who may receive mail, as a cell of the recipient grid: the child's picture with the
// first name over the last name.
#pragma once

#include <QString>

#include "CJoyvaleObject.h"

class CRecipientIcon : public CJoyvaleObject {
 public:
  static const CRuntimeClass classCRecipientIcon;

  // Owns the picture.
  CRecipientIcon(CImage* picture, int scale, const LOGFONTA* font, QString firstName,
                 QString lastName);

  const CRuntimeClass* GetRuntimeClass() const override;
  QSize GetPictureSize(int scale) const override;
  QSize GetPaintSize(int scale) const override;
  QPoint GetPictureOffset(int scale) const override;
  // First name, a line break, last name.
  QString GetCaption() const override;
  // The tile's size: 48 × scale square.
  virtual QSize GetSize(int scale) const;

  const QString& FirstName() const { return m_firstName; }
  const QString& LastName() const { return m_lastName; }

 private:
  QString m_firstName;
  QString m_lastName;
};
