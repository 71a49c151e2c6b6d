// The engine's own plug-in "UPMIQDefault": the pages of the reserved host _miq (setup and its
// form, the framework's switch, the task manager's control, the proxy login, the data files)
// and an editor that forbids caching of HTML answers. The engine builds one instance at start
// (init data "Default"), whose rules go to the base rule set; a registered "UPMIQDefault" is
// loaded like any plug-in and also adds the no-cache editor.
//
// The pages that change state act only on a POST with this run's token (RunToken.h); other
// requests get 405 or 403 and change nothing.
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

extern "C" {
// Registers the MEGs; 0.
UPQMEGL_EXPORT unsigned long UPMIQDefault_Initialize(unsigned long pluginId, const char* initData);
UPQMEGL_EXPORT unsigned long UPMIQDefault_Terminate(const char* initData);
UPQMEGL_EXPORT unsigned long UPMIQDefault_Enable();
UPQMEGL_EXPORT unsigned long UPMIQDefault_Disable();

// The setup page, with the settings, the plug-ins and the token in its form.
UPQMEGL_EXPORT int defaultSetupGen(_databufferread* request, _databufferwrite* response,
                                   _megmeta* meta);
// The setup form's handler: stores the settings, toggles a clicked plug-in, and goes back to
// the setup page, on to the return address, or to the "configured" page.
UPQMEGL_EXPORT int defaultProcessSetupGen(_databufferread* request, _databufferwrite* response,
                                          _megmeta* meta);
// Switches the framework on (rule data "enable") or off.
UPQMEGL_EXPORT int enableMIQGen(_databufferread* request, _databufferwrite* response,
                                _megmeta* meta);
// Reloads ("reload") or signals ("signal") the task manager.
UPQMEGL_EXPORT int taskManagerControl(_databufferread* request, _databufferwrite* response,
                                      _megmeta* meta);
// Stores the tool bar switch (rule data "enable" or not); answers 204.
UPQMEGL_EXPORT int enableHTMLToolbarGen(_databufferread* request, _databufferwrite* response,
                                        _megmeta* meta);
// Adds no-cache headers to a 200 answer; passes the body on.
UPQMEGL_EXPORT int NoCacheEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta);
}
