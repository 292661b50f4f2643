#include "platform/SystemInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>

std::string Platform_GetLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

bool Platform_GetMachineId(std::string* id) {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string line;
        if (in && std::getline(in, line) && !line.empty()) {
            *id = line;
            return true;
        }
    }
    return false;
}

bool Platform_IsNetworkUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        up = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool Platform_GetKernelVersion(int* major, int* minor) {
    utsname u{};
    if (uname(&u) != 0) return false;
    return std::sscanf(u.release, "%d.%d", major, minor) == 2;
}

std::string Platform_GetProcessorBrand() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

void Platform_CountProcessors(int* cores, int* logical) {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    *logical = online > 0 ? static_cast<int>(online) : 1;
    // A core is a (package, core) pair of the processor list.
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    std::set<std::pair<int, int>> pairs;
    int package = 0;
    while (std::getline(in, line)) {
        int value = 0;
        if (std::sscanf(line.c_str(), "physical id : %d", &value) == 1) package = value;
        if (std::sscanf(line.c_str(), "core id : %d", &value) == 1) pairs.insert({package, value});
    }
    *cores = pairs.empty() ? *logical : static_cast<int>(pairs.size());
}

bool Platform_GetMemoryStatus(uint64_t* total, int* loadPercent) {
    struct sysinfo s {};
    if (sysinfo(&s) != 0 || s.totalram == 0) return false;
    *total = static_cast<uint64_t>(s.totalram) * s.mem_unit;
    uint64_t available = static_cast<uint64_t>(s.freeram + s.bufferram) * s.mem_unit;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        unsigned long long kib = 0;
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kib) == 1) available = kib * 1024ull;
    }
    if (available > *total) available = *total;
    *loadPercent = static_cast<int>(100 - available * 100 / *total);
    return true;
}

bool Platform_GetVideoMemory(uint64_t* bytes) {
    for (int card = 0; card < 16; ++card) {
        std::ifstream in("/sys/class/drm/card" + std::to_string(card) + "/device/mem_info_vram_total");
        unsigned long long total = 0;
        if (in >> total && total > 0) {
            *bytes = total;
            return true;
        }
    }
    return false;
}
