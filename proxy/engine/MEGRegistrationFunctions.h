// The functions a plug-in calls to register its MEGs and to manage its rules, usually from its
// initialisation entry. Results: 0 success, 20 no loaded plug-in has the id, 21 the condition
// (or the interval) does not parse, 24 the plug-in's library has no such entry, 26 the
// plug-in has no rule with the id.
#pragma once

#include "UpqmeglExport.h"
#include "_megregistration.h"

#ifdef __cplusplus
extern "C" {
#endif

// 0, 20, 21 or 24; with 0 and 21 the registration holds the new rule's id.
UPQMEGL_EXPORT unsigned long registerRequestEditor(_megregistration* registration);
UPQMEGL_EXPORT unsigned long registerGenerator(_megregistration* registration);
UPQMEGL_EXPORT unsigned long registerEditor(_megregistration* registration);
UPQMEGL_EXPORT unsigned long registerMonitor(_megregistration* registration);
UPQMEGL_EXPORT unsigned long registerPeriodic(_megregistration* registration);

// Takes the rule out of its rule set and lets go of it: 0, 26 or 20.
UPQMEGL_EXPORT unsigned long deregisterMEG(unsigned long pluginId, unsigned long ruleId);
// 0, 26 or 20.
UPQMEGL_EXPORT unsigned long setMEGOptions(unsigned long pluginId, unsigned long ruleId,
                                           unsigned long options);
// The options word; 0 when there is no such plug-in or rule.
UPQMEGL_EXPORT unsigned long queryMEGOptions(unsigned long pluginId, unsigned long ruleId);
// Set or clear bit 0 of the options word: 0, or 26 when the plug-in has no such rule (0 when
// there is no such plug-in).
UPQMEGL_EXPORT unsigned long enableMEG(unsigned long pluginId, unsigned long ruleId);
UPQMEGL_EXPORT unsigned long disableMEG(unsigned long pluginId, unsigned long ruleId);

// 1 when the plug-in is enabled; 0 otherwise or when there is no such plug-in.
UPQMEGL_EXPORT int isPluginEnabled(unsigned long pluginId);
// The plug-in's own result; 0 when there is no such plug-in.
UPQMEGL_EXPORT unsigned long enablePlugin(unsigned long pluginId);
UPQMEGL_EXPORT unsigned long disablePlugin(unsigned long pluginId);

// Register with no data text and the rule enabled. A failure is reported on standard output
// as "<label>: <name> rule failed rc = <result>".
UPQMEGL_EXPORT unsigned long registerSimpleRequestEditor(unsigned long pluginId, const char* label,
                                                         const char* name, const char* entry,
                                                         const char* condition, long priority);
UPQMEGL_EXPORT unsigned long registerSimpleGenerator(unsigned long pluginId, const char* label,
                                                     const char* name, const char* entry,
                                                     const char* condition, long priority);
UPQMEGL_EXPORT unsigned long registerSimpleEditor(unsigned long pluginId, const char* label,
                                                  const char* name, const char* entry,
                                                  const char* condition, long priority);
UPQMEGL_EXPORT unsigned long registerSimplePeriodic(unsigned long pluginId, const char* label,
                                                    const char* name, const char* entry,
                                                    const char* condition, long priority);
UPQMEGL_EXPORT unsigned long registerSimpleMonitor(unsigned long pluginId, const char* label,
                                                   const char* name, const char* entry,
                                                   const char* condition, long priority,
                                                   long attachment);

#ifdef __cplusplus
}
#endif
