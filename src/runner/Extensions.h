// Extension packages: the EXTN chunk's description of native libraries
// (files) whose functions the game calls like built-ins, with their
// constants and initialisation and finalisation functions.
//
// The chunk reader builds the packages; the prepare step numbers every
// function by its id and defines it as a native function; calls by id go
// to the definitions; the game's start and end run each file's
// initialisation and finalisation function.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct ChunkBody;
class CExtensionPackage;

class CExtensionFunction {
public:
    virtual ~CExtensionFunction();
    static constexpr int32_t ARG_SLOTS = 16;
    // 1 text, 2 real; 2 for an index outside 0..15.
    int32_t GetArgType(int32_t index) const;
    void SetArgType(int32_t index, int32_t type);
    int32_t GetId() const { return id; }

    char* name = nullptr;
    char* externalName = nullptr;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t argCount = -1;
    int32_t argTypes[ARG_SLOTS] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t resultType = 2;
    char* text = nullptr;
    CExtensionPackage* package = nullptr;
};

class CExtensionConstant {
public:
    virtual ~CExtensionConstant();
    char* name = nullptr;
    char* value = nullptr;
};

class CExtensionFile {
public:
    virtual ~CExtensionFile();
    void SetFunctionCount(int32_t n);
    void SetConstantCount(int32_t n);
    int32_t GetFunctionCount() const { return functionCount; }
    int32_t GetConstantCount() const { return constantCount; }
    CExtensionFunction* GetFunction(int32_t index) const;
    CExtensionConstant* GetConstant(int32_t index) const;
    CExtensionFunction* FindFunction(const char* name) const;

    char* fileName = nullptr;
    int32_t kind = 0;
    char* initFunction = nullptr;
    char* finalFunction = nullptr;
    int32_t functionCapacity = 0;
    CExtensionFunction** functions = nullptr;
    int32_t functionCount = 0;
    int32_t constantCapacity = 0;
    CExtensionConstant** constants = nullptr;
    int32_t constantCount = 0;
};

class CExtensionPackage {
public:
    CExtensionPackage();
    virtual ~CExtensionPackage();
    // No texts, a name "temp%d" with a random number below 999, no files.
    void Reset();
    void SetFileCount(int32_t n);
    int32_t GetFileCount() const { return fileCount; }
    CExtensionFile* GetFile(int32_t index) const;
    CExtensionFunction* FindFunction(const char* name) const;

    char* secondText = nullptr;
    char* name = nullptr;
    char* thirdText = nullptr;
    int32_t fileCapacity = 0;
    CExtensionFile** files = nullptr;
    int32_t fileCount = 0;
};

// Replaces *slot (freed) with a copy of the text (null stays null).
void Extension_SetText(char** slot, const char* text);

// The EXTN reader; always false (the dispatcher traces it).
bool Extension_LoadChunk(const ChunkBody& chunk);
// Empties the package table (before the chunks are read, and at the end).
void Extension_Reset();
// Defines every function of every package (but "ZuvoGames") and checks the
// constants' names; true.
bool Extension_Prepare();
int32_t Extension_FindFunctionId(const char* name);
bool Extension_CallFunction(int32_t id, int32_t argCount, RValue* args, RValue* result);
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();

int32_t Extension_PackageCount();
CExtensionPackage* Extension_GetPackage(int32_t index);
int32_t Extension_MaxId();

// Installs the reader and the start, end and call routines.
void Extension_Install();
