// A voice message as a cell of a grid and as the player shows it: the sender's picture and
// name, the moment of sending and the message file in the owner's folder.
#pragma once

#include <QString>
#include <cstdint>

#include "CJoyvaleObject.h"

class QPainter;

class CVMailIconForGrid : public CJoyvaleObject {
 public:
  static const CRuntimeClass classCVMailIconForGrid;

  using CJoyvaleObject::CJoyvaleObject;

  const CRuntimeClass* GetRuntimeClass() const override;
  QSize GetPictureSize(int scale) const override;
  QSize GetPaintSize(int scale) const override;
  QPoint GetPictureOffset(int scale) const override;
  // The first name, and a blank and the last name when there is one.
  QString GetCaption() const override;

  // <children folder><owner>/<file>; empty unless the file is a message file name (see
  // IsMessageFileName) and the owner a plain folder name.
  QString MessageFilePath(const QString& owner) const;
  // The sender's names in `box`, bold, on one line or on two, smaller when they do not fit.
  void DrawNameCaption(QPainter& painter, const QRect& box) const;

  QString m_sender;  // the sender child's folder name
  QString m_firstName;
  QString m_lastName;
  uint32_t m_time = 0;  // seconds since 1970-01-01 UTC
  QString m_file;       // the message file in the owner's folder
  bool m_heard = false;
};
