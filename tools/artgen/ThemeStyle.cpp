/*
 * Holds the fixed table of theme styles and looks one up by name, for the scenes, the accessories
 * and the chimes.
 */
#include "ThemeStyle.h"

#include <map>
#include <stdexcept>

namespace artgen {

// The table is built on the first call and never changes, so the returned reference stays valid
// until the program ends.
const ThemeStyle& themeStyle(const std::string& theme) {
  // Values are matched to ThemeStyle's fields by position. The seven after the motif are all
  // colours, so the compiler would not notice two of them swapped. The notes must rise for the
  // entry chime to climb, as it plays the first, third, fifth and sixth. The fade acts as
  // exp(-fade * seconds): after 0.2 s, 5.0 leaves 37 % of a note and 12.0 leaves 9 %.
  static const std::map<std::string, ThemeStyle> styles = {
      {"decor11",
       {Motif::Stars,
        QColor(0, 0, 51),
        QColor(51, 0, 102),
        QColor(51, 51, 102),
        QColor(153, 153, 204),
        QColor(0, 0, 51),
        QColor(102, 153, 255),
        QColor(255, 255, 204),
        {QColor(255, 204, 0), QColor(255, 102, 51), QColor(102, 204, 255), QColor(255, 102, 204)},
        {784.0, 880.0, 1047.0, 1175.0, 1319.0, 1568.0},
        5.0,
        2.76}},
      {"decor12",
       {Motif::Flowers,
        QColor(153, 204, 255),
        QColor(102, 204, 51),
        QColor(255, 204, 153),
        QColor(153, 102, 51),
        QColor(102, 51, 0),
        QColor(255, 153, 51),
        QColor(255, 255, 204),
        {QColor(255, 51, 51), QColor(255, 204, 0), QColor(255, 102, 204), QColor(153, 102, 255)},
        {523.0, 587.0, 659.0, 784.0, 880.0, 1047.0},
        12.0,
        4.0}},
      {"decor15",
       {Motif::Bubbles,
        QColor(0, 102, 153),
        QColor(204, 204, 153),
        QColor(0, 51, 51),
        QColor(204, 153, 102),
        QColor(0, 0, 51),
        QColor(255, 102, 51),
        QColor(204, 255, 255),
        {QColor(255, 204, 0), QColor(255, 102, 102), QColor(102, 255, 153), QColor(204, 153, 255)},
        {440.0, 523.0, 587.0, 659.0, 784.0, 880.0},
        8.0,
        1.5}},
      {"decor16",
       {Motif::Balloons,
        QColor(255, 255, 204),
        QColor(204, 153, 102),
        QColor(204, 255, 255),
        QColor(51, 153, 204),
        QColor(51, 51, 102),
        QColor(153, 204, 102),
        QColor(255, 255, 255),
        {QColor(255, 51, 102), QColor(51, 153, 255), QColor(255, 204, 0), QColor(153, 51, 204)},
        {659.0, 784.0, 880.0, 988.0, 1175.0, 1319.0},
        9.0,
        3.0}},
  };
  const auto found = styles.find(theme);
  if (found == styles.end()) throw std::runtime_error("no desk theme named " + theme);
  return found->second;
}

}  // namespace artgen
