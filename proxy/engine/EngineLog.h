// The engine's short forms of the framework's logging convention: a record is built only when
// the option mask wants its type.
#pragma once

// Queues the record when `options` has `type`.
void EngineLog(long options, long type, long area, const char* format, const char* arg1 = nullptr,
               const char* arg2 = nullptr);
// The same record to the log and to the trace, each when its mask wants the type.
void EngineLogAndTrace(long type, long area, const char* format, const char* arg1 = nullptr,
                       const char* arg2 = nullptr);
// A record to the trace only.
void EngineTrace(long type, long area, const char* format, const char* arg1 = nullptr,
                 const char* arg2 = nullptr);
