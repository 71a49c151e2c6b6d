/*
 * Turns a theme's two record texts into a ThemeLayout: a text is compiled to bytes, decoded to
 * int32 values and then picked apart by position. The checks here throw std::runtime_error with
 * the file's name.
 */
#include "ThemeLayout.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "RecordCompiler.h"

namespace artgen {
namespace {

// The record compiled from a text file, as little-endian int32 values.
std::vector<int32_t> readInt32Record(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + file);
  std::string bytes;
  try {
    bytes = reccomp::compileRecord(text.str());
  } catch (const reccomp::RecordError& e) {
    throw std::runtime_error(file + ":" + std::to_string(e.line()) + ": " + e.what());
  }
  std::vector<int32_t> values(bytes.size() / 4);
  for (size_t k = 0; k < values.size(); ++k) {
    uint32_t v = 0;
    // Goes from the highest byte down: 2C 01 00 00 gives 1, then 256 + 44 = 300. The cast to
    // unsigned char stops bytes from 80 up from spreading their sign bit.
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[4 * k + b]);
    values[k] = static_cast<int32_t>(v);
  }
  return values;
}

}  // namespace

ThemeLayout readThemeLayout(const std::string& resources, const std::string& theme) {
  const std::string folder = resources + "/" + theme + "/";
  const std::vector<int32_t> desk = readInt32Record(folder + "deskinf.txt");
  // Value 5 counts the placements, five values apiece after the first 17, so two placements need
  // 27. The length is tested first so that desk[5] can be read, and a negative count never
  // matches.
  if (desk.size() < 17 || desk.size() != 17 + 5 * size_t(desk[5])) {
    throw std::runtime_error(folder + "deskinf.txt: not a desk record of " +
                             std::to_string(desk.size()) + " values");
  }
  ThemeLayout layout{desk[2],
                     desk[3],
                     QPoint(desk[9], desk[10]),
                     QPoint(desk[11], desk[12]),
                     QPoint(desk[13], desk[14]),
                     QPoint(desk[15], desk[16]),
                     {},
                     {}};
  for (size_t k = 17; k < desk.size(); k += 5) {
    layout.placements.push_back(
        {desk[k], desk[k + 1], QPoint(desk[k + 2], desk[k + 3]), desk[k + 4]});
  }
  const std::vector<int32_t> calendar = readInt32Record(folder + "caleninf.txt");
  if (calendar.size() < 4) throw std::runtime_error(folder + "caleninf.txt: too short");
  // QRect's second corner lies inside the rectangle, hence the - 1: edges at 10 and 50 give a
  // width of 40.
  layout.calendarBox =
      QRect(QPoint(calendar[0], calendar[1]), QPoint(calendar[2] - 1, calendar[3] - 1));
  return layout;
}

}  // namespace artgen
