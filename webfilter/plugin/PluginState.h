// PluginState: what the plug-in decided when it started, for the whole process. Written only
// by the adult switch (before the engine starts) and by the start (before the MEGs are
// registered); only read afterwards, so without a lock.
#pragma once

#include "Sitedb.h"

enum class StartState { Ready = 0, NoDatabase = 1, NoUser = 2 };

struct PluginState {
  int adultSwitch = 0;
  int adultCopy = 0;
  SitedbHandle database = -1;
  // -1: no user list, every page is allowed and nothing is stripped.
  long long user = -1;
  StartState start = StartState::Ready;

  // Opens the database and finds the active user.
  void startUp();
  // Closes the user list and the database.
  void shutDown();
};

PluginState& pluginState();
