/*
 * Holds the name a binding is reported by; derived classes supply the invokes.
 */
#include "RequestModule.h"

RequestModule::RequestModule(const LiteString& name) : name_(name) {}

RequestModule::~RequestModule() = default;
