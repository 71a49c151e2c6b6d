// A value of the engine's settings database as text; empty when unset.
#pragma once

#include <string>

std::string engineSetting(const char* section, const char* key);
