/*
 * Builds a rule and decides whether it applies: the constructor draws the id, init copies the
 * registration and parses its condition, and matches then tests options word and condition
 * together.
 */
#include "MEGRule.h"

#include "IdCounter.h"
#include "MEGResult.h"

MEGRule::MEGRule() : ruleId_(ruleIds().next()) {}

MEGRule::~MEGRule() = default;

IdCounter& MEGRule::ruleIds() {
  static IdCounter counter;
  return counter;
}

void MEGRule::keep(_megregistration* registration, std::unique_ptr<RequestModule> module) {
  pluginId_ = registration->pluginId;
  module_ = std::move(module);
  name_ = registration->name;
  data_ = registration->data;
  priority_ = registration->priority;
  options_.store(registration->options);
  registration->ruleId = ruleId_;
}

unsigned long MEGRule::init(_megregistration* registration, std::unique_ptr<RequestModule> module) {
  keep(registration, std::move(module));
  // A null condition skips the parse and succeeds. After a failed parse the cleared options word
  // makes matches return 0 without evaluating.
  if (registration->condition && condition_.parseIf(registration->condition) != 0) {
    setOptions(0);
    return MEGResult::BAD_CONDITION;
  }
  return MEGResult::OK;
}

int MEGRule::matches(_DocumentInfo& facts) const {
  return isActive() && condition_.evaluate(facts);
}
