// The plug-in's start and end: the site database and the active user are looked up once, and
// the MEGs registered depend on what was found.

#include <cstddef>

#include "JvPluginExports.h"
#include "MEGRegistrationFunctions.h"
#include "PluginState.h"

namespace {

// The engine's own pages run at priority 1; the plug-in's pages and its guards of the reserved
// host must win over them whatever the order of registration.
constexpr long kPriority = 1;
constexpr long kGuardPriority = 2;

struct Meg {
  unsigned long (*registerKind)(_megregistration*);
  const char* name;
  const char* entry;
  const char* condition;
  long priority;
  const char* start = nullptr;  // of an editor
};

constexpr Meg kAlwaysMegs[] = {
    {registerGenerator, "jvpluginPages", "jvpluginPageGen", "host _miq & path /html/*",
     kGuardPriority},
};

constexpr Meg kStoppedMegs[] = {
    {registerGenerator, "jvplugin", "jvpluginGen", "host *", kPriority},
};

// The editors leave the refusal of a tunnel as the browser should get it; their starts let
// pass what they would leave as it is.
constexpr Meg kReadyMegs[] = {
    {registerEditor, "jvplugin2", "jvpluginResponseEditor",
     "content-type *htm* & ! host _miq & ! method connect", kPriority,
     "jvpluginResponseEditorStart"},
    {registerEditor, "jvplugin5", "jvpluginNonTextResponseEditor",
     "! content-type *htm* & ! host _miq & ! method connect", kPriority,
     "jvpluginNonTextResponseEditorStart"},
    {registerRequestEditor, "jvplugin4", "jvpluginRequestEditor", "", kPriority},
    {registerGenerator, "jvpluginConnect", "jvpluginConnectGen", "method connect", kGuardPriority},
    {registerGenerator, "SetupChange", "jvpluginKidsEyeGenerator", "host _miq & path /setup/change",
     kGuardPriority},
    {registerGenerator, "Enable", "jvpluginControlGen", "host _miq & path /enable", kGuardPriority},
    {registerGenerator, "Disable", "jvpluginControlGen", "host _miq & path /disable",
     kGuardPriority},
    {registerGenerator, "TaskManagerControl", "jvpluginControlGen",
     "host _miq & path /taskmanager/reload", kGuardPriority},
    {registerGenerator, "TaskManagerControl", "jvpluginControlGen",
     "host _miq & path /taskmanager/signal", kGuardPriority},
};

template <std::size_t N>
unsigned long registerAll(unsigned long pluginId, const Meg (&megs)[N]) {
  unsigned long result = 0;
  for (const Meg& meg : megs) {
    _megregistration r{};
    r.size = sizeof r;
    r.pluginId = pluginId;
    r.name = meg.name;
    r.entry = meg.entry;
    r.condition = meg.condition;
    r.priority = meg.priority;
    r.options = 1;
    r.start = meg.start;
    result = meg.registerKind(&r);
  }
  return result;
}

}  // namespace

extern "C" {

JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Initialize(unsigned long pluginId, const char*) {
  PluginState& state = pluginState();
  state.startUp();
  registerAll(pluginId, kAlwaysMegs);
  if (state.start == StartState::Ready) return registerAll(pluginId, kReadyMegs);
  return registerAll(pluginId, kStoppedMegs);
}

JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Terminate(const char*) {
  pluginState().shutDown();
  return 0;
}

JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Enable() {
  return 0;
}
JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Disable() {
  return 0;
}

JVPLUGIN_EXPORT void _JvSetAdultMode(int on) {
  pluginState().adultSwitch = on;
}

}  // extern "C"
