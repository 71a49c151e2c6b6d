// What the name plate writes and how: the child's first name alone in large bold letters, or
// first and last name in small letters, on one line or, when too wide, on two.
#pragma once

#include <QString>
#include <functional>

struct NamePlateText {
  QString text;  // a line feed parts the two lines
  int points = 0;
  bool bold = false;
  bool twoLines = false;  // drawn from the top of the box, else centred on one line

  bool operator==(const NamePlateText&) const = default;
};

// The width in pixels of a text on one line in Arial of that size and weight.
using TextWidth = std::function<int(const QString& text, int points, bool bold)>;

// The plate's text for the child's folder name ("First_Last"), fitted to a box `boxWidth`
// pixels wide.
NamePlateText ChooseNamePlateText(const QString& folderName, bool fullName, int boxWidth,
                                  const TextWidth& width);
