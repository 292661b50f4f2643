#include "gfx/ViewArea.h"
#include "input/InputState.h"
#include "vm/Services.h"

namespace {
int32_t Get(InputField field) {
    switch (field) {
        case INPUT_MOUSE_BUTTON:
            return Mouse_GetButton(0);
        case INPUT_MOUSE_LAST_BUTTON:
            return Mouse_GetLastButton(0);
        case INPUT_KEY:
            return Keyboard_GetKey();
        case INPUT_LAST_KEY:
            return Keyboard_GetLastKey();
        case INPUT_LAST_CHAR:
            return Keyboard_GetLastChar();
    }
    return 0;
}

void Set(InputField field, int32_t value) {
    switch (field) {
        case INPUT_MOUSE_BUTTON:
            Mouse_SetButton(value, 0);
            break;
        case INPUT_MOUSE_LAST_BUTTON:
            Mouse_SetLastButton(value, 0);
            break;
        case INPUT_KEY:
            Keyboard_SetKey(value);
            break;
        case INPUT_LAST_KEY:
            Keyboard_SetLastKey(value);
            break;
        case INPUT_LAST_CHAR:
            // The core hands over the first byte already widened to 16 bits.
            g_InputStep.lastChar = g_InputWindow.lastChar = static_cast<uint16_t>(value);
            break;
    }
}
void RawPosition(int device, int* x, int* y) {
    *x = Mouse_GetRawX(device);
    *y = Mouse_GetRawY(device);
}
// mouse_x, mouse_y and the mouse events: the pointer through the views.
bool RoomPosition(int32_t device, double* x, double* y) {
    int rx = 0, ry = 0;
    Mouse_GetRoomPosition(device, &rx, &ry);
    *x = rx;
    *y = ry;
    return true;
}
}  // namespace

void Input_InstallServices() {
    g_InputServices = InputServices{Get, Set, Keyboard_GetString, Keyboard_SetString};
    g_ViewMapping.mouseRaw = RawPosition;
    g_GraphicsServices.mouseRoomPosition = RoomPosition;
}
