// The pipeline's development trace: a record of the MEG area with up to five texts, made only
// when the trace mask wants it.
#pragma once

void MEGTrace(const char* format, const char* arg1 = nullptr, const char* arg2 = nullptr,
              const char* arg3 = nullptr, const char* arg4 = nullptr, const char* arg5 = nullptr);
// The same for another type and area, to the trace and, when `alsoLog`, to the log.
void EngineRecord(long type, long area, bool alsoLog, const char* format,
                  const char* arg1 = nullptr, const char* arg2 = nullptr,
                  const char* arg3 = nullptr, const char* arg4 = nullptr,
                  const char* arg5 = nullptr);
