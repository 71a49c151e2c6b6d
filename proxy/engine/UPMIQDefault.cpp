/*
 * Turns tables of rule rows into engine registrations when the plug-in is initialised.
 * UPMIQDefault_Initialize first settles whether it runs for the built-in instance, then passes the
 * page rows, the login rows if user login is on, and the data file row to add(). That function
 * fills a _megregistration and hands it to the call that fits the row's kind. A rule that fails is
 * reported on standard output and the remaining rows are still added, so the result is 0 either
 * way.
 */
#include "UPMIQDefault.h"

#include <cstring>
#include <iostream>
#include <string>

#include "AsciiLower.h"
#include "DefaultPlugin.h"
#include "EngineSetting.h"
#include "MEGRegistrationFunctions.h"
#include "RunToken.h"

namespace {

enum class Kind { GENERATOR, REQUEST_EDITOR, EDITOR };

struct Row {
  Kind kind;
  const char* name;
  const char* entry;
  const char* data;
  const char* condition;
};

// Rows that share an entry differ in their data: enableMIQGen receives "enable" from one page and
// "disable" from the other.
constexpr Row kPages[] = {
    {Kind::GENERATOR, "Setup", "defaultSetupGen", nullptr, "host _miq & path /setup"},
    {Kind::GENERATOR, "SetupChange", "defaultProcessSetupGen", nullptr,
     "host _miq & path /setup/change"},
    {Kind::GENERATOR, "Enable", "enableMIQGen", "enable", "host _miq & path /enable"},
    {Kind::GENERATOR, "Disable", "enableMIQGen", "disable", "host _miq & path /disable"},
    {Kind::GENERATOR, "TaskManagerControl", "taskManagerControl", "reload",
     "host _miq & path /taskmanager/reload"},
    {Kind::GENERATOR, "TaskManagerControl", "taskManagerControl", "signal",
     "host _miq & path /taskmanager/signal"},
};

// The last row covers every request except the login pages and the background picture, which must
// stay reachable before anyone has logged in.
constexpr Row kLogin[] = {
    {Kind::GENERATOR, "HandleMIQAuthorization", "handleMIQAuthorization", "login",
     "host _miq & path /login"},
    {Kind::GENERATOR, "HandleMIQAuthorization", "handleMIQAuthorization", "logout",
     "host _miq & path /logout"},
    {Kind::GENERATOR, "HandleMIQAuthorization", "handleMIQAuthorization", "logwho",
     "host _miq & path /logwho"},
    {Kind::REQUEST_EDITOR, "AuthorizationRequestEditor", "authorizationRequestEditor", nullptr,
     "!(host _miq & ((path /login) | (path /logout) | (path /logwho) | (path /backgrnd.jpg)))"},
};

// Has no path, so it also matches addresses of the rows above; with login off, /logwho ends up
// here.
constexpr Row kDataFiles = {Kind::GENERATOR, "DataFiles", "filegen", nullptr, "host _miq"};
constexpr Row kNoCache = {Kind::EDITOR, "NoCache", "NoCacheEditor", nullptr,
                          "content-type *htm* &!  host _miq"};

// Files the rule with the plug-in: the built-in instance's rules go straight to its object.
void add(unsigned long id, DefaultPlugin* builtIn, const Row& row) {
  // Zeroed first, so the fields not set below mean no attached monitor and no start function.
  _megregistration registration{};
  registration.size = sizeof registration;
  registration.pluginId = id;
  registration.name = row.name;
  registration.entry = row.entry;
  registration.data = row.data;
  registration.condition = row.condition;
  registration.priority = 1;
  registration.options = 1;
  unsigned long result = 0;
  switch (row.kind) {
    case Kind::GENERATOR:
      result = builtIn ? builtIn->addGenerator(&registration) : registerGenerator(&registration);
      break;
    case Kind::REQUEST_EDITOR:
      result =
          builtIn ? builtIn->addRequestEditor(&registration) : registerRequestEditor(&registration);
      break;
    case Kind::EDITOR:
      result = builtIn ? builtIn->addEditor(&registration) : registerEditor(&registration);
      break;
  }
  if (result != 0)
    std::cout << "UPMIQDefault: " << row.name << " rule failed rc = " << result << std::endl;
}

bool userLoginOn() {
  // Lower-cased, so "Optional" counts as "optional"; other values, the empty one included, leave
  // login off.
  std::string mode = asciiLower(engineSetting("UserAffinity", "UserAffinityMode"));
  return mode == "optional" || mode == "forced";
}

}  // namespace

unsigned long UPMIQDefault_Initialize(unsigned long pluginId, const char* initData) {
  // Null is tested before strcmp, which needs a real string.
  DefaultPlugin* builtIn =
      initData && std::strcmp(initData, "Default") == 0 ? DefaultPlugin::current() : nullptr;
  // The built-in instance starts with every start of the engine.
  if (builtIn) NewRunToken();
  for (const Row& row : kPages) add(pluginId, builtIn, row);
  if (userLoginOn()) {
    for (const Row& row : kLogin) add(pluginId, builtIn, row);
  }
  add(pluginId, builtIn, kDataFiles);
  if (!builtIn) add(pluginId, builtIn, kNoCache);
  return 0;
}

unsigned long UPMIQDefault_Terminate(const char*) {
  return 0;
}

unsigned long UPMIQDefault_Enable() {
  return 0;
}

unsigned long UPMIQDefault_Disable() {
  return 0;
}
