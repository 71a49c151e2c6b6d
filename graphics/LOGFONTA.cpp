/*
 * Builds font descriptions and turns them into Qt fonts. FontFromLogFont settles face, hint,
 * pitch, weight and style first and the size last, because a positive height is resolved by
 * measuring the font made so far.
 */
#include "LOGFONTA.h"

#include <QFontMetrics>
#include <cstring>

namespace jv {
namespace {

struct FaceAlias {
  const char* system;
  const char* liberation;
};
constexpr FaceAlias kMetricAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

QString familyOf(const LOGFONTA& description) {
  // strnlen bounds the read, as a 32-character name fills the array without a terminator.
  const QString face = QString::fromLatin1(
      description.lfFaceName, int(strnlen(description.lfFaceName, sizeof description.lfFaceName)));
  for (const FaceAlias& alias : kMetricAliases) {
    if (face.compare(QLatin1String(alias.system), Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(alias.liberation);
    }
  }
  return face;
}

QFont::StyleHint styleHintOf(uint8_t pitchAndFamily) {
  // The family is in the high four bits; the pitch bits below must be masked off or no case would
  // match.
  switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
      return QFont::Serif;
    case FF_SWISS:
      return QFont::SansSerif;
    case FF_MODERN:
      return QFont::TypeWriter;
    case FF_SCRIPT:
      return QFont::Cursive;
    case FF_DECORATIVE:
      return QFont::Decorative;
    default:
      return QFont::AnyStyle;
  }
}

}  // namespace

LOGFONTA MakeLogFont(const char* face, int32_t height, uint8_t pitchAndFamily) {
  LOGFONTA description;
  description.lfHeight = height;
  description.lfPitchAndFamily = pitchAndFamily;
  // The array starts zeroed and its last byte is not written, so the name stays terminated.
  std::strncpy(description.lfFaceName, face, sizeof description.lfFaceName - 1);
  return description;
}

QFont FontFromLogFont(const LOGFONTA& description) {
  QFont font(familyOf(description));
  font.setStyleHint(styleHintOf(description.lfPitchAndFamily));
  font.setFixedPitch(description.lfPitchAndFamily & FIXED_PITCH);
  const int weight = description.lfWeight <= 0 ? 400 : description.lfWeight;
  // Qt 6 takes weights from 1 to 1000 only.
  font.setWeight(QFont::Weight(qBound(1, weight, 1000)));
  font.setItalic(description.lfItalic);
  font.setUnderline(description.lfUnderline);
  font.setStrikeOut(description.lfStrikeOut);
  // A height of 0 enters neither branch and leaves Qt's default size.
  if (description.lfHeight < 0) {
    font.setPixelSize(-description.lfHeight);
  } else if (description.lfHeight > 0) {
    // A cell height: the em size that gives that cell in this face.
    font.setPixelSize(description.lfHeight);
    // Measured at lfHeight pixels first, then scaled by the ratio: height 20 with a measured cell
    // of 23 gives 400 / 23 = 17 pixels.
    const int cell = QFontMetrics(font).height();
    if (cell > 0) font.setPixelSize(qMax(1, description.lfHeight * description.lfHeight / cell));
  }
  return font;
}

}  // namespace jv
