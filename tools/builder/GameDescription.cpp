#include "builder/GameDescription.h"

namespace {
// The event kinds as code names spell them: tsl_Object_<Object>_<Kind>_<n>.
const char* const EVENT_KIND_NAMES[15] = {
    "Create",   "Destroy",    "Alarm",   "Step",    "Collision", "Keyboard", "Mouse",     "Other",
    "Draw",     "KeyPress",   "KeyRelease", "Trigger", "CleanUp", "Gesture",  "PreCreate",
};
}  // namespace

const char* Event_KindName(int32_t type) {
    return type >= 0 && type < 15 ? EVENT_KIND_NAMES[type] : "Unknown";
}

int32_t Event_KindFromName(const std::string& name) {
    for (int32_t i = 0; i < 15; ++i)
        if (name == EVENT_KIND_NAMES[i]) return i;
    return -1;
}
