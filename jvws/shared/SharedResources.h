// The resource module of this library's own pictures and animations: the picture message
// box (PCX 1055), its buttons (PCX 1056/1057 "OK", 1088/1089 "Oui", 1098/1099 "Non") and the
// progress window's animation (AVI 205).
#pragma once

#include "ResourceModule.h"

namespace jv {

inline const ResourceModule kSharedModule = QStringLiteral("jvwsshared");

}  // namespace jv
