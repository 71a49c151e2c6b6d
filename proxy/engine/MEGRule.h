// MEGRule: one registered MEG: the binding to its code, its condition, its priority, the data
// text handed to it on every call and its options word. Rules are shared: the plug-in's lists,
// the rule set and every dispatch that runs one hold it, so a rule deregistered while its MEG
// runs lives until that run ends.
//
// Everything but the options word is set once by init, before the rule is shared. The options
// word may change at any time from any thread.
#pragma once

#include <atomic>
#include <memory>

#include "IFCondition.h"
#include "LiteString.h"
#include "RequestModule.h"
#include "UpqmeglExport.h"
#include "_megregistration.h"

class IdCounter;

class UPQMEGL_EXPORT MEGRule {
 public:
  // Takes the next rule id.
  MEGRule();
  virtual ~MEGRule();
  MEGRule(const MEGRule&) = delete;
  MEGRule& operator=(const MEGRule&) = delete;

  // Keeps the registration's values and the module, writes the rule id into the registration
  // and parses the condition: 0, or BAD_CONDITION with the options word set to 0.
  virtual unsigned long init(_megregistration* registration, std::unique_ptr<RequestModule> module);

  unsigned long pluginId() const { return pluginId_; }
  unsigned long ruleId() const { return ruleId_; }
  const LiteString& name() const { return name_; }
  const LiteString& data() const { return data_; }
  long priority() const { return priority_; }
  const IFCondition& condition() const { return condition_; }
  int weight() const { return condition_.weight(); }

  unsigned long options() const { return options_.load(); }
  void setOptions(unsigned long options) { options_.store(options); }
  void enable() { options_.fetch_or(1UL); }
  void disable() { options_.fetch_and(~1UL); }
  // A rule runs while its options word is not 0.
  int isActive() const { return options() != 0; }
  // Active, and its condition holds for the facts.
  int matches(_DocumentInfo& facts) const;

  // The process-wide source of rule ids.
  static IdCounter& ruleIds();

 protected:
  // What init keeps of every registration, the condition aside.
  void keep(_megregistration* registration, std::unique_ptr<RequestModule> module);
  RequestModule& module() { return *module_; }

 private:
  unsigned long pluginId_ = 0;
  const unsigned long ruleId_;
  std::unique_ptr<RequestModule> module_;
  LiteString data_;
  LiteString name_;
  std::atomic<unsigned long> options_{0};
  IFCondition condition_;
  long priority_ = 0;
};
