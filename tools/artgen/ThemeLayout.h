// Where a desk theme puts things, read from the record text of resources/<theme>/ (the desk
// record and the calendar record), so the theme's pictures agree with what the desk and the
// accessories read from the compiled records.
#pragma once

#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

namespace artgen {

// Accessory ids of the placements.
enum AccessoryId { kNamePlate = 0, kDeskChanger, kPhoto, kCalendar, kEmail, kVoiceMail };

struct ThemePlacement {
  int accessory;
  int pictureOffset;
  QPoint position;  // top-left, in design units
  int soundOffset;
};

struct ThemeLayout {
  int deskNumber;
  int base;  // the first picture id, and the first sound id
  QPoint stop;
  QPoint lamp;   // inside the telephone picture
  QPoint photo;  // the child's picture's top-left inside the frame
  QPoint name;   // the name's box's top-left inside the plate
  std::vector<ThemePlacement> placements;
  QRect calendarBox;  // the date's box inside the calendar picture, right and bottom excluded
};

// Reads resources/<theme>/deskinf.txt and caleninf.txt under `resources`; throws on a fault.
ThemeLayout readThemeLayout(const std::string& resources, const std::string& theme);

}  // namespace artgen
