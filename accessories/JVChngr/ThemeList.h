// The desk changer's list of installed themes, and where it opens.
//
// The themes are the libraries "Desk1" .. "Desk<NumDesks>" of the Desks settings key. One whose
// value does not read, whose library does not load or that has no desk record is left out, so
// the list keeps, for each of its positions, the number n of its "Desk<n>" value: that is the
// number the desk loads a theme by.
#pragma once

#include <memory>
#include <vector>

#include "CImage.h"

struct ThemeChoice {
  int number = 0;                     // n of its "Desk<n>" value
  int deskNumber = 0;                 // the desk number of its desk record
  std::unique_ptr<CImage> thumbnail;  // its picture base + 2; empty when it has none
};

// Reads the installed themes, in the order of their numbers.
std::vector<ThemeChoice> LoadThemeList();

// The 1-based position of the first theme whose desk number is `deskNumber`; 0 for none.
int CurrentThemePosition(const std::vector<ThemeChoice>& themes, int deskNumber);

// The page the list opens on, for `count` themes shown `pageSize` at a time, the theme at
// `current` (1-based; 0 none) in use.
struct ThemePage {
  int pagesTurned = 0;
  bool upEnabled = false;
  bool downEnabled = false;
  bool operator==(const ThemePage&) const = default;
};
ThemePage OpeningThemePage(int count, int pageSize, int current);
