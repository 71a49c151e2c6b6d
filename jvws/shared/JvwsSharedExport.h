// Marks the classes and functions jvwsshared exports; everything else stays inside it.
#pragma once

#if defined(JVWSSHARED_BUILD)
#define JVWSSHARED_EXPORT __attribute__((visibility("default")))
#else
#define JVWSSHARED_EXPORT
#endif
