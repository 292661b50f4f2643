// What the layer, element, tile map and tile built-ins share: the argument
// count check with its message, the room they act on, and layer and element
// arguments (a layer by name when the argument is a string, else by id).
#pragma once

#include <cstdint>

#include "core/RValue.h"

class CInstance;
struct CLayer;
struct CRoom;
struct LayerElement;

#define LAYER_BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

// False after reporting `message` through the error display (the game goes
// on) when argc is not `need`.
bool LayerArgs_Count(int32_t argc, int32_t need, const char* message);
// The same with the message "<name>() - wrong number of arguments".
bool LayerArgs_CountNamed(int32_t argc, int32_t need, const char* name);
void LayerArgs_ShowError(const char* message);
// Layer_GetTargetRoom.
CRoom* LayerArgs_Room();
CLayer* LayerArgs_Layer(CRoom* room, const RValue* args, int32_t i);
LayerElement* LayerArgs_Element(CRoom* room, const RValue* args, int32_t i, CLayer** layer = nullptr);
// The element when it is of `kind`, else null.
LayerElement* LayerArgs_ElementOfKind(CRoom* room, const RValue* args, int32_t i, uint32_t kind);
// Whether elements made in the room are prepared at once: it is the
// running room.
bool LayerArgs_Prepare(const CRoom* room);
// The element destroyer shared by the element families: destroys whatever
// element the id names (no kind check, no instance destroyed) and an empty
// dynamic layer it leaves.
void LayerArgs_DestroyElement(RValue* result, int32_t argc, RValue* args, const char* name);
