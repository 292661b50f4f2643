// The platform's answers to the runtime's questions about the machine and
// its actions on it: opening a URL with the desktop's handler, the
// operating system, language and region, the display's dots per inch, the
// network state, the machine id, the displays and the hardware part of the
// usage report.
#pragma once

#include <cstdint>

// Opens the URL with the desktop's handler: 0 when it was started, else 1
// after the non-fatal error "Could not launch openUrl". Backslashes become
// slashes and runs of slashes shrink to one, except the two after a scheme.
double OpenURL(const char* url);
// The slash rule alone, as a new text (Memory_Free).
char* OpenURL_Normalise(const char* url);

// os_type (os_linux), os_version (kernel major * 65536 + minor, -1 when
// unknown) and os_device (-1).
double Platform_GetOSType();
double Platform_GetOSVersion();
int32_t Platform_GetDeviceType();

// The user's language as its code ("--" when not known), and the user's
// country as a new text (Memory_Free), empty when the locale names none.
const char* Platform_GetLanguage();
char* Platform_GetRegion();
// The code for a locale name such as "da_DK.UTF-8"; "--" when not known.
const char* Platform_LanguageOfLocale(const char* locale);

// The primary display's dots per inch; 96 when the display does not say.
double Platform_GetDpiX();
double Platform_GetDpiY();

bool Platform_IsNetworkConnected();

// A new text (Memory_Free): the machine id, or "NOT SUPPORTED".
void Platform_GetMachineGuid(char** out);

// A new ds_map describing every display: "video_adapter_%d_name" and
// "video_adapter_%d_device_name".
int32_t Platform_GetVideoAdapterInfo();

// The hardware fragment of the usage report: a new text (Memory_Free) of
// JSON members, each followed by a comma.
char* Platform_GetHardwareReport();

double Platform_GetBackBufferWidth();
double Platform_GetBackBufferHeight();
