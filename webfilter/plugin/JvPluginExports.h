// The entries of the plug-in library that the engine and the host find by name.
#pragma once

#include "MIQHandles.h"

// Default visibility keeps these symbols in the library's dynamic table even when the rest is
// built hidden; a lookup by name would otherwise fail in such a build.
#define JVPLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

// C linkage keeps the plain name and leaves the parameter types out of it, so a changed signature
// still resolves by name and goes wrong only when called; change it together with its callers.
JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Initialize(unsigned long pluginId, const char* data);
JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Terminate(const char* data);
JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Enable();
JVPLUGIN_EXPORT unsigned long JoyvalePlugin_Disable();
JVPLUGIN_EXPORT void _JvSetAdultMode(int on);

JVPLUGIN_EXPORT int jvpluginGen(_databufferread* in, _databufferwrite* out, _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginPageGen(_databufferread* in, _databufferwrite* out, _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginConnectGen(_databufferread* in, _databufferwrite* out, _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginControlGen(_databufferread* in, _databufferwrite* out, _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginKidsEyeGenerator(_databufferread* in, _databufferwrite* out,
                                             _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginResponseEditor(_databufferread* in, _databufferwrite* out,
                                           _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginNonTextResponseEditor(_databufferread* in, _databufferwrite* out,
                                                  _megmeta* meta);
// Unlike the entries that take a reader and a writer, the two Start entries get the response's
// facts and the meta, with no body stream among their parameters.
JVPLUGIN_EXPORT int jvpluginResponseEditorStart(_documentinfo* response, _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginNonTextResponseEditorStart(_documentinfo* response, _megmeta* meta);
JVPLUGIN_EXPORT int jvpluginRequestEditor(_databufferread* in, _databufferwrite* out,
                                          _megmeta* meta);

}  // extern "C"
