// The interaction family's built-ins: keyboard checks and the key map, the
// mouse buttons and wheel, clearing input, the legacy keyboard routines, the
// per-device mouse queries, the virtual keys and the file-name dialogs.
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;

// The interaction registrar (its dialog, splash, highscore and message
// entries belong to the interaction dialogs). Reads the version-2 flag of
// the game: joysticks for older games, the on-screen keyboard and the
// gestures for version-2 ones.
void Interaction_RegisterBuiltins();

// The rows of the interaction dialogs (messages, questions, text input,
// splash, highscores) and the GPIO rows, registered in their places by the
// registrar; installed by their owner, null while it is not built.
extern void (*g_InteractionDialogRows)();
extern void (*g_InteractionGpioRows)();

// Routines the platform registrar registers as well, under their own names
// and the Zuvo_* aliases.
void F_DeviceMouseCheckButton(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeviceMouseCheckButtonPressed(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                     RValue* args);
void F_DeviceMouseCheckButtonReleased(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                      RValue* args);
void F_DeviceMouseX(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeviceMouseY(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeviceMouseRawX(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeviceMouseRawY(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeviceMouseXToGui(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeviceMouseYToGui(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VirtualKeyAdd(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VirtualKeyDelete(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VirtualKeyShow(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VirtualKeyHide(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
