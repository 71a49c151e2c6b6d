/*
 * Keeps the program's one pointer to the desk-item list, without owning it.
 */
#include "DeskItemLookup.h"

namespace jv {
namespace {

DeskItemLookup* current = nullptr;

}  // namespace

void SetDeskItemLookup(DeskItemLookup* lookup) {
  current = lookup;
}

DeskItemLookup* GetDeskItemLookup() {
  return current;
}

}  // namespace jv
