// HostStatus: what a starting browser learns of the proxy host: whether one runs (its engine
// accepts connections), is starting (its window answers, its engine does not listen yet), is
// shutting down (a new one must wait for its death event), or none is there.
#pragma once

enum class HostStatus { Running, Starting, Stopping, Stopped };

HostStatus queryHostStatus();
const char* hostStatusText(HostStatus status);
