// IFCondition: the condition of one rule, the root of its tree. It keeps the text as
// registered, the parsed tree and the tree's weight. A root without a tree (a text that did
// not parse, or a rule registered without any condition) never matches.
#pragma once

#include <memory>

#include "ConditionNode.h"
#include "LiteString.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT IFCondition final : public ConditionNode {
 public:
  IFCondition();
  ~IFCondition() override;

  // Keeps the text and parses it: 0, or 1 when it is no condition (a parse error is logged;
  // a missing operand is not). An empty text is always true, with weight 1.
  int parseIf(const LiteString& text);

  const LiteString& text() const { return text_; }
  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override { return weight_; }
  void print(int indent, std::ostream& out) const override;

 private:
  std::unique_ptr<ConditionNode> tree_;
  LiteString text_;
  int weight_ = 0;
};
