#include "ByteCodeFixture.h"

#include <cstring>

#include "core/Memory.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/ByteCode.h"
#include "vm/Interpreter.h"
#include "vm/VariableNames.h"

namespace {
// The running fixture, for the interpreter's lookups.
ByteCodeTest* s_Test = nullptr;
std::vector<std::string>* s_Strings = nullptr;
std::vector<CCode*>* s_Scripts = nullptr;
std::vector<std::string> s_ScriptNames;

const char* StringText(int32_t index, bool* exists) {
    *exists = s_Strings && index >= 0 && index < static_cast<int32_t>(s_Strings->size());
    return *exists ? (*s_Strings)[static_cast<size_t>(index)].c_str() : nullptr;
}

bool ScriptCode(int32_t script, CCode** code, const char** name) {
    if (!s_Scripts || script < 0 || script >= static_cast<int32_t>(s_Scripts->size())) return false;
    *code = (*s_Scripts)[static_cast<size_t>(script)];
    *name = static_cast<size_t>(script) < s_ScriptNames.size() ? s_ScriptNames[static_cast<size_t>(script)].c_str() : "";
    return true;
}

int32_t LocalSlots() { return 16; }
}  // namespace

void ByteCodeTest::SetUp() {
    VmTest::SetUp();
    s_Test = this;
    s_Strings = &strings;
    s_Scripts = &scripts;
    g_InterpreterServices = InterpreterServices{};
    g_InterpreterServices.stringText = StringText;
    g_InterpreterServices.scriptCode = ScriptCode;
    g_InterpreterServices.localSlotCount = LocalSlots;
}

void ByteCodeTest::TearDown() {
    owned.clear();
    sources.clear();
    scripts.clear();
    s_ScriptNames.clear();
    g_InterpreterServices = InterpreterServices{};
    s_Test = nullptr;
    s_Strings = nullptr;
    s_Scripts = nullptr;
    VmTest::TearDown();
}

CCode* ByteCodeTest::MakeCode(const AsmCode& code, int32_t index) {
    auto* c = new CCode(index, 0);
    c->compiledEntry = nullptr;
    c->detached = index < 0;
    if (!code.lines.empty()) {
        sources.push_back(std::make_unique<std::string>(code.source));
        c->sourceText = sources.back()->c_str();
        c->debugTable = new VMBuffer();
        c->debugTable->size = static_cast<int32_t>(code.lines.size() * 8);
        auto* words = static_cast<int32_t*>(MEMORY_ALLOC(static_cast<uint32_t>(code.lines.size() * 8), false));
        for (size_t i = 0; i < code.lines.size(); ++i) {
            words[2 * i] = code.lines[i].first;
            words[2 * i + 1] = code.lines[i].second;
        }
        c->debugTable->bytes = reinterpret_cast<uint8_t*>(words);
    }
    c->byteCode = new VMBuffer();
    c->byteCode->size = static_cast<int32_t>(code.bytes.size());
    c->byteCode->bytes = static_cast<uint8_t*>(MEMORY_ALLOC(static_cast<uint32_t>(code.bytes.size()) + 4, false));
    if (!code.bytes.empty()) std::memcpy(c->byteCode->bytes, code.bytes.data(), code.bytes.size());
    c->localsCount = code.locals;
    c->argumentCount = code.arguments;
    c->codeFlags = code.flags;
    c->byteCode->localsCount = code.locals;
    owned.emplace_back(c);
    return c;
}

void ByteCodeTest::Load(const std::string& text) {
    program = Asm_Assemble(text);
    main = nullptr;
    scripts.clear();
    s_ScriptNames.clear();
    for (const AsmCode& code : program.codes)
        if (code.name != "main") s_ScriptNames.push_back(code.name);
    AsmLinker linker;
    linker.variable = [](const std::string& name, AsmVariableKind kind, const AsmCode& code) -> int32_t {
        switch (kind) {
            case AsmVariableKind::Local: {
                const auto at = std::find(code.localNames.begin(), code.localNames.end(), name);
                return VARIABLE_SLOT_BASE + static_cast<int32_t>(at - code.localNames.begin());
            }
            case AsmVariableKind::Instance:
            case AsmVariableKind::Global: {
                const int32_t slot = Variable_FindInstanceSlot(name.c_str());
                return slot < 0 ? -1 : VARIABLE_SLOT_BASE + slot;
            }
            default: {
                const int32_t builtin = Builtin_FindVariable(name.c_str());
                if (builtin >= 0) return builtin;
                const int32_t slot = Variable_FindInstanceSlot(name.c_str());
                return slot < 0 ? -1 : VARIABLE_SLOT_BASE + slot;
            }
        }
    };
    linker.function = [](const std::string& name) -> int32_t {
        for (size_t i = 0; i < s_ScriptNames.size(); ++i)
            if (s_ScriptNames[i] == name) return VM_CALL_SCRIPT_BASE + static_cast<int32_t>(i);
        // As in a game of byte code: script_execute runs scripts itself.
        if (name == "script_execute") return VM_CALL_SCRIPT_EXECUTE;
        int32_t id = -1;
        Builtin_FindFunction(name.c_str(), &id);
        return id;
    };
    linker.string = [this](const std::string& text) {
        strings.push_back(text);
        return static_cast<int32_t>(strings.size() - 1);
    };
    int32_t index = 0;
    for (AsmCode& code : program.codes) {
        Asm_Link(code, linker);
        CCode* c = MakeCode(code, index++);
        c->name = code.name.c_str();
        if (code.name == "main") main = c;
        else scripts.push_back(c);
    }
}

RValue ByteCodeTest::RunLoaded(CInstance* self, CInstance* other, std::vector<RValue> args) {
    RValue result = Value_Undefined();
    g_ErrorPending = false;
    Code_ExecuteVM(main, self, other, &result, nullptr, static_cast<int32_t>(args.size()), args.data(), 0, nullptr);
    for (RValue& a : args) Value_Release(&a);
    return result;
}

RValue ByteCodeTest::Run(const std::string& text, CInstance* self, CInstance* other, std::vector<RValue> args) {
    Load(text);
    return RunLoaded(self, other, std::move(args));
}

std::string ByteCodeTest::Text(const RValue& v) {
    return Value_Kind(&v) == VALUE_STRING && v.str && v.str->text ? v.str->text : "";
}
