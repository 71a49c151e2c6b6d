// The rules chosen for one request. The lists share the rules with the rule set, so a rule
// taken out of its rule set, or deregistered, stays valid for as long as a list holds it.
#pragma once

#include <list>
#include <memory>

class RequestEditorRule;
class GeneratorRule;
class EditorRule;
class MonitorRule;

using RequestEditorRequestList = std::list<std::shared_ptr<RequestEditorRule>>;
using GeneratorRequestList = std::list<std::shared_ptr<GeneratorRule>>;
using EditorRequestList = std::list<std::shared_ptr<EditorRule>>;
using MonitorRequestList = std::list<std::shared_ptr<MonitorRule>>;

struct MonitorEditorRequestList {
  MonitorRequestList frontEndMonitors;
  MonitorRequestList backEndMonitors;
  EditorRequestList editors;
};
