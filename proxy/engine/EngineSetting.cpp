/*
 * Reads one setting through a local LiteString and returns its own copy, which outlives that
 * buffer.
 */
#include "EngineSetting.h"

#include "IniDatabaseFunctions.h"
#include "LiteString.h"

std::string engineSetting(const char* section, const char* key) {
  LiteString text;
  GetValueString(section, key, text);
  return text.getStr();
}
