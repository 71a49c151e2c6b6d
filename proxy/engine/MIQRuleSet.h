// MIQRuleSet: the rules of the enabled plug-ins, kind by kind, in the order in which they are
// asked: by priority, highest first, then by the weight of the condition, most specific
// first; rules equal in both keep the order in which they came. The rule set answers the
// pipeline's questions and runs the periodic MEGs on a thread of its own.
//
// The lists share the rules with their plug-ins; taking a rule out never deletes it. One lock
// guards the lists; the queries evaluate the conditions while holding it. A plug-in's lock is
// taken before this one.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "ACondVar.h"
#include "AMutex.h"
#include "AThread.h"
#include "RequestLists.h"
#include "UpqmeglExport.h"

class _DocumentInfo;
class PeriodicRule;

class UPQMEGL_EXPORT MIQRuleSet {
 public:
  MIQRuleSet();
  // Waits until the periodic thread, if it was started, has ended; empties the lists.
  ~MIQRuleSet();
  MIQRuleSet(const MIQRuleSet&) = delete;
  MIQRuleSet& operator=(const MIQRuleSet&) = delete;

  void addRequestEditor(const std::shared_ptr<RequestEditorRule>& rule);
  void addGenerator(const std::shared_ptr<GeneratorRule>& rule);
  void addEditor(const std::shared_ptr<EditorRule>& rule);
  void addFrontEndMonitor(const std::shared_ptr<MonitorRule>& rule);
  void addBackEndMonitor(const std::shared_ptr<MonitorRule>& rule);
  void addPeriodic(const std::shared_ptr<PeriodicRule>& rule);
  // Each takes the rule out of its list, when it is there.
  void removeRequestEditor(const RequestEditorRule* rule);
  void removeGenerator(const GeneratorRule* rule);
  void removeEditor(const EditorRule* rule);
  void removeFrontEndMonitor(const MonitorRule* rule);
  void removeBackEndMonitor(const MonitorRule* rule);
  void removePeriodic(const PeriodicRule* rule);

  // The first active request editor, in order, whose condition holds for the facts and that
  // is not in `ran` yet goes to the front of `ran`: 0. None: 1.
  int getRequestEditors(_DocumentInfo& facts, RequestEditorRequestList& ran);
  // Appends every active generator whose condition holds, in order: 0.
  int getGenerators(_DocumentInfo& facts, GeneratorRequestList& chosen);
  // Appends the active front-end monitors, back-end monitors and editors whose conditions
  // hold, each kind in order: 0.
  int getEditorsAndMonitors(_DocumentInfo& facts, MonitorEditorRequestList& chosen);

  // Starts the periodic thread (once): when all plug-ins are loaded it makes a pass over the
  // periodic rules every 30 seconds, running the due ones while the framework is enabled,
  // until stopPeriodics or the engine's termination. 0.
  int startPeriodics();
  // Tells the periodic thread to end after the MEG it may be running. 0.
  int stopPeriodics();

 private:
  template <typename Rule>
  using RuleList = std::vector<std::shared_ptr<Rule>>;

  static long periodicEntry(void* ruleSet);
  long periodicDispatcher();
  // Waits until all plug-ins are loaded; false when told to stop first.
  bool waitForPlugins();
  void runDuePeriodics();
  // Up to 30 seconds of the framework clock, or until told to stop.
  void waitBetweenPasses();
  // Ends the periodic thread when the engine terminates.
  void noticeTermination();

  RuleList<RequestEditorRule> requestEditors_;
  RuleList<GeneratorRule> generators_;
  RuleList<EditorRule> editors_;
  RuleList<MonitorRule> frontEndMonitors_;
  RuleList<MonitorRule> backEndMonitors_;
  RuleList<PeriodicRule> periodics_;
  std::atomic<int> running_{0};
  AMutex lock_;
  ACondVar changed_{lock_};
  int stopped_ = 1;
  AThread periodicThread_;
  bool periodicStarted_ = false;
};
