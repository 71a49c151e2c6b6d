// A data root for the adapter's tests: an install folder of links to the build's, named as the
// install path (the server's program lies elsewhere), the test plug-in registered as "ADAPTER",
// and settings that skip the setup page.
#pragma once

#include <filesystem>

// Makes the root (JOYVALE_ROOT points at it) and returns it.
std::filesystem::path MakeAdapterRoot();
