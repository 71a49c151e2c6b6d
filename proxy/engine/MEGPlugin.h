// MEGPlugin: a loaded plug-in as MEG registration sees it: the owner of the rules it
// registered, kept by kind and by rule id, and the binding to the entries of its library.
// The plug-in registry derives its loaded plug-ins from it.
//
// The plug-in's lock guards its lists; it is taken before the rule set's lock. The lists
// share the rules with the rule set and with running dispatches: removing a rule never pulls
// it from under a MEG that runs.
#pragma once

#include <map>
#include <memory>

#include "AMutex.h"
#include "RequestModule.h"
#include "UpqmeglExport.h"
#include "_megregistration.h"

class EditorRule;
class GeneratorRule;
class MIQRuleSet;
class MonitorRule;
class PeriodicRule;
class RequestEditorRule;

class UPQMEGL_EXPORT MEGPlugin {
 public:
  enum class Kind { REQUEST_EDITOR, GENERATOR, EDITOR, EDITOR_START, MONITOR, PERIODIC };

  // The rules go to this rule set while the plug-in is enabled.
  MEGPlugin(unsigned long id, MIQRuleSet* ruleSet);
  // Takes the rules out of the rule set and lets go of them.
  virtual ~MEGPlugin();
  MEGPlugin(const MEGPlugin&) = delete;
  MEGPlugin& operator=(const MEGPlugin&) = delete;

  unsigned long getId() const { return id_; }

  // Registration: binds the entry (NO_ENTRY when the library has none), makes the rule and
  // files it: OK or BAD_CONDITION. The registration receives the rule id either way. A rule
  // filed while the plug-in is enabled reaches the rule set when the plug-in is next enabled.
  unsigned long addRequestEditor(_megregistration* registration);
  unsigned long addGenerator(_megregistration* registration);
  // A non-zero attachment names the monitor rule to attach, when the plug-in has one. A start
  // named in a record long enough to hold it is bound as well (NO_ENTRY without it).
  unsigned long addEditor(_megregistration* registration);
  // Filed by its attachment: 0 front end, 1 back end, else attached to editors. A monitor
  // attached with 2 is filed even when its condition does not parse.
  unsigned long addMonitor(_megregistration* registration);
  unsigned long addPeriodic(_megregistration* registration);

  // Takes the rule out of the rule set and drops the plug-in's share of it: OK or NO_RULE.
  unsigned long removeRule(unsigned long ruleId);
  unsigned long setRuleOptions(unsigned long ruleId, unsigned long options);
  // The options word; 0 when there is no such rule.
  unsigned long queryRuleOptions(unsigned long ruleId);
  // Set or clear bit 0 of the options word: OK or NO_RULE.
  unsigned long enableRule(unsigned long ruleId);
  unsigned long disableRule(unsigned long ruleId);

  virtual int isEnabled() = 0;
  virtual unsigned long enable() = 0;
  virtual unsigned long disable() = 0;

  // How the registration functions find a loaded plug-in by its id: the registry installs
  // its lookup. Without one no plug-in is found. The caller shares ownership, so a plug-in
  // unloaded meanwhile lives on until its last user lets go.
  using Finder = std::shared_ptr<MEGPlugin> (*)(unsigned long id);
  static void setFinder(Finder finder);
  static std::shared_ptr<MEGPlugin> find(unsigned long id);

 protected:
  // A binding to the entry of that name in the plug-in's library for a MEG of that kind;
  // null when the library has no such entry.
  virtual std::unique_ptr<RequestModule> makeModule(Kind kind, const char* entry) = 0;

  // Every rule but the attached monitors goes into, or comes out of, the rule set. Each takes
  // the plug-in's lock.
  void addRulesToRuleSet();
  void removeRulesFromRuleSet();

  // Serialises enabling and disabling in the registry's plug-ins.
  AMutex& lock() { return lock_; }

 private:
  template <typename Rule>
  using RuleMap = std::map<unsigned long, std::shared_ptr<Rule>>;

  std::unique_ptr<RequestModule> bind(Kind kind, const _megregistration* registration);
  template <typename Rule>
  unsigned long add(Kind kind, _megregistration* registration, RuleMap<Rule>& list);
  std::shared_ptr<MonitorRule> findMonitor(unsigned long ruleId);
  // Runs `change` on the rule with that id in any list, under the lock: OK or NO_RULE.
  template <typename Change>
  unsigned long withRule(unsigned long ruleId, Change change);

  const unsigned long id_;
  MIQRuleSet* const ruleSet_;
  AMutex lock_;
  RuleMap<RequestEditorRule> requestEditors_;
  RuleMap<GeneratorRule> generators_;
  RuleMap<EditorRule> editors_;
  RuleMap<MonitorRule> frontEndMonitors_;
  RuleMap<MonitorRule> backEndMonitors_;
  RuleMap<MonitorRule> attachedMonitors_;
  RuleMap<PeriodicRule> periodics_;
};
