// The calendar library's entry points.
#include "AccessoryEntryPoints.h"
#include "CCalendar.h"

JV_ACCESSORY_ENTRY_POINTS(CCalendar);
