// The state of one run of the byte-code interpreter, kept in the native frame
// of the routine that starts the run. Runs nest through inner/outer; a script
// call inside a run switches this frame to the callee and counts in
// callDepth. The error reporter ends a run by moving pc to codeSize with no
// nested calls.
#pragma once

#include <cstdint>

struct ZVObjectBase;
struct RValue;
struct VMBuffer;
struct VMCallRecord;
struct VMOp;
class CInstance;

struct VMFrame {
    VMFrame* inner;
    VMFrame* outer;
    uint8_t* stackBlock;
    int32_t localsGiven;
    ZVObjectBase* locals;
    CInstance* self;
    CInstance* other;
    RValue* args;
    int32_t argCount;
    uint8_t* code;
    VMCallRecord* stackBase;
    VMBuffer* buffer;
    int32_t spareWord;
    const char* scriptName;
    VMBuffer* debugTable;
    const char* sourceText;
    int32_t stackSize;
    int32_t pc;
    int32_t nextIndex;
    int32_t callDepth;
    int32_t codeSize;
    int32_t currentOffset;
    void* handlerTable;
    int32_t* wordIndexTable;
    const VMOp* ops;  // the plain loop's records of the running code
    // Kept by the loops: the instruction now running (its number in the
    // running code) and the stack pointer before it, and whether an
    // interpreter error ended the run.
    int32_t running;
    int32_t errorStop;
    uint8_t* before;
};
