// Names of events and keys as error reports show them. Each call may
// overwrite the text of the previous one: callers copy it before the next.
#pragma once

#include <cstdint>

const char* Event_GetName(int32_t kind, int32_t subKind);
const char* Key_GetName(int32_t keyCode);
const char* MouseEvent_GetName(int32_t subKind);
const char* OtherEvent_GetName(int32_t subKind);
const char* AsyncEvent_GetName(int32_t subKind);
