// Marks the classes and functions upqlib exports; everything else stays inside the library.
#pragma once

#if defined(UPQLIB_BUILD)
#define UPQ_EXPORT __attribute__((visibility("default")))
#else
#define UPQ_EXPORT
#endif
