/*
 * Owns both rule sets through plain pointers, with an atomic one selecting between them.
 */
#include "ActiveMIQRules.h"

#include "MIQGlobals.h"
#include "MIQRuleSet.h"

std::atomic<MIQRuleSet*> ActiveMIQRules{nullptr};
MIQRuleSet* FullMIQRules = nullptr;
MIQRuleSet* BaseMIQRules = nullptr;

void createRuleSet() {
  FullMIQRules = new MIQRuleSet;
  BaseMIQRules = new MIQRuleSet;
  ActiveMIQRules = miqEnabled != 0 ? FullMIQRules : BaseMIQRules;
}

void destroyRuleSet() {
  // Cleared before the deletes, so a later load finds null.
  ActiveMIQRules = nullptr;
  delete FullMIQRules;
  delete BaseMIQRules;
  FullMIQRules = nullptr;
  BaseMIQRules = nullptr;
}
