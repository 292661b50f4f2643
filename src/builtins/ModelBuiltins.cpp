// The 3D model built-ins of first-generation projects: a table of models
// (a destroyed model leaves its slot empty for the next create), their
// commands, their text files and buffers, and their drawing. Every
// operation on an index outside the table or an empty slot changes no
// model.
#include <string>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "files/FileLocations.h"
#include "gfx/Model3D.h"

namespace {

constexpr int32_t TABLE_GROWTH = 16;

Model3D** s_Models = nullptr;
int32_t s_Count = 0, s_Capacity = 0;

Model3D* Model(const RValue* args, int32_t argc) {
    const int32_t index = ArgInt(args, argc, 0);
    return index >= 0 && index < s_Count ? s_Models[index] : nullptr;
}

GFX_BUILTIN(F_ModelCreate) {
    int32_t index = 0;
    while (index < s_Count && s_Models[index]) ++index;
    if (index == s_Count) {
        if (s_Count == s_Capacity) {
            s_Capacity += TABLE_GROWTH;
            s_Models = static_cast<Model3D**>(MEMORY_REALLOC(s_Models, static_cast<uint32_t>(s_Capacity * sizeof(Model3D*))));
        }
        ++s_Count;
    }
    s_Models[index] = new Model3D();
    Result_Real(result, index);
}

GFX_BUILTIN(F_ModelDestroy) {
    const int32_t index = ArgInt(args, argc, 0);
    if (index < 0 || index >= s_Count) return;
    delete s_Models[index];
    s_Models[index] = nullptr;
}

GFX_BUILTIN(F_ModelClear) {
    if (Model3D* m = Model(args, argc)) m->Clear();
}

GFX_BUILTIN(F_ModelLoad) {
    ArgText name(args, argc, 1);
    int32_t size = 0;
    uint8_t* bytes = File_LoadFromSaveOrBundle(name.Get(), &size);
    if (!bytes) {
        g_DebugConsole->Output("d3d_model_load - unable to find file %s\n", name.Get());
        Result_Real(result, 0);
        return;
    }
    Result_Real(result, 1);
    if (Model3D* m = Model(args, argc)) m->Parse(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    Memory_Free(bytes);
}

// The file is written as a text stream would write it on the platform the
// format comes from: every line ends in CR LF.
GFX_BUILTIN(F_ModelSave) {
    const Model3D* m = Model(args, argc);
    if (!m) return;
    ArgText name(args, argc, 1);
    const std::string text = m->Format(true, "\r\n");
    File_WriteToSave(name.Get(), text.data(), static_cast<int32_t>(text.size()));
}

GFX_BUILTIN(F_ModelLoadBuffer) {
    g_DebugConsole->Output("Calling d3d_model_load_buffer");
    Model3D* m = Model(args, argc);
    IBuffer* b = Buffer_Get(ArgInt(args, argc, 1));
    if (!m || !b) return;
    m->Parse(reinterpret_cast<const char*>(b->data), static_cast<size_t>(b->size));
}

// Each line goes in as a buffer string (followed by its NUL), and the
// position goes back to the start.
GFX_BUILTIN(F_ModelSaveBuffer) {
    const Model3D* m = Model(args, argc);
    IBuffer* b = Buffer_Get(ArgInt(args, argc, 1));
    if (!m || !b) return;
    const std::string text = m->Format(false, "\n");
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        b->WriteString(text.substr(at, end + 1 - at).c_str());
        at = end + 1;
    }
    b->Seek(BUFFER_SEEK_START, 0);
}

GFX_BUILTIN(F_ModelDraw) {
    Model3D* m = Model(args, argc);
    if (!m) return;
    m->Draw(ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
            argc > 4 ? Value_GetArgPtrOrInt(args, 4) : -1);
}

// A command from the arguments after the model index.
template <int32_t Type>
GFX_BUILTIN(F_ModelAdd) {
    Model3D* m = Model(args, argc);
    if (!m) return;
    ModelCommand c{};
    c.type = Type;
    for (int i = 0; i < 10; ++i) {
        if (ModelCommand_IsWhole(Type, i)) {
            c.whole[i] = (Type == MODEL_CYLINDER || Type == MODEL_CONE) && i == 8 ? (ArgBool(args, argc, i + 1) ? 1 : 0)
                                                                                  : ArgInt(args, argc, i + 1);
            c.values[i] = static_cast<float>(c.whole[i]);
        } else {
            c.values[i] = ArgFloat(args, argc, i + 1);
        }
    }
    m->Add(c);
}

const GfxBuiltin kModels[] = {
    {"d3d_model_create", F_ModelCreate, 0, 1},
    {"d3d_model_destroy", F_ModelDestroy, 1, 1},
    {"d3d_model_clear", F_ModelClear, 1, 1},
    {"d3d_model_load", F_ModelLoad, 2, 1},
    {"d3d_model_save", F_ModelSave, 2, 1},
    {"d3d_model_load_buffer", F_ModelLoadBuffer, 2, 1},
    {"d3d_model_save_buffer", F_ModelSaveBuffer, 2, 1},
    {"d3d_model_draw", F_ModelDraw, 5, 1},
    {"d3d_model_primitive_begin", F_ModelAdd<MODEL_BEGIN>, 2, 1},
    {"d3d_model_primitive_end", F_ModelAdd<MODEL_END>, 1, 1},
    {"d3d_model_vertex", F_ModelAdd<MODEL_VERTEX>, 4, 1},
    {"d3d_model_vertex_color", F_ModelAdd<MODEL_VERTEX_COLOUR>, 6, 1},
    {"d3d_model_vertex_colour", F_ModelAdd<MODEL_VERTEX_COLOUR>, 6, 1},
    {"d3d_model_vertex_texture", F_ModelAdd<MODEL_VERTEX_TEXTURE>, 6, 1},
    {"d3d_model_vertex_texture_color", F_ModelAdd<MODEL_VERTEX_TEXTURE_COLOUR>, 8, 1},
    {"d3d_model_vertex_texture_colour", F_ModelAdd<MODEL_VERTEX_TEXTURE_COLOUR>, 8, 1},
    {"d3d_model_vertex_normal", F_ModelAdd<MODEL_VERTEX_NORMAL>, 7, 1},
    {"d3d_model_vertex_normal_color", F_ModelAdd<MODEL_VERTEX_NORMAL_COLOUR>, 9, 1},
    {"d3d_model_vertex_normal_colour", F_ModelAdd<MODEL_VERTEX_NORMAL_COLOUR>, 9, 1},
    {"d3d_model_vertex_normal_texture", F_ModelAdd<MODEL_VERTEX_NORMAL_TEXTURE>, 9, 1},
    {"d3d_model_vertex_normal_texture_color", F_ModelAdd<MODEL_VERTEX_NORMAL_TEXTURE_COLOUR>, 11, 1},
    {"d3d_model_vertex_normal_texture_colour", F_ModelAdd<MODEL_VERTEX_NORMAL_TEXTURE_COLOUR>, 11, 1},
    {"d3d_model_block", F_ModelAdd<MODEL_BLOCK>, 9, 1},
    {"d3d_model_cylinder", F_ModelAdd<MODEL_CYLINDER>, 11, 1},
    {"d3d_model_cone", F_ModelAdd<MODEL_CONE>, 11, 1},
    {"d3d_model_ellipsoid", F_ModelAdd<MODEL_ELLIPSOID>, 10, 1},
    {"d3d_model_wall", F_ModelAdd<MODEL_WALL>, 9, 1},
    {"d3d_model_floor", F_ModelAdd<MODEL_FLOOR>, 9, 1},
};

}  // namespace

void ModelBuiltins_Register() { Gfx_AddBuiltins(kModels); }

void ModelBuiltins_FreeAll() {
    for (int32_t i = 0; i < s_Count; ++i) delete s_Models[i];
    Memory_Free(s_Models);
    s_Models = nullptr;
    s_Count = s_Capacity = 0;
}
