// PluginState: what the plug-in decided when it started, for the whole process. Written by
// the adult switch (before the engine starts) and by the start (before the MEGs are
// registered); afterwards only the child's list changes, when it is opened again.
#pragma once

#include <atomic>
#include <mutex>

#include "Sitedb.h"

enum class StartState { Ready = 0, NoDatabase = 1, NoUser = 2 };

struct PluginState {
  int adultSwitch = 0;
  int adultCopy = 0;
  SitedbHandle database = -1;
  StartState start = StartState::Ready;

  // Opens the database and finds the active user.
  void startUp();
  // Closes the user list and the database.
  void shutDown();
  // The list of start-up for a page (PageUser::open's values). One that did not open, or no
  // longer reads, is opened again.
  long long listForPage();

 private:
  // -1: no user list, every page is allowed and nothing is stripped.
  std::atomic<long long> user_{-1};
  uint32_t userId_ = SITEDB_USER_NONE;
  std::mutex reopening_;
};

PluginState& pluginState();
