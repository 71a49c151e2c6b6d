// The name-plate library's entry points.
#include "AccessoryEntryPoints.h"
#include "CName.h"

JV_ACCESSORY_ENTRY_POINTS(CName);
