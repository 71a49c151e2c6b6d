// A plug-in library for the registry's tests. It answers to the plug-in names "RegPlug" (every
// entry) and "partial" (no enable or disable entries), and notes every call of its entries in
// a text the test reads through RegPlug_Events. The init data "fail" makes the initialisation
// return 99, "throw" makes it raise an exception and "badEnable" makes the enable entry
// raise one.
#include <stdexcept>
#include <string>

#include "MIQPluginInterface.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string events;
std::string initData;

void note(const std::string& event) {
  events += event + ";";
}

unsigned long initializeAs(const char* plugin, unsigned long id, const char* data) {
  initData = data;
  note(std::string(plugin) + ".init(" + std::to_string(id) + "," + data + ")");
  if (initData == "fail") return 99;
  if (initData == "throw") throw std::runtime_error("initialisation failed");
  // The built-in plug-in files its rules itself.
  if (initData == "Default") return 0;
  return registerSimpleGenerator(id, plugin, "Answer", "RegPlugGenerator", "host x", 1);
}

}  // namespace

TEST_EXPORT const char* RegPlug_Events() {
  return events.c_str();
}

TEST_EXPORT int RegPlugGenerator(_databufferread*, _databufferwrite*, _megmeta*) {
  return REJECT_REQUEST;
}

TEST_EXPORT unsigned long RegPlug_Initialize(unsigned long id, const char* data) {
  return initializeAs("RegPlug", id, data);
}

TEST_EXPORT unsigned long RegPlug_Terminate(const char* data) {
  note(std::string("RegPlug.terminate(") + data + ")");
  return 0;
}

TEST_EXPORT unsigned long RegPlug_Enable() {
  note("RegPlug.enable");
  if (initData == "badEnable") throw std::runtime_error("enable failed");
  return 0;
}

TEST_EXPORT unsigned long RegPlug_Disable() {
  note("RegPlug.disable");
  return 0;
}

TEST_EXPORT unsigned long partial_Initialize(unsigned long id, const char* data) {
  return initializeAs("partial", id, data);
}

TEST_EXPORT unsigned long partial_Terminate(const char* data) {
  note(std::string("partial.terminate(") + data + ")");
  return 0;
}
