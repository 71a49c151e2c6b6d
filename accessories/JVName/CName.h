// The name plate: writes the child's first name on the plate of the desk, or, after a click,
// first and last name; each click switches between the two. The choice is the child's
// "FullName" option. It opens no window and leaves the desk undimmed.
#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include "CAccessory.h"
#include "NamePlateText.h"

class CName : public CAccessory {
 public:
  explicit CName(QWidget* deskWindow);
  // Stores the choice, when it was read at load.
  ~CName() override;

  // Switches the choice, has the desk repaint the plate and tells the desk the action is over.
  void DoAction() override;
  // Also reads the name's point from the theme and, with it, the child's choice.
  bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
            int soundOffset, QPoint position, int mode, QString alternateProgram,
            jv::ResourceModule theme, jv::ResourceModule library) override;
  // The plate, then the name over it.
  void Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) override;
  bool DimDeskWindow() override;

  bool IsFullName() const { return m_fullName; }
  QPoint NamePoint() const { return m_namePoint; }
  // The font of a plate text: Arial of that many points at the scale.
  static QFont PlateFont(int points, bool bold, int scale);

 private:
  bool m_fullName = false;
  bool m_optionLoaded = false;
  QSize m_textBox;
  QPoint m_namePoint;
  QString m_childName;
};
