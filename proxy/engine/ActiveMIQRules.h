// The engine's two rule sets and the one the pipeline asks. The full rule set holds the rules
// of the plug-ins loaded from the registry, the base rule set those of the engine's built-in
// plug-in; ActiveMIQRules is the full set while the framework is enabled and the base set
// while it is not. Request threads read it while a host switches it.
#pragma once

#include <atomic>

#include "UpqmeglExport.h"

class MIQRuleSet;

extern UPQMEGL_EXPORT std::atomic<MIQRuleSet*> ActiveMIQRules;
extern UPQMEGL_EXPORT MIQRuleSet* FullMIQRules;
extern UPQMEGL_EXPORT MIQRuleSet* BaseMIQRules;

// Creates both rule sets and makes the one that miqEnabled selects active.
UPQMEGL_EXPORT void createRuleSet();
// Clears ActiveMIQRules and deletes both rule sets.
UPQMEGL_EXPORT void destroyRuleSet();
