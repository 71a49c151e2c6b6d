// A message of the mail accessory as a cell of its grid: the sender's picture and name with
// the message itself. The mail file keeps these in an archive; the record is the grid item's
// followed by sender (text), unread (WORD), then text, weekday, time, first name and last
// name (texts).
#pragma once

#include <QString>

#include "CJoyvaleObject.h"
#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT CMailIconForGrid : public CJoyvaleObject {
 public:
  static const CRuntimeClass classCMailIconForGrid;
  static std::unique_ptr<CObject> CreateObject();

  using CJoyvaleObject::CJoyvaleObject;

  const CRuntimeClass* GetRuntimeClass() const override;
  void Serialize(CArchive& archive) override;

  QSize GetPictureSize(int scale) const override;
  QSize GetPaintSize(int scale) const override;
  QPoint GetPictureOffset(int scale) const override;
  // First name, a blank, last name (the blank always).
  QString GetCaption() const override;

  QString m_sender;       // the sender child's folder name
  uint16_t m_unread = 0;  // 1 while the message has not been read
  QString m_text;
  QString m_weekday;
  QString m_time;
  QString m_firstName;
  QString m_lastName;
};
