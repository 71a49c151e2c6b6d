// The process-wide task scheduler, which the engine starts and ends with the server.
#pragma once

#include "UpqExport.h"

// Creates the scheduler, which loads the tasks, and starts its thread; nothing when it runs.
UPQ_EXPORT void TaskManagerStart();
// Stops the thread, destroys the "Task Manager Pool" (waiting for runs in progress), then
// deletes the tasks and unloads the task libraries.
UPQ_EXPORT void TaskManagerEnd();
// Builds the task tree again; nothing without a scheduler.
UPQ_EXPORT void TaskManagerReload();
// Makes the scheduler pass at once; nothing without a scheduler.
UPQ_EXPORT void TaskManagerSignal();
