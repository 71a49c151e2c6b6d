// The scheduler's warnings, to the log and to the trace, each when its mask wants warnings.
#pragma once

void warnTask(const char* format, const char* arg1 = nullptr, const char* arg2 = nullptr);
