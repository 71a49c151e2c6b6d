/*
 * Chooses the plate's wording, font size and number of lines by measuring the preferred form and
 * falling back to a smaller or two-line one when it is wider than the box.
 */
#include "NamePlateText.h"

#include "CAccessory.h"

namespace {

constexpr int kLargePoints = 12;
constexpr int kSmallPoints = 9;

}  // namespace

NamePlateText ChooseNamePlateText(const QString& folderName, bool fullName, int boxWidth,
                                  const TextWidth& width) {
  QString first = folderName;
  CAccessory::GetKidFirstName(first);
  if (!fullName) {
    if (width(first, kLargePoints, true) <= boxWidth) return {first, kLargePoints, true, false};
    return {first, kSmallPoints, false, false};
  }
  QString last = folderName;
  CAccessory::GetKidLastName(last);
  // Leaves before the joining, which would add a trailing space.
  if (last.isEmpty()) return {first, kSmallPoints, false, false};
  const QString oneLine = first + QLatin1Char(' ') + last;
  if (width(oneLine, kSmallPoints, false) <= boxWidth) {
    return {oneLine, kSmallPoints, false, false};
  }
  return {first + QLatin1Char('\n') + last, kSmallPoints, false, true};
}
