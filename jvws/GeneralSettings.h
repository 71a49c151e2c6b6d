// Integer values of the general settings ("Paramètres généraux"), named by string number.
#pragma once

#include <cstdint>

namespace jv {

int ReadGeneralInt(uint32_t nameId, int def);
long WriteGeneralInt(uint32_t nameId, int value);

// "Sécurité" (default 1): secure mode hides windows only while it is 1.
int IsSecurityOn();

}  // namespace jv
