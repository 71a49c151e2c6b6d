/*
 * Stores the place of a throw; AString turns null names into empty texts.
 */
#include "AExceptionLocation.h"

AExceptionLocation::AExceptionLocation(const char* fileName, const char* functionName,
                                       unsigned long lineNumber)
    : fileName_(fileName), functionName_(functionName), lineNumber_(lineNumber) {}
