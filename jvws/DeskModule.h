// The resource module of the desk program's own pictures and sounds.
#pragma once

#include "ResourceModule.h"

inline const jv::ResourceModule kDeskProgramModule = QStringLiteral("Joyvale");
