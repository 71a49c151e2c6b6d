/*
 * Turns a rule's text into a tree of nodes and passes evaluation and printing on to it; parseIf
 * must have succeeded before evaluate can be true.
 */
#include "IFCondition.h"

#include <ostream>
#include <string>

#include "ConditionParser.h"
#include "EmptyConditionNode.h"
#include "FrameworkLog.h"
#include "MIQRecord.h"
#include "ParseRuleException.h"

IFCondition::IFCondition() = default;

IFCondition::~IFCondition() = default;

int IFCondition::parseIf(const LiteString& text) {
  text_ = text;
  // Tree and weight are cleared before parsing, so a second call that fails leaves nothing of the
  // previous condition except the new text.
  tree_.reset();
  weight_ = 0;
  try {
    if (text.isEmpty()) {
      tree_ = std::make_unique<EmptyConditionNode>();
    } else {
      tree_ = ConditionParser::parse(text.getStr());
    }
  } catch (const ParseRuleException& e) {
    LogAndTrace(MIQRecord::TYPE_ERROR, 0, "IFCondition::parseIf() parsing exception: %s", e.text());
    return 1;
  }
  // A parser result without a tree must end here, before weight() is called on it.
  if (!tree_) return 1;
  weight_ = tree_->weight();
  return 0;
}

int IFCondition::evaluate(_DocumentInfo& facts) const {
  return tree_ ? tree_->evaluate(facts) : 0;
}

void IFCondition::print(int indent, std::ostream& out) const {
  out << std::string(indent, ' ') << "**Root Node**\n";
  if (tree_) tree_->print(indent + 2, out);
}
