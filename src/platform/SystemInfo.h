// What the system tells about itself: the display's dots per inch, the
// user's locale, the machine id, the network state, the kernel version, the
// processor, the memory and the displays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The primary display's horizontal and vertical dots per inch; false when
// the display does not say (no video, or a driver without the figure).
bool Platform_GetDisplayDpi(float* x, float* y);

// The locale the user's messages are in: LC_ALL, else LC_MESSAGES, else
// LANG; the empty text when none is set.
std::string Platform_GetLocaleName();

// The machine's id (/etc/machine-id, else the D-Bus copy); false when
// neither can be read.
bool Platform_GetMachineId(std::string* id);

// True when an interface other than the loopback is up and running with
// an address.
bool Platform_IsNetworkUp();

// The running kernel's major and minor version.
bool Platform_GetKernelVersion(int* major, int* minor);

// The processor's brand text (empty when the system does not give one), the
// number of its cores and of its logical processors.
std::string Platform_GetProcessorBrand();
void Platform_CountProcessors(int* cores, int* logical);

// The physical memory in bytes and how much of it is in use, in percent.
bool Platform_GetMemoryStatus(uint64_t* total, int* loadPercent);

struct PlatformDisplay {
    std::string name;
    int width, height, refreshRate, bitsPerPixel;
};
// The displays with their current modes (none before the video starts),
// and the name of the video driver that shows them.
std::vector<PlatformDisplay> Platform_ListDisplays();
std::string Platform_VideoDriverName();

// The video memory of the first display adapter whose kernel driver
// publishes it (/sys/class/drm/card*/device/mem_info_vram_total); false
// when none does (a software rasteriser, most integrated adapters).
bool Platform_GetVideoMemory(uint64_t* bytes);
