// json_encode and json_decode, the HTTP requests whose answers arrive as
// asynchronous events, zip_unzip and load_csv.
#include <cstdio>
#include <cstring>
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/CsvLoad.h"
#include "builtins/FileFamily.h"
#include "builtins/JsonText.h"
#include "builtins/ZipExtract.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/DsCommon.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/StringUtf8.h"
#include "core/ValueConvert.h"
#include "files/FileLocations.h"
#include "files/IoText.h"
#include "net/HttpClient.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
#define NET_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

NET_BUILTIN(F_JsonEncode) {
    std::string text;
    Json_EncodeMapTo(ArgInt(args, argc, 0), &text);
    Value_SetString(result, text.c_str());
}

NET_BUILTIN(F_JsonDecode) {
    const char* text = argc > 0 && Value_Kind(&args[0]) == VALUE_STRING ? Value_GetStringText(&args[0]) : nullptr;
    std::string given;
    if (text && *text) {
        given = text;
    } else {
        char number[400];
        std::snprintf(number, sizeof number, "{ \"default\" : \"%.2f\" }", ArgReal(args, argc, 0));
        given = number;
    }
    Result_Real(result, Json_Decode(given.c_str()));
}

// A url the HTTP built-ins accept: http:// or https://, in that case.
const char* UrlArg(RValue* args, int32_t argc) {
    const char* url = argc > 0 ? Value_GetStringText(&args[0]) : nullptr;
    if (!url || (std::strncmp(url, "http://", 7) != 0 && std::strncmp(url, "https://", 8) != 0)) return nullptr;
    return url;
}

NET_BUILTIN(F_HttpGet) {
    g_HttpUsed = true;
    Result_Real(result, -1);
    const char* url = UrlArg(args, argc);
    if (!url) return;
    Result_Real(result, Async_PeekNextId());
    Http_Get(url, Http_ResultText, nullptr, nullptr);
}

NET_BUILTIN(F_HttpPostString) {
    g_HttpUsed = true;
    Result_Real(result, -1);
    const char* url = UrlArg(args, argc);
    if (!url) return;
    ArgText body(args, argc, 1);
    Result_Real(result, Async_PeekNextId());
    Http_Post(url, body.Get(), Http_ResultText, nullptr, nullptr);
}

NET_BUILTIN(F_HttpGetFile) {
    g_HttpUsed = true;
    Result_Real(result, -1);
    const char* url = UrlArg(args, argc);
    if (!url) return;
    ArgText name(args, argc, 1);
    char path[1024] = {};
    File_ResolveSavePath(path, sizeof path, name.Get());
    if (path[0]) File_CreatePathDirectories(path);
    Result_Real(result, Async_PeekNextId());
    Http_Get(url, Http_ResultFile, nullptr, Text_Duplicate(path));
}

// The header lines of a map ("key: value" CR LF each) and its
// "Content-Length" value (-1 when absent).
std::string HeadersFromMap(int32_t id, int32_t* contentLength) {
    *contentLength = -1;
    std::string text;
    DsLockGuard lock;
    CDS_Map* map = DS_MapAt(id);
    if (!map) return text;
    for (DsMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        char* key = String_FromValue(&n->entry.key);
        char* value = String_FromValue(&n->entry.value);
        // Line breaks inside a header would start a header of their own.
        std::string k = key ? key : "", v = value ? value : "";
        for (char& c : k) if (c == '\r' || c == '\n') c = ' ';
        for (char& c : v) if (c == '\r' || c == '\n') c = ' ';
        if (k == "Content-Length") *contentLength = std::atoi(v.c_str());
        text += k + ": " + v + "\r\n";
        Memory_Free(key);
        Memory_Free(value);
    }
    return text;
}

NET_BUILTIN(F_HttpRequest) {
    g_HttpUsed = true;
    Result_Real(result, -1);
    const char* url = UrlArg(args, argc);
    if (!url || argc < 4) return;
    ArgText method(args, argc, 1);
    int32_t contentLength = -1;
    const std::string headers = HeadersFromMap(ArgInt(args, argc, 2), &contentLength);
    const RValue* body = &args[3];
    const char* text = Value_Kind(body) == VALUE_STRING ? Value_GetStringText(body) : nullptr;
    if (text && *text) {
        Result_Real(result, Async_PeekNextId());
        Http_Request(url, method.Get(), headers.c_str(), text, Http_ResultText, nullptr, nullptr, -1);
        return;
    }
    IBuffer* buffer = Buffer_Get(ArgInt(args, argc, 3));
    if (!buffer) return;  // the answer would have nowhere to go
    Result_Real(result, Async_PeekNextId());
    if (buffer->position != 0) {
        int32_t length = contentLength;
        if (length < 0 || length > buffer->size) length = static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(buffer->data), static_cast<size_t>(buffer->size)));
        Http_Request(url, method.Get(), headers.c_str(), buffer->data, Http_ResultText, nullptr, nullptr, length);
    } else {
        Http_Request(url, method.Get(), headers.c_str(), nullptr, Http_ResultBuffer, nullptr, buffer, 0);
    }
}

NET_BUILTIN(F_ZipUnzip) {
    ArgText archive(args, argc, 0), destination(args, argc, 1);
    Result_Real(result, Zip_Extract(archive.Get(), destination.Get(), 0, 0, nullptr));
}

NET_BUILTIN(F_LoadCsv) {
    if (argc < 1 || Value_Kind(&args[0]) != VALUE_STRING) {
        Vm_ReportError("load_csv - parameter should be a filename", false);
        Result_Real(result, -1);
        return;
    }
    Result_Real(result, CSV_Load(Value_GetStringText(&args[0])));
}
}  // namespace

void NetworkFileBuiltins_Register() {
    Builtin_AddFunction("http_post_string", F_HttpPostString, 2, 0);
    Builtin_AddFunction("http_get", F_HttpGet, 1, 0);
    Builtin_AddFunction("http_get_file", F_HttpGetFile, 2, 0);
    Builtin_AddFunction("http_request", F_HttpRequest, 4, 0);
    Builtin_AddFunction("json_encode", F_JsonEncode, 1, 0);
    Builtin_AddFunction("json_decode", F_JsonDecode, 1, 0);
    Builtin_AddFunction("zip_unzip", F_ZipUnzip, 2, 0);
    Builtin_AddFunction("load_csv", F_LoadCsv, 1, 1);
}
