// The gpu_* built-ins of version-2 projects: render and sampler states
// read and written through the requested GPU state, the state stack, and
// the whole state exported to and imported from a ds_map under fixed key
// names (render keys as they are, sampler keys with the stage number
// after them). Wrong argument counts are reported without ending the game
// and change nothing.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Array.h"
#include "core/ValueConvert.h"
#include "core/Console.h"
#include "core/DsCommon.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/NumberCast.h"
#include "gfx/Colour.h"
#include "gfx/GPUState.h"
#include "vm/Services.h"

namespace {

enum StateKind { STATE_INT, STATE_FLOAT };
struct StateName {
    const char* key;
    int index;
    StateKind kind;
};

const StateName kRenderStates[] = {
    {"blendenable", 12, STATE_INT},    {"ztestenable", 1, STATE_INT},       {"zfunc", 9, STATE_INT},
    {"zwriteenable", 4, STATE_INT},    {"fogenable", 13, STATE_INT},        {"fogcolor", 15, STATE_INT},
    {"fogstart", 17, STATE_FLOAT},     {"fogend", 18, STATE_FLOAT},         {"cullmode", 8, STATE_INT},
    {"srcblend", 6, STATE_INT},        {"destblend", 7, STATE_INT},         {"srcblendalpha", 34, STATE_INT},
    {"destblendalpha", 35, STATE_INT}, {"sepalphaenable", 33, STATE_INT},   {"colorwriteenable", 24, STATE_INT},
    {"alphatestenable", 5, STATE_INT}, {"alphatestref", 10, STATE_INT},     {"alphatestfunc", 11, STATE_INT},
};
const StateName kSamplerStates[] = {
    {"magfilter", 0, STATE_INT}, {"minfilter", 1, STATE_INT}, {"mipfilter", 4, STATE_INT},
    {"addressu", 2, STATE_INT},  {"addressv", 3, STATE_INT},  {"mipmip", 5, STATE_FLOAT},
    {"maxmip", 6, STATE_FLOAT},  {"mipbias", 7, STATE_FLOAT}, {"maxaniso", 8, STATE_INT},
    {"mipenable", 9, STATE_INT},
};

float BitsToFloat(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
int32_t FloatToBits(float f) {
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
double StateValue(int32_t bits, StateKind kind) {
    return kind == STATE_FLOAT ? static_cast<double>(BitsToFloat(bits)) : static_cast<double>(static_cast<uint32_t>(bits));
}

void Report(const std::string& message) { Vm_ReportError(message.c_str(), false); }

// A setter's start: the result -1, then the count.
bool SetterCount(RValue* result, int32_t argc, int32_t need, const std::string& message) {
    Result_Real(result, -1);
    if (argc == need) return true;
    Report(message);
    return false;
}

std::string BoolSetterMessage(const char* name) {
    // The form feed stands where the original text had one between "true"
    // and "alse".
    return std::string(name) + "() - wrong number of parameters (takes a single true\false parameter)";
}

// ---------------------------------------------------------------- render-state setters
#define BOOL_SETTER(fn, name, index)                                                   \
    GFX_BUILTIN(fn) {                                                                  \
        if (!SetterCount(result, argc, 1, BoolSetterMessage(name))) return;            \
        GPUState_SetRenderState(index, ArgBool(args, argc, 0) ? 1 : 0);                \
    }
#define INT_SETTER(fn, name, index)                                                                       \
    GFX_BUILTIN(fn) {                                                                                     \
        if (!SetterCount(result, argc, 1, std::string(name) + "() - should be passed a single parameter")) \
            return;                                                                                       \
        GPUState_SetRenderState(index, ArgInt(args, argc, 0));                                            \
    }

BOOL_SETTER(F_GpuSetBlendEnable, "gpu_set_blendenable", 12)
BOOL_SETTER(F_GpuSetZTestEnable, "gpu_set_ztestenable", 1)
BOOL_SETTER(F_GpuSetZWriteEnable, "gpu_set_zwriteenable", 4)
BOOL_SETTER(F_GpuSetAlphaTestEnable, "gpu_set_alphatestenable", 5)
INT_SETTER(F_GpuSetZFunc, "gpu_set_zfunc", 9)
INT_SETTER(F_GpuSetCullMode, "gpu_set_cullmode", 8)
INT_SETTER(F_GpuSetAlphaTestRef, "gpu_set_alphatestref", 10)
INT_SETTER(F_GpuSetAlphaTestFunc, "gpu_set_alphatestfunc", 11)

// The values of a setter that takes them separately or as one array of
// exactly `n` (at least `n` with `atLeast`); false after the message.
bool Values(int32_t argc, const RValue* args, int n, bool atLeast, const std::string& countMessage,
            const std::string& arrayMessage, double* out) {
    if (argc == 1) {
        const RValue* a = &args[0];
        const int32_t length =
            Value_Kind(a) == VALUE_ARRAY && a->arr && a->arr->rowCount > 0 ? a->arr->rows[0].length : -1;
        if (length < 0 || (atLeast ? length < n : length != n)) {
            Report(arrayMessage);
            return false;
        }
        for (int i = 0; i < n; ++i) out[i] = Value_ToReal(&a->arr->rows[0].values[i]);
        return true;
    }
    if (argc != n) {
        Report(countMessage);
        return false;
    }
    for (int i = 0; i < n; ++i) out[i] = Value_GetArgReal(args, i);
    return true;
}

int32_t Int(double d) { return Number_TruncToInt32(d); }

GFX_BUILTIN(F_GpuSetFog) {
    Result_Real(result, -1);
    double v[4];
    if (!Values(argc, args, 4, false,
                "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                "gpu_set_fog() - invalid array (must be 4 values)", v))
        return;
    const int32_t enable = Int(v[0]);
    GPUState_SetRenderState(13, enable);
    if (enable == 0) return;
    GPUState_SetRenderState(15, static_cast<int32_t>(Graphics_ColourToARGBByte(static_cast<uint32_t>(Int(v[1])), 255)));
    GPUState_SetRenderState(17, FloatToBits(static_cast<float>(v[2])));
    GPUState_SetRenderState(18, FloatToBits(static_cast<float>(v[3])));
}

void SetBlend(int32_t src, int32_t dest, int32_t srcAlpha, int32_t destAlpha, bool separate) {
    GPUState_SetRenderState(6, src);
    GPUState_SetRenderState(7, dest);
    GPUState_SetRenderState(34, srcAlpha);
    GPUState_SetRenderState(35, destAlpha);
    GPUState_SetRenderState(33, separate ? 1 : 0);
}

GFX_BUILTIN(F_GpuSetBlendMode) {
    if (!SetterCount(result, argc, 1, "gpu_set_blendmode() - should be passed a single parameter")) return;
    int32_t src = 5, dest = 6;
    switch (ArgInt(args, argc, 0)) {
        case 1: dest = 2; break;
        case 2: dest = 4; break;
        case 3: src = 1, dest = 4; break;
        default: break;
    }
    SetBlend(src, dest, src, dest, false);
}

GFX_BUILTIN(F_GpuSetBlendModeExt) {
    Result_Real(result, -1);
    double v[2];
    if (!Values(argc, args, 2, true, "gpu_set_blendmode_ext() - should be passed two parameters",
                "gpu_set_blendmode_ext() - invalid array (must be 2 values)", v))
        return;
    SetBlend(Int(v[0]), Int(v[1]), Int(v[0]), Int(v[1]), false);
}

GFX_BUILTIN(F_GpuSetBlendModeExtSepAlpha) {
    Result_Real(result, -1);
    double v[4];
    if (!Values(argc, args, 4, false, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)", v))
        return;
    SetBlend(Int(v[0]), Int(v[1]), Int(v[2]), Int(v[3]), true);
}

GFX_BUILTIN(F_GpuSetColourWriteEnable) {
    Result_Real(result, -1);
    double v[4];
    if (!Values(argc, args, 4, false, "gpu_set_colourwriteenable() - should be passed four parameters",
                "gpu_set_colourwriteenable() - invalid array (must be 4 values)", v))
        return;
    int32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (Int(v[i]) != 0) mask |= 1 << i;
    GPUState_SetRenderState(24, mask);
}

// ---------------------------------------------------------------- sampler-state setters
// A sampler setter: the plain form on every stage, the _ext form on one
// (a stage outside 0..7 does nothing). `Write` stores the value.
template <typename Write>
void Sampler(RValue* result, int32_t argc, RValue* args, bool ext, const char* plain, const char* extended,
             const char* extNeed, Write write) {
    Result_Real(result, -1);
    if (argc != (ext ? 2 : 1)) {
        Report(ext ? std::string(extended) + "() - incorrect number of parameters, should be (stage," + extNeed + ")"
                   : std::string(plain) + "() - should be passed a single parameter");
        return;
    }
    if (!ext) {
        // A value the setter refuses stops at the first stage, said once.
        for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage)
            if (!write(stage, args, 0)) break;
        return;
    }
    const int32_t stage = ArgInt(args, argc, 0);
    if (stage >= 0 && stage < GPU_SAMPLER_STAGES) write(stage, args, 1);
}

#define SAMPLER_SETTERS(fn, plain, extended, need, stmt)                                           \
    GFX_BUILTIN(fn) {                                                                               \
        Sampler(result, argc, args, false, plain, extended, need,                                   \
                [](int stage, const RValue* a, int i) -> bool { stmt; return true; });                \
    }                                                                                               \
    GFX_BUILTIN(fn##Ext) {                                                                          \
        Sampler(result, argc, args, true, plain, extended, need,                                    \
                [](int stage, const RValue* a, int i) -> bool { stmt; return true; });                \
    }

SAMPLER_SETTERS(F_GpuSetTexFilter, "gpu_set_texfilter", "gpu_set_texfilter_ext", "linear", {
    const int32_t v = Value_GetArgBool(a, i) ? 1 : 0;
    GPUState_SetSamplerState(stage, 0, v);
    GPUState_SetSamplerState(stage, 1, v);
})
SAMPLER_SETTERS(F_GpuSetTexRepeat, "gpu_set_texrepeat", "gpu_set_texrepeat_ext", "repeat", {
    const int32_t v = Value_GetArgBool(a, i) ? 0 : 1;
    GPUState_SetSamplerState(stage, 2, v);
    GPUState_SetSamplerState(stage, 3, v);
})
SAMPLER_SETTERS(F_GpuSetTexMipFilter, "gpu_set_texmipfilter", "gpu_set_texmipfilter_ext", "filter",
                GPUState_SetSamplerState(stage, 4, Value_GetArgInt32(a, i)))
SAMPLER_SETTERS(F_GpuSetTexMipBias, "gpu_set_texmipbias", "gpu_set_texmipbias_ext", "bias",
                GPUState_SetSamplerState(stage, 7, FloatToBits(Value_GetArgFloat(a, i))))
SAMPLER_SETTERS(F_GpuSetTexMinMip, "gpu_set_texminmip", "gpu_set_texminmip_ext", "minmip",
                GPUState_SetSamplerState(stage, 5, FloatToBits(Value_GetArgFloat(a, i))))
SAMPLER_SETTERS(F_GpuSetTexMaxMip, "gpu_set_texmaxmip", "gpu_set_texmaxmip_ext", "maxmip",
                GPUState_SetSamplerState(stage, 6, FloatToBits(Value_GetArgFloat(a, i))))
SAMPLER_SETTERS(F_GpuSetTexMipEnable, "gpu_set_texmipenable", "gpu_set_texmipenable_ext", "mipenable",
                GPUState_SetSamplerState(stage, 9, Value_GetArgInt32(a, i)))
SAMPLER_SETTERS(F_GpuSetTexMaxAniso, "gpu_set_texmaxaniso", "gpu_set_texmaxaniso_ext", "maxaniso", {
    const int32_t v = Value_GetArgInt32(a, i);
    if (v < 1 || v > 16) {
        g_DebugConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
        return false;
    }
    GPUState_SetSamplerState(stage, 8, v);
})

// ---------------------------------------------------------------- getters
bool GetterCount(RValue* result, double initial, int32_t argc, int32_t need, const std::string& message) {
    Result_Real(result, initial);
    if (argc == need) return true;
    Report(message);
    return false;
}
std::string NoArguments(const char* name) { return std::string(name) + "() - shouldn't take any arguments"; }

template <int Index>
GFX_BUILTIN(F_GpuGetFlag) {
    static const char* const names[] = {nullptr, "gpu_get_ztestenable", nullptr, nullptr, "gpu_get_zwriteenable",
                                        "gpu_get_alphatestenable", nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, "gpu_get_blendenable"};
    if (!GetterCount(result, 0, argc, 0, NoArguments(names[Index]))) return;
    Result_Real(result, GPUState_GetRenderState(Index) != 0 ? 1 : 0);
}

#define STATE_GETTER(fn, name, index)                                                                        \
    GFX_BUILTIN(fn) {                                                                                        \
        if (!GetterCount(result, 0, argc, 0, NoArguments(name))) return;                                     \
        Result_Real(result, static_cast<uint32_t>(GPUState_GetRenderState(index)));                         \
    }
STATE_GETTER(F_GpuGetZFunc, "gpu_get_zfunc", 9)
STATE_GETTER(F_GpuGetCullMode, "gpu_get_cullmode", 8)
STATE_GETTER(F_GpuGetAlphaTestRef, "gpu_get_alphatestref", 10)
STATE_GETTER(F_GpuGetAlphaTestFunc, "gpu_get_alphatestfunc", 11)
STATE_GETTER(F_GpuGetBlendModeSrc, "gpu_get_blendmode_src", 6)
STATE_GETTER(F_GpuGetBlendModeDest, "gpu_get_blendmode_dest", 7)
STATE_GETTER(F_GpuGetBlendModeSrcAlpha, "gpu_get_blendmode_srcalpha", 34)
STATE_GETTER(F_GpuGetBlendModeDestAlpha, "gpu_get_blendmode_destalpha", 35)

GFX_BUILTIN(F_GpuGetBlendMode) {
    if (!GetterCount(result, -1, argc, 0, NoArguments("gpu_get_blendmode"))) return;
    const int32_t src = GPUState_GetRenderState(6), dest = GPUState_GetRenderState(7);
    if (src != GPUState_GetRenderState(34) || dest != GPUState_GetRenderState(35)) return;
    if (src == 5 && dest == 2) Result_Real(result, 1);
    else if (src == 5 && dest == 4) Result_Real(result, 2);
    else if (src == 1 && dest == 4) Result_Real(result, 3);
    else if (src == 5 && dest == 6) Result_Real(result, 0);
}

void StateArray(RValue* result, std::initializer_list<int> indices) {
    double v[4];
    int n = 0;
    for (int i : indices) v[n++] = static_cast<uint32_t>(GPUState_GetRenderState(i));
    Value_MakeRealArray(result, n, v);
}
GFX_BUILTIN(F_GpuGetBlendModeExt) {
    if (GetterCount(result, -1, argc, 0, NoArguments("gpu_get_blendmode_ext"))) StateArray(result, {6, 7});
}
GFX_BUILTIN(F_GpuGetBlendModeExtSepAlpha) {
    if (GetterCount(result, -1, argc, 0, NoArguments("gpu_get_blendmode_ext_sepalpha")))
        StateArray(result, {6, 7, 34, 35});
}
GFX_BUILTIN(F_GpuGetColourWriteEnable) {
    if (!GetterCount(result, 0, argc, 0, NoArguments("gpu_get_colorwriteenable_r"))) return;
    const int32_t mask = GPUState_GetRenderState(24);
    const double v[4] = {double(mask & 1), double((mask >> 1) & 1), double((mask >> 2) & 1), double((mask >> 3) & 1)};
    Value_MakeRealArray(result, 4, v);
}
GFX_BUILTIN(F_GpuGetFog) {
    const double v[4] = {GPUState_GetRenderState(13) != 0 ? 1.0 : 0.0,
                         static_cast<double>(static_cast<uint32_t>(GPUState_GetRenderState(15))),
                         BitsToFloat(GPUState_GetRenderState(17)), BitsToFloat(GPUState_GetRenderState(18))};
    Value_MakeRealArray(result, 4, v);
}

// A sampler getter of stage 0, or of the given stage (_ext; outside 0..7
// the initial value stays).
template <typename Read>
void SamplerGet(RValue* result, int32_t argc, RValue* args, bool ext, double initial, const std::string& message,
                Read read) {
    if (!GetterCount(result, initial, argc, ext ? 1 : 0, message)) return;
    const int32_t stage = ext ? ArgInt(args, argc, 0) : 0;
    if (stage >= 0 && stage < GPU_SAMPLER_STAGES) Result_Real(result, read(stage));
}

#define SAMPLER_GETTERS(fn, initial, plainMessage, extMessage, expr)                                             \
    GFX_BUILTIN(fn) { SamplerGet(result, argc, args, false, initial, plainMessage, [](int s) -> double { return expr; }); } \
    GFX_BUILTIN(fn##Ext) { SamplerGet(result, argc, args, true, initial, extMessage, [](int s) -> double { return expr; }); }

SAMPLER_GETTERS(F_GpuGetTexFilter, 0, "gpu_get_texfilter() - shouldn't take any arguments",
                "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
                GPUState_GetSamplerState(s, 0) == 1 ? 1 : 0)
SAMPLER_GETTERS(F_GpuGetTexRepeat, 0, "gpu_get_texrepeat() - shouldn't take any arguments",
                "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index",
                GPUState_GetSamplerState(s, 2) == 0 ? 1 : 0)
SAMPLER_GETTERS(F_GpuGetTexMipFilter, -1, "gpu_get_texmipfilter() - shouldn't take any arguments",
                "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index",
                GPUState_GetSamplerState(s, 4))
SAMPLER_GETTERS(F_GpuGetTexMipBias, -1, "gpu_get_texmipbias() - shouldn't take any parameters",
                "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index",
                BitsToFloat(GPUState_GetSamplerState(s, 7)))
SAMPLER_GETTERS(F_GpuGetTexMinMip, -1, "gpu_get_texminmip() - shouldn't take any parameters",
                "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index",
                BitsToFloat(GPUState_GetSamplerState(s, 5)))
SAMPLER_GETTERS(F_GpuGetTexMaxMip, -1, "gpu_get_texmaxmip() - shouldn't take any parameters",
                "gpu_get_texmaxmip_ext() - should take stage index", BitsToFloat(GPUState_GetSamplerState(s, 6)))
SAMPLER_GETTERS(F_GpuGetTexMaxAniso, -1, "gpu_get_texmaxaniso() - shouldn't take any parameters",
                "gpu_get_texmaxaniso_ext() - should take stage index", GPUState_GetSamplerState(s, 8))
SAMPLER_GETTERS(F_GpuGetTexMipEnable, -1, "gpu_get_texmipenable() - shouldn't take any parameters",
                "gpu_get_texmipenable_ext() - should take stage index", GPUState_GetSamplerState(s, 9))

// ---------------------------------------------------------------- the stack and whole states
GFX_BUILTIN(F_GpuPushState) { GPUState_Push(); }
GFX_BUILTIN(F_GpuPopState) { GPUState_Pop(); }

GFX_BUILTIN(F_GpuGetState) {
    Result_Real(result, -1);
    DsLockGuard lock;
    const int32_t index = DS_MapCreateWithEntries(0, nullptr);
    CDS_Map* map = DS_GetMap(index);
    if (!map) return;
    for (const StateName& s : kRenderStates)
        map->AddNamed(s.key, StateValue(GPUState_GetRenderState(s.index), s.kind), nullptr);
    for (const StateName& s : kSamplerStates) {
        for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage) {
            char key[32];
            std::snprintf(key, sizeof key, "%s%d", s.key, stage);
            map->AddNamed(key, StateValue(GPUState_GetSamplerState(stage, s.index), s.kind), nullptr);
        }
    }
    Result_Real(result, index);
}

int32_t StateBits(const RValue* value, StateKind kind) {
    return kind == STATE_FLOAT ? FloatToBits(Value_GetArgFloat(value, 0)) : Value_GetArgInt32(value, 0);
}

GFX_BUILTIN(F_GpuSetState) {
    Result_Real(result, -1);
    if (argc != 1) {
        Report("gpu_set_state() - wrong number of arguments - should take ds_map");
        return;
    }
    DsLockGuard lock;
    CDS_Map* map = DS_GetMap(ArgInt(args, argc, 0));
    if (!map) {
        Report("gpu_set_state() - ds_map index is invalid");
        return;
    }
    for (DsMapNode* node = map->FirstNode(); node; node = map->NextNode(node)) {
        CDS_MapEntry* e = &node->entry;
        if (Value_Kind(&e->key) != VALUE_STRING || !e->key.str) continue;
        const char* key = e->key.str->text;
        bool done = false;
        for (const StateName& s : kRenderStates) {
            if (std::strcmp(key, s.key) == 0) {
                GPUState_SetRenderState(s.index, StateBits(&e->value, s.kind));
                done = true;
                break;
            }
        }
        if (done) continue;
        for (const StateName& s : kSamplerStates) {
            const size_t n = std::strlen(s.key);
            if (std::strncmp(key, s.key, n) != 0) continue;
            const int stage = std::atoi(key + n);
            if (stage >= 0 && stage < GPU_SAMPLER_STAGES)
                GPUState_SetSamplerState(stage, s.index, StateBits(&e->value, s.kind));
            break;
        }
    }
}

const GfxBuiltin kGpu[] = {
    {"gpu_set_blendenable", F_GpuSetBlendEnable, 1, 1},
    {"gpu_set_ztestenable", F_GpuSetZTestEnable, 1, 1},
    {"gpu_set_zfunc", F_GpuSetZFunc, 1, 1},
    {"gpu_set_zwriteenable", F_GpuSetZWriteEnable, 1, 1},
    {"gpu_set_cullmode", F_GpuSetCullMode, 1, 1},
    {"gpu_set_blendmode", F_GpuSetBlendMode, 1, 1},
    {"gpu_set_blendmode_ext", F_GpuSetBlendModeExt, -1, 1},
    {"gpu_set_blendmode_ext_sepalpha", F_GpuSetBlendModeExtSepAlpha, -1, 1},
    {"gpu_set_colorwriteenable", F_GpuSetColourWriteEnable, -1, 1},
    {"gpu_set_colourwriteenable", F_GpuSetColourWriteEnable, -1, 1},
    {"gpu_set_alphatestenable", F_GpuSetAlphaTestEnable, 1, 1},
    {"gpu_set_alphatestref", F_GpuSetAlphaTestRef, 1, 1},
    {"gpu_set_alphatestfunc", F_GpuSetAlphaTestFunc, 1, 1},
    {"gpu_set_texfilter", F_GpuSetTexFilter, 1, 1},
    {"gpu_set_tex_filter", F_GpuSetTexFilter, 1, 1},
    {"gpu_set_texfilter_ext", F_GpuSetTexFilterExt, 2, 1},
    {"gpu_set_tex_filter_ext", F_GpuSetTexFilterExt, 2, 1},
    {"gpu_set_texrepeat", F_GpuSetTexRepeat, 1, 1},
    {"gpu_set_tex_repeat", F_GpuSetTexRepeat, 1, 1},
    {"gpu_set_texrepeat_ext", F_GpuSetTexRepeatExt, 2, 1},
    {"gpu_set_tex_repeat_ext", F_GpuSetTexRepeatExt, 2, 1},
    {"gpu_set_tex_mip_filter", F_GpuSetTexMipFilter, 1, 1},
    {"gpu_set_tex_mip_filter_ext", F_GpuSetTexMipFilterExt, 2, 1},
    {"gpu_set_tex_mip_bias", F_GpuSetTexMipBias, 1, 1},
    {"gpu_set_tex_mip_bias_ext", F_GpuSetTexMipBiasExt, 2, 1},
    {"gpu_set_tex_min_mip", F_GpuSetTexMinMip, 1, 1},
    {"gpu_set_tex_min_mip_ext", F_GpuSetTexMinMipExt, 2, 1},
    {"gpu_set_tex_max_mip", F_GpuSetTexMaxMip, 1, 1},
    {"gpu_set_tex_max_mip_ext", F_GpuSetTexMaxMipExt, 2, 1},
    {"gpu_set_tex_max_aniso", F_GpuSetTexMaxAniso, 1, 1},
    {"gpu_set_tex_max_aniso_ext", F_GpuSetTexMaxAnisoExt, 2, 1},
    {"gpu_set_tex_mip_enable", F_GpuSetTexMipEnable, 1, 1},
    {"gpu_set_tex_mip_enable_ext", F_GpuSetTexMipEnableExt, 2, 1},
    {"gpu_set_fog", F_GpuSetFog, -1, 1},
    {"gpu_get_blendenable", F_GpuGetFlag<12>, 0, 1},
    {"gpu_get_ztestenable", F_GpuGetFlag<1>, 0, 1},
    {"gpu_get_zfunc", F_GpuGetZFunc, 0, 1},
    {"gpu_get_cullmode", F_GpuGetCullMode, 0, 1},
    {"gpu_get_blendmode", F_GpuGetBlendMode, 0, 1},
    {"gpu_get_blendmode_ext", F_GpuGetBlendModeExt, 0, 1},
    {"gpu_get_blendmode_ext_sepalpha", F_GpuGetBlendModeExtSepAlpha, 0, 1},
    {"gpu_get_blendmode_src", F_GpuGetBlendModeSrc, 0, 1},
    {"gpu_get_blendmode_dest", F_GpuGetBlendModeDest, 0, 1},
    {"gpu_get_blendmode_srcalpha", F_GpuGetBlendModeSrcAlpha, 0, 1},
    {"gpu_get_blendmode_destalpha", F_GpuGetBlendModeDestAlpha, 0, 1},
    {"gpu_get_colorwriteenable", F_GpuGetColourWriteEnable, 0, 1},
    {"gpu_get_colourwriteenable", F_GpuGetColourWriteEnable, 0, 1},
    {"gpu_get_alphatestenable", F_GpuGetFlag<5>, 0, 1},
    {"gpu_get_alphatestref", F_GpuGetAlphaTestRef, 0, 1},
    {"gpu_get_alphatestfunc", F_GpuGetAlphaTestFunc, 0, 1},
    {"gpu_get_zwriteenable", F_GpuGetFlag<4>, 0, 1},
    {"gpu_get_fog", F_GpuGetFog, 0, 1},
    {"gpu_get_texfilter", F_GpuGetTexFilter, 0, 1},
    {"gpu_get_tex_filter", F_GpuGetTexFilter, 0, 1},
    {"gpu_get_texfilter_ext", F_GpuGetTexFilterExt, 1, 1},
    {"gpu_get_tex_filter_ext", F_GpuGetTexFilterExt, 1, 1},
    {"gpu_get_texrepeat", F_GpuGetTexRepeat, 0, 1},
    {"gpu_get_tex_repeat", F_GpuGetTexRepeat, 0, 1},
    {"gpu_get_texrepeat_ext", F_GpuGetTexRepeatExt, 1, 1},
    {"gpu_get_tex_repeat_ext", F_GpuGetTexRepeatExt, 1, 1},
    {"gpu_get_tex_mip_filter", F_GpuGetTexMipFilter, 0, 1},
    {"gpu_get_tex_mip_filter_ext", F_GpuGetTexMipFilterExt, 1, 1},
    {"gpu_get_tex_mip_bias", F_GpuGetTexMipBias, 0, 1},
    {"gpu_get_tex_mip_bias_ext", F_GpuGetTexMipBiasExt, 1, 1},
    {"gpu_get_tex_min_mip", F_GpuGetTexMinMip, 0, 1},
    {"gpu_get_tex_min_mip_ext", F_GpuGetTexMinMipExt, 1, 1},
    {"gpu_get_tex_max_mip", F_GpuGetTexMaxMip, 0, 1},
    {"gpu_get_tex_max_mip_ext", F_GpuGetTexMaxMipExt, 1, 1},
    {"gpu_get_tex_max_aniso", F_GpuGetTexMaxAniso, 0, 1},
    {"gpu_get_tex_max_aniso_ext", F_GpuGetTexMaxAnisoExt, 1, 1},
    {"gpu_get_tex_mip_enable", F_GpuGetTexMipEnable, 0, 1},
    {"gpu_get_tex_mip_enable_ext", F_GpuGetTexMipEnableExt, 1, 1},
    {"gpu_push_state", F_GpuPushState, 0, 1},
    {"gpu_pop_state", F_GpuPopState, 0, 1},
    {"gpu_get_state", F_GpuGetState, 0, 1},
    {"gpu_set_state", F_GpuSetState, 1, 1},
};

}  // namespace

void GpuStateBuiltins_Register() { Gfx_AddBuiltins(kGpu); }
