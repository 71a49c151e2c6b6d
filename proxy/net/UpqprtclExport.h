// Marks the classes and functions upqprtcl exports; everything else stays inside it.
#pragma once

#if defined(UPQPRTCL_BUILD)
#define UPQPRTCL_EXPORT __attribute__((visibility("default")))
#else
#define UPQPRTCL_EXPORT
#endif
