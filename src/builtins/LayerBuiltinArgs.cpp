#include "builtins/LayerBuiltinArgs.h"

#include <string>

#include "builtins/BuiltinArgs.h"
#include "runner/Layer.h"
#include "vm/Room.h"
#include "vm/Services.h"

bool LayerArgs_Count(int32_t argc, int32_t need, const char* message) {
    if (argc == need) return true;
    LayerArgs_ShowError(message);
    return false;
}

bool LayerArgs_CountNamed(int32_t argc, int32_t need, const char* name) {
    if (argc == need) return true;
    LayerArgs_ShowError((std::string(name) + "() - wrong number of arguments").c_str());
    return false;
}

void LayerArgs_ShowError(const char* message) { Vm_ShowError(message, false); }

CRoom* LayerArgs_Room() { return Layer_GetTargetRoom(); }

CLayer* LayerArgs_Layer(CRoom* room, const RValue* args, int32_t i) {
    if (Value_Kind(&args[i]) == VALUE_STRING) {
        ArgText name(args, i + 1, i);
        return Layer_FindByName(room, name.Get());
    }
    return Layer_FindById(room, Value_GetArgInt32(args, i));
}

LayerElement* LayerArgs_Element(CRoom* room, const RValue* args, int32_t i, CLayer** layer) {
    return Layer_FindElement(room, Value_GetArgInt32(args, i), layer);
}

LayerElement* LayerArgs_ElementOfKind(CRoom* room, const RValue* args, int32_t i, uint32_t kind) {
    LayerElement* e = LayerArgs_Element(room, args, i);
    return e && e->kind == kind ? e : nullptr;
}

bool LayerArgs_Prepare(const CRoom* room) { return room == g_CurrentRoom; }

void LayerArgs_DestroyElement(RValue* result, int32_t argc, RValue* args, const char* name) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, name)) return;
    CRoom* room = LayerArgs_Room();
    CLayer* layer = nullptr;
    LayerElement* e = room ? LayerArgs_Element(room, args, 0, &layer) : nullptr;
    if (!e) return;
    Layer_DestroyElement(room, layer, e, false);
    if (layer && layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}
