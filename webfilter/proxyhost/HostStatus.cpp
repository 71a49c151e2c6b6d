/*
 * Works out the host's state from its window and two named events without waiting, and gives each
 * state its word.
 */
#include "HostStatus.h"

#include <chrono>

#include "NamedEvent.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

HostStatus queryHostStatus() {
  if (!jv::WindowEndpoint::exists(ProxyHost::kWindowClass)) return HostStatus::Stopped;
  jv::NamedEvent stopping(ProxyHost::kStoppingEvent, jv::NamedEvent::Reset::Manual, false);
  // Asked before the listening event, because a host shutting down sets this one first and for a
  // moment both are set.
  if (stopping.wait(std::chrono::milliseconds(0))) return HostStatus::Stopping;
  jv::NamedEvent listening(ProxyHost::kListeningEvent, jv::NamedEvent::Reset::Manual, false);
  return listening.wait(std::chrono::milliseconds(0)) ? HostStatus::Running : HostStatus::Starting;
}

const char* hostStatusText(HostStatus status) {
  switch (status) {
    case HostStatus::Running:
      return "running";
    case HostStatus::Starting:
      return "starting";
    case HostStatus::Stopping:
      return "stopping";
    case HostStatus::Stopped:
      return "stopped";
  }
  // Reached only by a value outside the enumerators.
  return "stopped";
}
