#include "HostStatus.h"

#include <chrono>

#include "NamedEvent.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

HostStatus queryHostStatus() {
  if (!jv::WindowEndpoint::exists(ProxyHost::kWindowClass)) return HostStatus::Stopped;
  jv::NamedEvent stopping(ProxyHost::kStoppingEvent, jv::NamedEvent::Reset::Manual, false);
  return stopping.wait(std::chrono::milliseconds(0)) ? HostStatus::Stopping : HostStatus::Running;
}

const char* hostStatusText(HostStatus status) {
  switch (status) {
    case HostStatus::Running:
      return "running";
    case HostStatus::Stopping:
      return "stopping";
    case HostStatus::Stopped:
      return "stopped";
  }
  return "stopped";
}
