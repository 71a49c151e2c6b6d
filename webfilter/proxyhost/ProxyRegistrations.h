// ProxyRegistrations: the plug-in records the proxy host needs in the framework registry, the
// engine's base plug-in and the filter plug-in, both of version 1.0 and enabled.
#pragma once

#include <ostream>

namespace ProxyRegistrations {

// Registers what is missing or disabled; failures of the base plug-in are reported on `out`.
// Whether the filter plug-in is registered.
bool ensure(std::ostream& out);

}  // namespace ProxyRegistrations
