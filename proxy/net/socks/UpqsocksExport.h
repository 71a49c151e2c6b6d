// Marks the classes, functions and data upqsocks exports; everything else stays inside it.
#pragma once

#if defined(UPQSOCKS_BUILD)
#define UPQSOCKS_EXPORT __attribute__((visibility("default")))
#else
#define UPQSOCKS_EXPORT
#endif
