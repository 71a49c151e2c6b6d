// The desk changer library's entry points.
#include "AccessoryEntryPoints.h"
#include "CChanger.h"

JV_ACCESSORY_ENTRY_POINTS(CChanger);
