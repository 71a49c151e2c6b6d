// Everything a plug-in library uses of the engine: the records and constants, the text,
// stream, facts and descriptor functions, the MEG entry signatures and MEG registration.
#pragma once

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "DocumentInfoFunctions.h"
#include "MEGEntries.h"
#include "MEGMetaFunctions.h"
#include "MEGRegistrationFunctions.h"
#include "MIQConstants.h"
#include "MIQHandles.h"
#include "MIQStringFunctions.h"
#include "_megregistration.h"
