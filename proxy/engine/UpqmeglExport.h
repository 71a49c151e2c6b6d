// Marks the classes, functions and data upqmegl exports; everything else stays inside it.
#pragma once

#if defined(UPQMEGL_BUILD)
#define UPQMEGL_EXPORT __attribute__((visibility("default")))
#else
#define UPQMEGL_EXPORT
#endif
