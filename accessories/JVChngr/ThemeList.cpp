/*
 * Reads the desk themes from the settings and works out which page of them to show first.
 * CurrentThemePosition turns a desk number into a 1-based position in the list from LoadThemeList.
 * OpeningThemePage takes that position, 0 for none, and gives the pages to turn and the state of
 * the two arrows.
 */
#include "ThemeList.h"

#include <algorithm>
#include <string>

#include "DeskInfoRecord.h"
#include "DeskStrings.h"
#include "ResourceLibrary.h"
#include "Settings.h"

namespace {

// The desk loads a theme name of at most 31 characters; a longer one is left out here too.
constexpr size_t kMaxThemeNameLength = 31;
// The thumbnail is the theme's picture base + 2.
constexpr int kThumbnailOffset = 2;

}  // namespace

std::vector<ThemeChoice> LoadThemeList() {
  const std::string section = jv::DeskString(jv::IDS_DESKS_SECTION);
  uint32_t count = 0;
  if (jv::ReadSettingDword(section, jv::DeskString(jv::IDS_NUM_DESKS), &count, 0) != 0) return {};
  std::vector<ThemeChoice> themes;
  for (uint32_t n = 1; n <= count; ++n) {
    std::string name;
    if (jv::ReadSettingString(section, jv::DeskString(jv::IDS_DESK) + std::to_string(n), &name,
                              "") != 0 ||
        name.empty() || name.size() > kMaxThemeNameLength) {
      // n still moves on, so when Desk2 is left out the second entry of the list carries number 3.
      continue;
    }
    const jv::ResourceLibrary library = jv::ResourceLibrary::load(name);
    if (!library.isLoaded()) continue;
    const std::optional<jv::DeskInfoRecord> record = jv::ReadDeskInfoRecord(library.module());
    if (!record) continue;
    ThemeChoice theme;
    theme.number = int(n);
    theme.deskNumber = record->deskNumber;
    theme.thumbnail = std::make_unique<CImage>(unsigned(record->pictureBase + kThumbnailOffset),
                                               library.module());
    themes.push_back(std::move(theme));
  }
  return themes;
}

int CurrentThemePosition(const std::vector<ThemeChoice>& themes, int deskNumber) {
  const auto found = std::find_if(themes.begin(), themes.end(), [deskNumber](const ThemeChoice& t) {
    return t.deskNumber == deskNumber;
  });
  return found == themes.end() ? 0 : int(found - themes.begin()) + 1;
}

ThemePage OpeningThemePage(int count, int pageSize, int current) {
  ThemePage page;
  if (count <= 0) return page;
  // At least 1, so each turn of the loop below lowers current and the loop ends.
  const int p = std::max(1, std::min(pageSize, count));
  // With p at 2, a current of 5 becomes 3 and then 1, which is two pages turned. A current of 0
  // turns none.
  while (p < current) {
    ++page.pagesTurned;
    current -= p;
  }
  if (count > p) {
    // The last page counted from 0: five themes at two a page give (5 - 1) / 2 = 2.
    const int lastPage = (count - 1) / p;
    page.upEnabled = page.pagesTurned > 0;
    page.downEnabled = page.pagesTurned < lastPage;
  }
  return page;
}
