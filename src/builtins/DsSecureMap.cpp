#include "builtins/DsSecureMap.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "builtins/JsonText.h"
#include "core/Base64.h"
#include "core/Checksum.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "files/FileLocations.h"
#include "platform/SystemInfo.h"

namespace {
constexpr size_t CHECK_LENGTH = 80;

std::string MachineId() {
    std::string id;
    return Platform_GetMachineId(&id) && !id.empty() ? id : "NOT SUPPORTED";
}

// Two SHA-1 digests of salted forms of the machine id, their words
// alternating: eight hex digits a word, ten words.
std::string CheckTextFor(const std::string& id) {
    const std::string texts[2] = {"marrowen-bound-map:" + id, id + ":marrowen-bound-map"};
    SHA1_Context c[2];
    for (int i = 0; i < 2; ++i) {
        SHA1_Init(&c[i]);
        SHA1_Update(&c[i], reinterpret_cast<const uint8_t*>(texts[i].data()), static_cast<int32_t>(texts[i].size()));
        SHA1_Finish(&c[i]);
    }
    std::string out;
    char word[9];
    for (int w = 0; w < 5; ++w)
        for (int i = 0; i < 2; ++i) {
            std::snprintf(word, sizeof word, "%08x", c[i].hash[w]);
            out += word;
        }
    return out;
}

// Check text, then the Base64 of the JSON text with its terminating zero.
std::string BoundText(int32_t map) {
    std::string json;
    if (!Json_EncodeMapTo(map, &json)) json = "{ }";
    std::vector<char> encoded((4 * (json.size() + 1) + 4) / 3 + 4);
    Base64_Encode(reinterpret_cast<const uint8_t*>(json.c_str()), static_cast<int32_t>(json.size() + 1),
                  encoded.data());
    return DS_SecureCheckText() + encoded.data();
}

// The map in a bound body (the text after the check text), or -1.
int32_t MapFromBody(const char* body, int64_t length) {
    if (length < 0) length = 0;
    std::vector<uint8_t> decoded(static_cast<size_t>(3 * (length + 1) / 4 + 4));
    const int32_t n = Base64_Decode(body, static_cast<int32_t>(decoded.size()), decoded.data(), true);
    if (n <= 0) return -1;
    decoded[std::min<size_t>(static_cast<size_t>(n), decoded.size() - 1)] = 0;
    return Json_DecodeToMap(reinterpret_cast<const char*>(decoded.data()), -1);
}

DS_BUILTIN(F_DsMapSecureSave) {
    Value_SetReal(result, 0);
    const std::string text = BoundText(Value_GetArgInt32(args, 0));
    const char* name = Value_GetArgString(args, 1);
    if (name) File_WriteToSave(name, text.data(), static_cast<int32_t>(text.size()));
}

DS_BUILTIN(F_DsMapSecureLoad) {
    Value_SetReal(result, -1);
    const char* name = Value_GetArgString(args, 0);
    if (!name) return;
    int32_t size = 0;
    uint8_t* block = File_LoadFromSave(name, &size);
    if (!block) return;
    const char* text = reinterpret_cast<const char*>(block);
    if (size >= static_cast<int32_t>(CHECK_LENGTH) && DS_SecureCheckMatches(std::string(text, CHECK_LENGTH).c_str())) {
        const std::string body(text + CHECK_LENGTH, static_cast<size_t>(size) - CHECK_LENGTH);
        Value_SetReal(result, MapFromBody(body.c_str(), static_cast<int64_t>(body.size())));
    }
    Memory_Free(block);
}

DS_BUILTIN(F_DsMapSecureSaveBuffer) {
    const std::string text = BoundText(Value_GetArgInt32(args, 0));
    RValue value;
    Value_MakeString(&value, text.c_str());
    Value_SetReal(result, Buffer_WriteValue(Value_GetArgInt32(args, 1), BUFFER_TEXT, &value));
    Value_Release(&value);
}

DS_BUILTIN(F_DsMapSecureLoadBuffer) {
    Value_SetReal(result, -1);
    IBuffer* b = Buffer_Get(Value_GetArgInt32(args, 0));
    if (!b) return;
    char check[CHECK_LENGTH + 1] = {};
    b->ReadBytes(check, 1, static_cast<int32_t>(CHECK_LENGTH));
    if (!DS_SecureCheckMatches(check)) return;
    const int64_t rest = static_cast<int64_t>(b->size) - 79;
    if (rest <= 0) return;
    std::vector<char> body(static_cast<size_t>(rest) + 1, 0);
    b->ReadBytes(body.data(), 1, static_cast<int32_t>(rest));
    body[static_cast<size_t>(rest)] = 0;
    Value_SetReal(result, MapFromBody(body.data(), rest));
}

const DsBuiltinEntry kSecure[] = {
    {"ds_map_secure_save", F_DsMapSecureSave, 2},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2},
};
}  // namespace

std::string (*g_DsSecureMachineId)() = MachineId;

const std::string& DS_SecureCheckText() {
    static std::string id, text;
    const std::string now = g_DsSecureMachineId();
    if (text.empty() || now != id) {
        id = now;
        text = CheckTextFor(id);
    }
    return text;
}

bool DS_SecureCheckMatches(const char* text) {
    return text && std::strncmp(text, DS_SecureCheckText().c_str(), CHECK_LENGTH) == 0 &&
           std::strlen(text) >= CHECK_LENGTH;
}

std::span<const DsBuiltinEntry> DS_SecureMapBuiltins() { return kSecure; }
