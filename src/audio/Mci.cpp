#include "audio/Mci.h"

#include <cstdio>

namespace {
constexpr uint32_t ERROR_NO_DEVICE = 263;
MciDevice s_Device = nullptr;
}  // namespace

void Mci_SetDevice(MciDevice device) {
    s_Device = device;
}

uint32_t Mci_SendString(const char* command, char* answer, size_t answerSize) {
    return s_Device ? s_Device(command, answer, answerSize) : ERROR_NO_DEVICE;
}

void Mci_GetErrorString(uint32_t error, char* text, size_t size) {
    if (size == 0) return;
    if (error == ERROR_NO_DEVICE)
        std::snprintf(text, size, "there is no multimedia device to take the command");
    else
        std::snprintf(text, size, "multimedia error %u", error);
}
