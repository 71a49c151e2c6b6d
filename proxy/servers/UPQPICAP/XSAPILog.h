// The adapter's records: built only when the option mask wants their type.
#pragma once

// To the log and to the trace, each by its mask.
void XSAPILogError(const char* format, const char* arg1 = nullptr, const char* arg2 = nullptr,
                   const char* arg3 = nullptr);
// To the trace (development type, proxy area).
void XSAPITrace(const char* format, const char* arg1 = nullptr, const char* arg2 = nullptr);
// To the log as general type and to the trace as development type.
void XSAPILogGeneral(const char* message);
