// The help topic of the picture chooser and its importers (help context 16), in French, for
// the adults' help window.
#pragma once

#include <QString>

namespace jv::pictures {

inline constexpr int kPictureHelpContext = 16;

QString PictureHelpText();

}  // namespace jv::pictures
