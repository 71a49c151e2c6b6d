/*
 * Wraps the settings functions for integers of one fixed section, looking up section and value
 * names by string number.
 */
#include "GeneralSettings.h"

#include "DeskStrings.h"
#include "Settings.h"

namespace jv {

int ReadGeneralInt(uint32_t nameId, int def) {
  // Starts at the default and ignores the read's error code.
  int value = def;
  ReadSettingInt(DeskString(IDS_GENERAL_SECTION), DeskString(nameId), &value, def);
  return value;
}

long WriteGeneralInt(uint32_t nameId, int value) {
  return WriteSettingInt(DeskString(IDS_GENERAL_SECTION), DeskString(nameId), value);
}

int IsSecurityOn() {
  return ReadGeneralInt(IDS_SECURITY, 1);
}

}  // namespace jv
