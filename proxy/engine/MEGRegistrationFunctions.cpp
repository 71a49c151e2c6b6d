/*
 * Turns the plain registration calls into method calls on the plug-in with the given id. Two
 * helpers carry the pattern: registerWith takes the id from the record, onPlugin takes it as an
 * argument. Both look the plug-in up inside guarded, hold a shared pointer to it for the length of
 * the call, and answer with a fixed number when there is no plug-in or something throws. The
 * simple variants build a record from their arguments and go through registerWith as well.
 */
#include "MEGRegistrationFunctions.h"

#include <iostream>

#include "InterfaceGuard.h"
#include "MEGPlugin.h"
#include "MEGResult.h"

namespace {

// Refusals when something fails that the results have no number for.
constexpr unsigned long kRefused = MEGResult::BAD_CONDITION;
// What the registry answers when a plug-in's enable or disable entry fails.
constexpr unsigned long kPluginFailed = 42;

using Add = unsigned long (MEGPlugin::*)(_megregistration*);

// The member pointer selects the kind of rule. No status object is passed, so an exception reaches
// the caller only as result 21, the same number as a bad condition.
unsigned long registerWith(const char* function, _megregistration* registration, Add add) {
  return guarded(nullptr, function, kRefused, [&] {
    std::shared_ptr<MEGPlugin> plugin = MEGPlugin::find(registration->pluginId);
    return plugin ? (plugin.get()->*add)(registration) : MEGResult::NO_PLUGIN;
  });
}

// Runs `work` on the plug-in with the id; `missing` when there is none.
template <typename Result, typename Work>
Result onPlugin(const char* function, unsigned long pluginId, Result missing, Result failure,
                Work work) {
  // Missing and failure are separate answers because some calls treat them differently: enableMEG
  // gives 0 for an unknown plug-in but 26 when the work throws.
  return guarded(nullptr, function, failure, [&] {
    std::shared_ptr<MEGPlugin> plugin = MEGPlugin::find(pluginId);
    return plugin ? work(*plugin) : missing;
  });
}

unsigned long registerSimply(const char* function, Add add, unsigned long pluginId,
                             const char* label, const char* name, const char* entry,
                             const char* condition, long priority, long attachment) {
  // Fields not set below are zero, so size is 0 and an editor registered this way has no start
  // entry. The record is local: the rule id written into it does not reach the caller, so use the
  // full registration for a rule that must be managed later.
  _megregistration registration{};
  registration.pluginId = pluginId;
  registration.name = name;
  registration.entry = entry;
  registration.condition = condition;
  registration.priority = priority;
  // Bit 0 set: the rule starts enabled.
  registration.options = 1;
  registration.attachment = attachment;
  unsigned long result = registerWith(function, &registration, add);
  if (result != MEGResult::OK) {
    // Null texts are replaced because streaming a null char pointer is undefined. Label "demo" and
    // name "edit" with an unknown plug-in id print "demo: edit rule failed rc = 20".
    std::cout << (label ? label : "") << ": " << (name ? name : "")
              << " rule failed rc = " << result << std::endl;
  }
  return result;
}

}  // namespace

// __func__ is taken here, since inside the helper it would name the helper.
unsigned long registerRequestEditor(_megregistration* registration) {
  return registerWith(__func__, registration, &MEGPlugin::addRequestEditor);
}

unsigned long registerGenerator(_megregistration* registration) {
  return registerWith(__func__, registration, &MEGPlugin::addGenerator);
}

unsigned long registerEditor(_megregistration* registration) {
  return registerWith(__func__, registration, &MEGPlugin::addEditor);
}

unsigned long registerMonitor(_megregistration* registration) {
  return registerWith(__func__, registration, &MEGPlugin::addMonitor);
}

unsigned long registerPeriodic(_megregistration* registration) {
  return registerWith(__func__, registration, &MEGPlugin::addPeriodic);
}

// An exception during removal gives 26, as an unknown rule does.
unsigned long deregisterMEG(unsigned long pluginId, unsigned long ruleId) {
  return onPlugin(__func__, pluginId, MEGResult::NO_PLUGIN, MEGResult::NO_RULE,
                  [&](MEGPlugin& plugin) { return plugin.removeRule(ruleId); });
}

unsigned long setMEGOptions(unsigned long pluginId, unsigned long ruleId, unsigned long options) {
  return onPlugin(__func__, pluginId, MEGResult::NO_PLUGIN, MEGResult::NO_RULE,
                  [&](MEGPlugin& plugin) { return plugin.setRuleOptions(ruleId, options); });
}

// The 0UL arguments make Result unsigned long; with plain 0 it would be int and the options word
// would be converted to that.
unsigned long queryMEGOptions(unsigned long pluginId, unsigned long ruleId) {
  return onPlugin(__func__, pluginId, 0UL, 0UL,
                  [&](MEGPlugin& plugin) { return plugin.queryRuleOptions(ruleId); });
}

// An unknown plug-in counts as success here, unlike in setMEGOptions, which answers 20.
unsigned long enableMEG(unsigned long pluginId, unsigned long ruleId) {
  return onPlugin(__func__, pluginId, MEGResult::OK, MEGResult::NO_RULE,
                  [&](MEGPlugin& plugin) { return plugin.enableRule(ruleId); });
}

unsigned long disableMEG(unsigned long pluginId, unsigned long ruleId) {
  return onPlugin(__func__, pluginId, MEGResult::OK, MEGResult::NO_RULE,
                  [&](MEGPlugin& plugin) { return plugin.disableRule(ruleId); });
}

// Any non-zero answer from the plug-in becomes 1.
int isPluginEnabled(unsigned long pluginId) {
  return onPlugin(__func__, pluginId, 0, 0,
                  [](MEGPlugin& plugin) { return plugin.isEnabled() ? 1 : 0; });
}

// Gives 42 only in place of an exception; a result the plug-in returns is passed on unchanged.
unsigned long enablePlugin(unsigned long pluginId) {
  return onPlugin(__func__, pluginId, 0UL, kPluginFailed,
                  [](MEGPlugin& plugin) { return plugin.enable(); });
}

unsigned long disablePlugin(unsigned long pluginId) {
  return onPlugin(__func__, pluginId, 0UL, kPluginFailed,
                  [](MEGPlugin& plugin) { return plugin.disable(); });
}

unsigned long registerSimpleRequestEditor(unsigned long pluginId, const char* label,
                                          const char* name, const char* entry,
                                          const char* condition, long priority) {
  return registerSimply(__func__, &MEGPlugin::addRequestEditor, pluginId, label, name, entry,
                        condition, priority, 0);
}

unsigned long registerSimpleGenerator(unsigned long pluginId, const char* label, const char* name,
                                      const char* entry, const char* condition, long priority) {
  return registerSimply(__func__, &MEGPlugin::addGenerator, pluginId, label, name, entry, condition,
                        priority, 0);
}

// Attachment 0 means that no monitor is attached to the editor.
unsigned long registerSimpleEditor(unsigned long pluginId, const char* label, const char* name,
                                   const char* entry, const char* condition, long priority) {
  return registerSimply(__func__, &MEGPlugin::addEditor, pluginId, label, name, entry, condition,
                        priority, 0);
}

unsigned long registerSimplePeriodic(unsigned long pluginId, const char* label, const char* name,
                                     const char* entry, const char* condition, long priority) {
  return registerSimply(__func__, &MEGPlugin::addPeriodic, pluginId, label, name, entry, condition,
                        priority, 0);
}

// The attachment selects the monitor list in addMonitor. With 2 and a condition that does not
// parse, the failure line is printed and 21 returned although the rule is filed.
unsigned long registerSimpleMonitor(unsigned long pluginId, const char* label, const char* name,
                                    const char* entry, const char* condition, long priority,
                                    long attachment) {
  return registerSimply(__func__, &MEGPlugin::addMonitor, pluginId, label, name, entry, condition,
                        priority, attachment);
}
