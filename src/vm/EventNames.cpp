#include "vm/EventNames.h"

#include <cstdio>

#include "vm/Object.h"

namespace {

char s_EventText[512];
char s_KeyText[64];

const char UNKNOWN[] = "<unknown>";

struct Named {
    int32_t code;
    const char* name;
};

const char* Lookup(const Named* table, int n, int32_t code) {
    for (int i = 0; i < n; ++i)
        if (table[i].code == code) return table[i].name;
    return UNKNOWN;
}

constexpr Named SPECIAL_KEYS[] = {
    {0, "<no key>"},   {1, "<any key>"},   {8, "<Backspace>"}, {9, "<Tab>"},       {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},     {18, "<Alt>"},      {27, "<Escape>"},   {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},     {36, "<Home>"},     {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},    {40, "<Down>"},     {45, "<Insert>"},   {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"},  {109, "Keypad -"},  {110, "Keypad ."},  {111, "Keypad /"},
};

constexpr Named MOUSE_EVENTS[] = {
    {0, "Left Button"},          {1, "Right Button"},          {2, "Middle Button"},
    {3, "No Button"},            {4, "Left Pressed"},          {5, "Right Pressed"},
    {6, "Middle Pressed"},       {7, "Left Released"},         {8, "Right Released"},
    {9, "Middle Released"},      {10, "Mouse Enter"},          {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},     {17, "Joystick 1 Right"},     {18, "Joystick 1 Up"},
    {19, "Joystick 1 Down"},     {31, "Joystick 2 Left"},      {32, "Joystick 2 Right"},
    {33, "Joystick 2 Up"},       {34, "Joystick 2 Down"},      {50, "Glob Left Button"},
    {51, "Glob Right Button"},   {52, "Glob Middle Button"},   {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"},  {55, "Glob Middle Pressed"},  {56, "Glob Left Released"},
    {57, "Glob Right Released"}, {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},
    {61, "Mouse Wheel Down"},
};

constexpr const char* JOYSTICK_BUTTONS[2][8] = {
    {"Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3", "Joystick 1 Button 4",
     "Joystick 1 Button 5", "Joystick 1 Button 6", "Joystick 1 Button 7", "Joystick 1 Button 8"},
    {"Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3", "Joystick 2 Button 4",
     "Joystick 2 Button 5", "Joystick 2 Button 6", "Joystick 2 Button 7", "Joystick 2 Button 8"},
};

constexpr Named OTHER_EVENTS[] = {
    {0, "Outside Room"},  {1, "Intersect Boundary"}, {2, "Game Start"},     {3, "Game End"},
    {4, "Room Start"},    {5, "Room End"},           {6, "No More Lives"},  {7, "Animation End"},
    {8, "End Of Path"},   {9, "No More Health"},     {30, "Close Button"},  {58, "Animation Update"},
};

constexpr const char* USER_EVENTS[16] = {
    "User Defined 0",  "User Defined 1",  "User Defined 2",  "User Defined 3",
    "User Defined 4",  "User Defined 5",  "User Defined 6",  "User Defined 7",
    "User Defined 8",  "User Defined 9",  "User Defined 10", "User Defined 11",
    "User Defined 12", "User Defined 13", "User Defined 14", "User Defined 15",
};
constexpr const char* OUTSIDE_VIEWS[8] = {"Outside View 0", "Outside View 1", "Outside View 2", "Outside View 3",
                                          "Outside View 4", "Outside View 5", "Outside View 6", "Outside View 7"};
constexpr const char* BOUNDARY_VIEWS[8] = {"Boundary View 0", "Boundary View 1", "Boundary View 2",
                                           "Boundary View 3", "Boundary View 4", "Boundary View 5",
                                           "Boundary View 6", "Boundary View 7"};

constexpr Named ASYNC_EVENTS[] = {
    {60, "Image Loaded"}, {61, "Sound Loaded"}, {62, "HTTP"},      {63, "Dialog"},
    {67, "Cloud"},        {68, "Networking"},   {69, "Steam"},     {70, "Social"},
    {71, "Push"},         {72, "Save-Load"},    {73, "Audio Recording"},
    {74, "Audio Playback"}, {75, "System Event"},
};

template <size_t N>
const char* Lookup(const Named (&table)[N], int32_t code) {
    return Lookup(table, static_cast<int>(N), code);
}

}  // namespace

const char* Key_GetName(int32_t code) {
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))
        std::snprintf(s_KeyText, sizeof s_KeyText, "%c-key", static_cast<char>(code));
    else if (code >= 96 && code <= 105)
        std::snprintf(s_KeyText, sizeof s_KeyText, "Keypad-%d", code - 96);
    else if (code >= 112 && code <= 123)
        std::snprintf(s_KeyText, sizeof s_KeyText, "F%d", code - 111);
    else
        std::snprintf(s_KeyText, sizeof s_KeyText, "%s", Lookup(SPECIAL_KEYS, code));
    return s_KeyText;
}

const char* MouseEvent_GetName(int32_t sub) {
    if (sub >= 21 && sub <= 28) return JOYSTICK_BUTTONS[0][sub - 21];
    if (sub >= 36 && sub <= 43) return JOYSTICK_BUTTONS[1][sub - 36];
    return Lookup(MOUSE_EVENTS, sub);
}

const char* OtherEvent_GetName(int32_t sub) {
    if (sub >= 10 && sub <= 25) return USER_EVENTS[sub - 10];
    if (sub >= 40 && sub <= 47) return OUTSIDE_VIEWS[sub - 40];
    if (sub >= 50 && sub <= 57) return BOUNDARY_VIEWS[sub - 50];
    return Lookup(OTHER_EVENTS, sub);
}

const char* AsyncEvent_GetName(int32_t sub) { return Lookup(ASYNC_EVENTS, sub); }

const char* Event_GetName(int32_t kind, int32_t sub) {
    char* t = s_EventText;
    const size_t n = sizeof s_EventText;
    switch (kind) {
        case EVENT_CREATE: std::snprintf(t, n, "Create Event"); break;
        case EVENT_DESTROY: std::snprintf(t, n, "Destroy Event"); break;
        case EVENT_ALARM: std::snprintf(t, n, "Alarm Event for alarm %d", sub); break;
        case EVENT_STEP: std::snprintf(t, n, " Step Event%d", sub); break;
        case EVENT_COLLISION: std::snprintf(t, n, " Step Event%s", Object_GetName(sub)); break;
        case EVENT_KEYBOARD: std::snprintf(t, n, "Keyboard Event for %s Key", Key_GetName(sub)); break;
        case EVENT_MOUSE: std::snprintf(t, n, "Mouse Event for %s", MouseEvent_GetName(sub)); break;
        case EVENT_OTHER:
            if (sub >= 60)
                std::snprintf(t, n, "Async Event: %s", AsyncEvent_GetName(sub));
            else
                std::snprintf(t, n, "Other Event: %s", OtherEvent_GetName(sub));
            break;
        case EVENT_DRAW: std::snprintf(t, n, "Draw Event"); break;
        case EVENT_KEYPRESS: std::snprintf(t, n, "Key Press Event for %s Key", Key_GetName(sub)); break;
        case EVENT_KEYRELEASE: std::snprintf(t, n, "Key Release Event for %s Key", Key_GetName(sub)); break;
        case EVENT_PRECREATE: std::snprintf(t, n, "PreCreate Event"); break;
        default: std::snprintf(t, n, "<Unknown Event>"); break;
    }
    return s_EventText;
}
