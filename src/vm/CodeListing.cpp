// The byte-code listing: one instruction a line, as the trace prints the
// instructions it runs.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Console.h"
#include "vm/InterpreterInternal.h"
#include "vm/VariableNames.h"

int32_t Code_ListInstruction(const uint8_t* code, int32_t position, int32_t size, tagIConsole* console) {
    if (position < 0 || position + 4 > size) return size;
    const uint32_t w = VM_LoadWord(code + position);
    const int32_t t1 = VMWord_Type1(w), t2 = VMWord_Type2(w);
    const int32_t immediate = VMWord_HasImmediate(w) ? Code_DataTypeSize(t1) : 0;
    const int32_t next = position + 4 + (VMWord_HasImmediate(w) ? VM_IMMEDIATE_SIZE[t1] : 0);
    std::string line;
    char part[128];
    std::snprintf(part, sizeof part, "[%08x] %08x : ", static_cast<unsigned>(position), w);
    line += part;
    const uint8_t* op = code + position + 4;
    for (int32_t i = 0; i < immediate && position + 4 + i < size; ++i) {
        std::snprintf(part, sizeof part, "%02x", op[i]);
        line += part;
    }
    line += ' ';
    const uint8_t opcode = static_cast<uint8_t>(VMWord_Opcode(w));
    line += Code_OpcodeName(opcode);
    const int32_t handler = VMWord_Handler(w);
    const bool branch = handler == VM_OP_B || handler == VM_OP_BT || handler == VM_OP_BF ||
                        handler == VM_OP_PUSHENV || handler == VM_OP_POPENV;
    if (!branch) {
        line += Code_TypeSuffix(t1);
        int32_t types = 1;
        for (const VMOpcodeInfo& info : VM_OPCODES)
            if (info.opcode == opcode) types = info.typeCount;
        if (types == 2) line += Code_TypeSuffix(t2);
    }
    line += ' ';
    if (branch) {
        std::snprintf(part, sizeof part, "0x%08x", static_cast<unsigned>(position + 4 * VMWord_BranchOffset(w)));
        line += part;
    } else if (VMWord_HasImmediate(w) && next <= size) {
        const bool reference = handler == VM_OP_POP || handler == VM_OP_PUSH_LOCAL || handler == VM_OP_PUSH_GLOBAL ||
                               handler == VM_OP_PUSH_BUILTIN || (handler == VM_OP_PUSH && t1 == VM_TYPE_VALUE);
        if (reference) {
            const int32_t id = static_cast<int32_t>(VM_LoadWord(op) & VM_REF_ID_MASK);
            const char* name = Variable_GetName("", VMWord_Short(w), id);
            std::snprintf(part, sizeof part, "$%s$", name ? name : "unknown");
            line += part;
        } else {
            switch (t1) {
                case VM_TYPE_REAL: std::snprintf(part, sizeof part, "%f", VM_Load<double>(op)); break;
                case VM_TYPE_FLOAT: std::snprintf(part, sizeof part, "%f", double(VM_Load<float>(op))); break;
                case VM_TYPE_INT32: std::snprintf(part, sizeof part, "%d", VM_Load<int32_t>(op)); break;
                case VM_TYPE_INT64: std::snprintf(part, sizeof part, "%" PRId64, VM_Load<int64_t>(op)); break;
                case VM_TYPE_BOOL: std::snprintf(part, sizeof part, "%s", VM_Load<int32_t>(op) ? "true" : "false"); break;
                case VM_TYPE_STRING: {
                    bool exists = false;
                    const char* text = g_InterpreterServices.stringText
                                           ? g_InterpreterServices.stringText(VM_Load<int32_t>(op), &exists)
                                           : nullptr;
                    std::snprintf(part, sizeof part, "\"%.100s\"", text ? text : "");
                    break;
                }
                default: std::snprintf(part, sizeof part, "%d", VM_Load<int32_t>(op)); break;
            }
            line += part;
        }
    } else {
        std::snprintf(part, sizeof part, "%d", VMWord_Short(w));
        line += part;
    }
    console->Output("%s\n", line.c_str());
    return next;
}

void Code_ListScript(const VMBuffer* buffer, tagIConsole* console) {
    if (!buffer || !buffer->bytes) return;
    for (int32_t at = 0; at < buffer->size;) at = Code_ListInstruction(buffer->bytes, at, buffer->size, console);
}
