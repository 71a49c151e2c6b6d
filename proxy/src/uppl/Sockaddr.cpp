/*
 * Gives the address interface's virtual destructor its one out-of-line definition.
 */
#include "Sockaddr.h"

Sockaddr::~Sockaddr() = default;
