// The last-resort report of an exception that escaped a framework thread.
#pragma once

#include <string>

#include "AThreadId.h"

// The report of the exception being handled; call it inside a catch block only.
std::string threadExceptionReport(const AThreadId& thread);
