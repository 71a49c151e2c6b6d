// HostStatus: what a starting browser learns of the proxy host: whether one runs, is shutting
// down (a new one must wait for its death event), or none is there.
#pragma once

enum class HostStatus { Running, Stopping, Stopped };

HostStatus queryHostStatus();
const char* hostStatusText(HostStatus status);
