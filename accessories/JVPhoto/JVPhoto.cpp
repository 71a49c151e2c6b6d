// The photo library's entry points.
#include "AccessoryEntryPoints.h"
#include "CPhoto.h"

JV_ACCESSORY_ENTRY_POINTS(CPhoto);
