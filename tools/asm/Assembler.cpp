#include "asm/Assembler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "vm/ByteCode.h"

namespace {

template <typename T>
T VM_Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// ------------------------------------------------------------------ tables

struct TypeName {
    const char* suffix;
    int32_t type;
};
constexpr TypeName TYPES[] = {{"d", 0}, {"f", 1}, {"i", 2}, {"l", 3}, {"b", 4},  {"v", 5},
                              {"s", 6}, {"ds", 7}, {"~", 8}, {"u", 9}, {"e", 15}};

const char* TypeLetters(int32_t type) {
    for (const TypeName& t : TYPES)
        if (t.type == type) return t.suffix;
    return nullptr;
}

struct TargetName {
    const char* name;
    int32_t target;
};
constexpr TargetName TARGETS[] = {{"self", -1},       {"other", -2},  {"all", -3},    {"noone", -4},   {"global", -5},
                                  {"builtin", -6},    {"local", -7},  {"localself", -8}, {"prop", -9},  {"key", -10},
                                  {"scopechain", -11}, {"locals", -12}, {"arg", -13},  {"none", -14}};

const char* TargetText(int32_t target) {
    for (const TargetName& t : TARGETS)
        if (t.target == target) return t.name;
    return nullptr;
}

struct CompareName {
    const char* name;
    int32_t kind;
};
constexpr CompareName COMPARES[] = {{"lt", 1},   {"le", 2},   {"eq", 3},    {"ne", 4},  {"ge", 5},
                                    {"gt", 6},   {"jslt", 7}, {"jsgt", 8},  {"jsle", 9}, {"jsge", 10},
                                    {"in", 11},  {"jseq", 12}, {"jsne", 13}, {"seq", 14}, {"sne", 15}};

// ------------------------------------------------------------------ text helpers

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// The line without its comment (a ';' outside a string).
std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ';' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Splits operands at white space; a quoted string is one token (its quotes kept).
std::vector<std::string> Tokens(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        if (s[i] == '"') {
            ++j;
            while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
            ++j;
        } else {
            while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        }
        out.push_back(s.substr(i, std::min(j, s.size()) - i));
        i = j;
    }
    return out;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Function names are identifiers, and the object runtime's intrinsics
// spelled as the runtime registers them ("@@throw@@", "$PRINT").
bool IsFunctionName(const std::string& s) {
    if (s.size() > 4 && s.rfind("@@", 0) == 0 && s.compare(s.size() - 2, 2, "@@") == 0)
        return IsIdentifier(s.substr(2, s.size() - 4));
    if (s.size() > 1 && s[0] == '$') return IsIdentifier(s.substr(1));
    return IsIdentifier(s);
}

std::string Unquote(const std::string& token) {
    if (token.size() < 2 || token.front() != '"' || token.back() != '"') throw AsmError("a string in double quotes");
    std::string out;
    for (size_t i = 1; i + 1 < token.size(); ++i) {
        char c = token[i];
        if (c == '\\' && i + 2 < token.size()) {
            c = token[++i];
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
        }
        out += c;
    }
    return out;
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c; break;
        }
    }
    return out + "\"";
}

int64_t ParseInteger(const std::string& s, const char* what) {
    if (s.empty()) throw AsmError(std::string("a number for ") + what);
    char* end = nullptr;
    errno = 0;
    const bool hex = s.size() > 2 && (s[0] == '0' || ((s[0] == '-' || s[0] == '+') && s[1] == '0')) &&
                     (s.find('x') != std::string::npos || s.find('X') != std::string::npos);
    const long long v = hex ? static_cast<long long>(std::strtoull(s.c_str(), &end, 16)) : std::strtoll(s.c_str(), &end, 10);
    if (*end || errno) throw AsmError(std::string("\"") + s + "\" is not a whole number (" + what + ")");
    return v;
}

double ParseReal(const std::string& s) {
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (s.empty() || *end) throw AsmError("\"" + s + "\" is not a number");
    return d;
}

void PutWord(std::vector<uint8_t>& b, uint32_t w) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
}
template <typename T>
void PutRaw(std::vector<uint8_t>& b, T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof v);
    b.insert(b.end(), bytes, bytes + sizeof v);
}

// ------------------------------------------------------------------ one instruction

// A variable reference as written: its target class decides which
// declarations a name is looked up in.
enum class TargetClass { Locals, Global, Other };

struct PendingVariable {
    uint32_t offset;
    std::string name;
    TargetClass cls;
};

struct Encoded {
    std::vector<uint8_t> bytes;
    std::string label;  // a branch's target, patched when the code ends
    std::string offsetOf;  // push.i's label whose byte offset is the immediate
    std::vector<PendingVariable> variables;
    std::vector<AsmFunctionRef> functions;
    std::vector<AsmStringRef> strings;
};

struct Mnemonic {
    const VMOpcodeInfo* op;
    int32_t t1, t2;
};

Mnemonic ParseMnemonic(const std::string& token) {
    std::vector<std::string> parts;
    std::stringstream ss(token);
    for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
    const VMOpcodeInfo* best = nullptr;
    size_t bestLength = 0;
    int32_t t1 = 0, t2 = 0;
    for (const VMOpcodeInfo& op : VM_OPCODES) {
        std::vector<std::string> name;
        std::stringstream ns(op.name);
        for (std::string p; std::getline(ns, p, '.');) name.push_back(p);
        if (name.size() > parts.size() || !std::equal(name.begin(), name.end(), parts.begin())) continue;
        if (parts.size() - name.size() != static_cast<size_t>(op.typeCount)) continue;
        int32_t types[2] = {0, 0};
        bool ok = true;
        for (int k = 0; k < op.typeCount; ++k) {
            const std::string& suffix = parts[name.size() + static_cast<size_t>(k)];
            types[k] = -1;
            for (const TypeName& t : TYPES)
                if (suffix == t.suffix) types[k] = t.type;
            ok = ok && types[k] >= 0;
        }
        if (!ok) continue;
        // call: the function-id form for .i, the callv form for .v.
        if (!std::strcmp(op.name, "call") && ((op.opcode == 0xD9) != (types[0] != VM_TYPE_VALUE))) continue;
        if (name.size() > bestLength || !best) {
            best = &op;
            bestLength = name.size();
            t1 = types[0];
            t2 = types[1];
        }
    }
    if (!best) throw AsmError("\"" + token + "\" is no instruction (mnemonic with its type suffixes)");
    return Mnemonic{best, t1, t2};
}

// Parses `[target.]name[[]]`, `ref 0xWORD SHORT` and the flag marks into a
// reference word and the instruction's short operand.
uint32_t ParseReference(const std::vector<std::string>& ops, size_t& at, uint32_t* word, Encoded& e, TargetClass forced,
                        bool hasForced) {
    if (at >= ops.size()) throw AsmError("a variable operand");
    if (ops[at] == "ref") {
        if (at + 2 >= ops.size()) throw AsmError("ref needs the reference word and the target");
        const uint32_t ref = static_cast<uint32_t>(ParseInteger(ops[at + 1], "reference word"));
        *word |= static_cast<uint32_t>(ParseInteger(ops[at + 2], "target")) & 0xFFFF;
        at += 3;
        return ref;
    }
    std::string text = ops[at++];
    uint32_t ref = 0;
    if (!text.empty() && text.back() == '^') {
        ref |= VM_REF_CLEAR_CONFIGURABLE;
        text.pop_back();
    }
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "[]") == 0) {
        text.resize(text.size() - 2);
    } else {
        ref |= VM_REF_NO_INDEX;
    }
    std::string targetText = "self", name = text;
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        targetText = text.substr(0, dot);
        name = text.substr(dot + 1);
    }
    int32_t target = 0;
    bool inWord = true, known = false;
    if (targetText == "stack") {
        inWord = false;
        known = true;
    } else if (targetText.rfind("inst:", 0) == 0) {
        ref |= VM_REF_INSTANCE_ID;
        target = static_cast<int32_t>(ParseInteger(targetText.substr(5), "instance target"));
        known = true;
    } else {
        for (const TargetName& t : TARGETS)
            if (targetText == t.name) target = t.target, known = true;
        if (!known) target = static_cast<int32_t>(ParseInteger(targetText, "target"));
    }
    if (target < -32768 || target > 32767) throw AsmError("a target that does not fit 16 bits");
    if (inWord) {
        ref |= VM_REF_TARGET_IN_WORD;
        *word |= static_cast<uint32_t>(target) & 0xFFFF;
    }
    if (target == -13 && inWord) {
        // arg.K or arg.K@D: argument K of the call D scopes out.
        const size_t atSign = name.find('@');
        const int64_t k = ParseInteger(name.substr(0, atSign), "argument");
        const int64_t d = atSign == std::string::npos ? 0 : ParseInteger(name.substr(atSign + 1), "scope depth");
        return ref | static_cast<uint32_t>((k & 0xFF) | ((d & 0xFF) << 8));
    }
    if (!IsIdentifier(name)) throw AsmError("\"" + name + "\" is no variable name");
    TargetClass cls = TargetClass::Other;
    if (hasForced) cls = forced;
    else if (inWord && (target == -7 || target == -8 || target == -12)) cls = TargetClass::Locals;
    else if (inWord && target == -5) cls = TargetClass::Global;
    e.variables.push_back(PendingVariable{0, name, cls});
    return ref;
}

int32_t ParseMode(const std::vector<std::string>& ops, size_t& at, int32_t handler, uint32_t* word) {
    int32_t mode = 0;
    while (at < ops.size()) {
        const std::string& t = ops[at];
        if (t.rfind("mode=", 0) == 0) {
            mode = static_cast<int32_t>(ParseInteger(t.substr(5), "mode"));
        } else if (t == "unsigned" && handler == VM_OP_SHR) {
            *word |= 0x8000;
        } else {
            bool compare = false;
            for (const CompareName& c : COMPARES)
                if (handler == VM_OP_SET && t == c.name) mode = c.kind, compare = true;
            if (!compare) break;
        }
        ++at;
    }
    if (mode < 0 || mode > 15) throw AsmError("a mode of 0 to 15");
    *word |= static_cast<uint32_t>(mode) << 8;
    return mode;
}

Encoded EncodeInstruction(const std::string& mnemonic, const std::vector<std::string>& ops) {
    const Mnemonic m = ParseMnemonic(mnemonic);
    const int32_t handler = m.op->opcode & 0x1F;
    uint32_t word = (static_cast<uint32_t>(m.op->opcode) << 24) | (static_cast<uint32_t>(m.t1) << 16);
    if (m.op->typeCount == 2) word |= static_cast<uint32_t>(m.t2) << 20;
    Encoded e;
    std::vector<uint8_t> immediate;
    size_t at = 0;
    auto operandInteger = [&](const char* what) {
        if (at >= ops.size()) throw AsmError(std::string("an operand: ") + what);
        return ParseInteger(ops[at++], what);
    };
    auto shortOperand = [&](const char* what) {
        const int64_t v = operandInteger(what);
        if (v < -32768 || v > 65535) throw AsmError(std::string(what) + " does not fit 16 bits");
        word |= static_cast<uint32_t>(v) & 0xFFFF;
    };
    switch (handler) {
        case VM_OP_PUSH:
            if (m.op->opcode == 0x80) {  // pushv: the target in the word
                if (at < ops.size()) shortOperand("target");
                break;
            }
            switch (m.t1) {
                case VM_TYPE_REAL: PutRaw<double>(immediate, at < ops.size() ? ParseReal(ops[at++]) : throw AsmError("a number")); break;
                case VM_TYPE_FLOAT: PutRaw<float>(immediate, static_cast<float>(at < ops.size() ? ParseReal(ops[at++]) : throw AsmError("a number"))); break;
                case VM_TYPE_INT32:
                    // "&label": the label's byte offset in the code (the
                    // catch and finally offsets a try passes).
                    if (at < ops.size() && ops[at].size() > 1 && ops[at][0] == '&') {
                        e.offsetOf = ops[at++].substr(1);
                        PutRaw<int32_t>(immediate, 0);
                    } else {
                        PutRaw<int32_t>(immediate, static_cast<int32_t>(operandInteger("value")));
                    }
                    break;
                case VM_TYPE_INT64: PutRaw<int64_t>(immediate, operandInteger("value")); break;
                case VM_TYPE_BOOL: {
                    if (at >= ops.size()) throw AsmError("true or false");
                    const std::string& t = ops[at++];
                    PutRaw<int32_t>(immediate, t == "true" ? 1 : t == "false" ? 0 : static_cast<int32_t>(ParseInteger(t, "bool")));
                    break;
                }
                case VM_TYPE_VALUE: {
                    const uint32_t ref = ParseReference(ops, at, &word, e, TargetClass::Other, false);
                    PutRaw<uint32_t>(immediate, ref);
                    break;
                }
                case VM_TYPE_STRING:
                    if (at < ops.size() && ops[at][0] == '#') {
                        PutRaw<int32_t>(immediate, static_cast<int32_t>(ParseInteger(ops[at++].substr(1), "string index")));
                    } else {
                        if (at >= ops.size()) throw AsmError("a string");
                        e.strings.push_back(AsmStringRef{0, Unquote(ops[at++])});
                        PutRaw<int32_t>(immediate, 0);
                    }
                    break;
                case VM_TYPE_DEBUG_STRING: PutRaw<int32_t>(immediate, static_cast<int32_t>(operandInteger("string index"))); break;
                case VM_TYPE_SPECIAL: shortOperand("value"); break;
                default: break;
            }
            word |= 0x40000000u;
            break;
        case VM_OP_PUSH_LOCAL:
        case VM_OP_PUSH_GLOBAL:
        case VM_OP_PUSH_BUILTIN: {
            const TargetClass cls = handler == VM_OP_PUSH_LOCAL    ? TargetClass::Locals
                                    : handler == VM_OP_PUSH_GLOBAL ? TargetClass::Global
                                                                   : TargetClass::Other;
            uint32_t ref;
            if (at < ops.size() && ops[at] == "ref") {
                ref = ParseReference(ops, at, &word, e, cls, true);
            } else {
                if (at >= ops.size() || !IsIdentifier(ops[at])) throw AsmError("a variable name");
                e.variables.push_back(PendingVariable{0, ops[at++], cls});
                ref = VM_REF_TARGET_IN_WORD | VM_REF_NO_INDEX;
                word |= static_cast<uint32_t>(handler == VM_OP_PUSH_LOCAL ? -7 : handler == VM_OP_PUSH_GLOBAL ? -5 : -6) & 0xFFFF;
            }
            PutRaw<uint32_t>(immediate, ref);
            break;
        }
        case VM_OP_PUSH_SHORT:
            shortOperand("value");
            break;
        case VM_OP_POP:
            if (m.t1 == VM_TYPE_SPECIAL) {
                const int64_t d = operandInteger("bytes moved"), k = operandInteger("bytes dropped");
                if (d % 4 || k % 4 || d < -512 || d > 508 || k < -512 || k > 508) throw AsmError("byte counts in multiples of 4");
                word |= (static_cast<uint32_t>(d / 4) & 0xFF) | ((static_cast<uint32_t>(k / 4) & 0xFF) << 8);
            } else if (m.op->opcode == 0x05) {
                if (at < ops.size()) shortOperand("target");
            } else {
                PutRaw<uint32_t>(immediate, ParseReference(ops, at, &word, e, TargetClass::Other, false));
            }
            break;
        case VM_OP_DUP:
            if (at < ops.size() && ops[at] == "swap") {
                ++at;
                const int64_t a = operandInteger("values moved"), b = operandInteger("values passed");
                if (a < 0 || a > 15 || b < 0 || b > 15) throw AsmError("swap counts of 0 to 15");
                word |= 0x100u | static_cast<uint32_t>(a << 4) | static_cast<uint32_t>(b);
            } else if (at < ops.size() && ops[at] == "at") {
                ++at;
                const int64_t d = operandInteger("depth");
                if (d < 0 || d > 0x7FFF) throw AsmError("a depth of 0 to 32767");
                word |= 0x8000u | static_cast<uint32_t>(d);
            } else {
                const int64_t k = at < ops.size() ? operandInteger("count") : 0;
                if (k < 0 || k > 0xFF) throw AsmError("a count of 0 to 255");
                word |= static_cast<uint32_t>(k);
            }
            break;
        case VM_OP_B:
        case VM_OP_BT:
        case VM_OP_BF:
        case VM_OP_PUSHENV:
        case VM_OP_POPENV:
            if (handler == VM_OP_PUSHENV && at < ops.size() && ops[at] == "object") {
                word |= VM_PUSHENV_OBJECT;
                ++at;
            }
            if (handler == VM_OP_POPENV && at < ops.size() && ops[at] == "exit") {
                word |= VM_POPENV_EXIT_TYPES << 16;
                ++at;
                break;
            }
            if (at >= ops.size()) throw AsmError("a label");
            if (ops[at][0] == '@') {
                const int64_t off = ParseInteger(ops[at++].substr(1), "offset in words");
                word |= static_cast<uint32_t>(off) & 0x7FFFFF;
            } else {
                e.label = ops[at++];
            }
            break;
        case VM_OP_CALL: {
            if (m.op->opcode == 0xD9) {
                if (at >= ops.size()) throw AsmError("a function");
                if (ops[at][0] == '#') {
                    PutRaw<int32_t>(immediate, static_cast<int32_t>(ParseInteger(ops[at++].substr(1), "function id")));
                } else {
                    if (!IsFunctionName(ops[at])) throw AsmError("\"" + ops[at] + "\" is no function name");
                    e.functions.push_back(AsmFunctionRef{0, ops[at++]});
                    PutRaw<int32_t>(immediate, 0);
                }
            }
            const int64_t argc = operandInteger("argument count");
            if (argc < 0 || argc > 0xFFFF) throw AsmError("an argument count of 0 to 65535");
            word |= static_cast<uint32_t>(argc);
            break;
        }
        case VM_OP_BREAK:
            shortOperand("sub-code");
            break;
        case VM_OP_CONV:
        case VM_OP_MUL: case VM_OP_DIV: case VM_OP_REM: case VM_OP_MOD: case VM_OP_ADD: case VM_OP_SUB:
        case VM_OP_AND: case VM_OP_OR: case VM_OP_XOR: case VM_OP_SHL: case VM_OP_SHR: case VM_OP_SET:
        case VM_OP_NEG: case VM_OP_NOT:
            ParseMode(ops, at, handler, &word);
            break;
        default:  // ret, exit, popz
            break;
    }
    if (at != ops.size()) throw AsmError("\"" + ops[at] + "\" is more than the instruction takes");
    PutWord(e.bytes, word);
    e.bytes.insert(e.bytes.end(), immediate.begin(), immediate.end());
    if (VMWord_Size(word) != static_cast<int32_t>(e.bytes.size()))
        throw AsmError("the instruction's type gives an immediate of another size");
    return e;
}

// ------------------------------------------------------------------ assembling

struct CodeState {
    AsmCode code;
    std::vector<PendingVariable> variables;
    std::map<std::string, int32_t> labels;
    std::vector<std::pair<uint32_t, std::pair<std::string, int>>> branches;  // offset, label, line
    std::vector<std::pair<uint32_t, std::pair<std::string, int>>> offsets;   // push.i &label
    size_t sourceStart = 0;
};

AsmVariableKind KindOf(const PendingVariable& v, const AsmCode& code, const std::set<std::string>& instances,
                       const std::set<std::string>& globals) {
    const bool local = std::find(code.localNames.begin(), code.localNames.end(), v.name) != code.localNames.end();
    switch (v.cls) {
        case TargetClass::Locals:
            if (local) return AsmVariableKind::Local;
            break;
        case TargetClass::Global:
            if (globals.count(v.name)) return AsmVariableKind::Global;
            return AsmVariableKind::Builtin;
        case TargetClass::Other:
            break;
    }
    if (instances.count(v.name)) return AsmVariableKind::Instance;
    if (globals.count(v.name)) return AsmVariableKind::Global;
    return AsmVariableKind::Builtin;
}

}  // namespace

AsmProgram Asm_Assemble(const std::string& text) {
    AsmProgram program;
    std::vector<CodeState> states;
    std::set<std::string> instances, globals;
    size_t lineStart = 0;
    int lineNumber = 0;
    auto finish = [&](size_t end) {
        if (states.empty()) return;
        CodeState& s = states.back();
        s.code.source = text.substr(s.sourceStart, end - s.sourceStart);
        for (const auto& [offset, label] : s.branches) {
            auto it = s.labels.find(label.first);
            if (it == s.labels.end())
                throw AsmError("line " + std::to_string(label.second) + ": no label \"" + label.first + "\"");
            const int32_t words = (it->second - static_cast<int32_t>(offset)) / 4;
            uint32_t w;
            std::memcpy(&w, s.code.bytes.data() + offset, 4);
            w = (w & ~0x7FFFFFu) | (static_cast<uint32_t>(words) & 0x7FFFFF);
            std::memcpy(s.code.bytes.data() + offset, &w, 4);
        }
        for (const auto& [offset, label] : s.offsets) {
            auto it = s.labels.find(label.first);
            if (it == s.labels.end())
                throw AsmError("line " + std::to_string(label.second) + ": no label \"" + label.first + "\"");
            std::memcpy(s.code.bytes.data() + offset + 4, &it->second, 4);
        }
        if (s.code.locals < static_cast<int32_t>(s.code.localNames.size()))
            s.code.locals = static_cast<int32_t>(s.code.localNames.size());
    };
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        ++lineNumber;
        const std::string line = Trim(StripComment(text.substr(lineStart, lineEnd - lineStart)));
        try {
            if (!line.empty()) {
                std::vector<std::string> tokens = Tokens(line);
                const std::string head = tokens[0];
                if (head == ".code") {
                    finish(lineStart);
                    if (tokens.size() < 2 || !IsIdentifier(tokens[1])) throw AsmError(".code needs a name");
                    states.emplace_back();
                    CodeState& s = states.back();
                    s.code.name = tokens[1];
                    s.sourceStart = lineStart;
                    for (size_t i = 2; i < tokens.size(); ++i) {
                        const size_t eq = tokens[i].find('=');
                        const std::string key = tokens[i].substr(0, eq);
                        if (eq == std::string::npos) throw AsmError("\"" + tokens[i] + "\": key=value");
                        const int64_t v = ParseInteger(tokens[i].substr(eq + 1), key.c_str());
                        if (key == "locals" && v >= 0 && v < 65536) s.code.locals = static_cast<int32_t>(v);
                        else if (key == "args" && v >= 0 && v < 8192) s.code.arguments = static_cast<int32_t>(v);
                        else if (key == "flags" && v >= 0 && v < 8) s.code.flags = static_cast<int32_t>(v);
                        else throw AsmError("\"" + tokens[i] + "\" is no code setting (locals, args, flags)");
                    }
                } else if (head == ".instance" || head == ".global") {
                    for (size_t i = 1; i < tokens.size(); ++i) {
                        if (!IsIdentifier(tokens[i])) throw AsmError("\"" + tokens[i] + "\" is no variable name");
                        auto& list = head == ".instance" ? program.instanceVariables : program.globalVariables;
                        auto& set = head == ".instance" ? instances : globals;
                        if (set.insert(tokens[i]).second) list.push_back(tokens[i]);
                    }
                } else if (states.empty()) {
                    throw AsmError("code before the first .code line");
                } else if (head == ".locals") {
                    for (size_t i = 1; i < tokens.size(); ++i) {
                        if (!IsIdentifier(tokens[i])) throw AsmError("\"" + tokens[i] + "\" is no variable name");
                        states.back().code.localNames.push_back(tokens[i]);
                    }
                } else if (head == ".word") {
                    for (size_t i = 1; i < tokens.size(); ++i)
                        PutWord(states.back().code.bytes, static_cast<uint32_t>(ParseInteger(tokens[i], "word")));
                } else if (head.back() == ':' && tokens.size() == 1) {
                    const std::string label = head.substr(0, head.size() - 1);
                    if (!IsIdentifier(label)) throw AsmError("\"" + label + "\" is no label name");
                    CodeState& s = states.back();
                    if (!s.labels.emplace(label, static_cast<int32_t>(s.code.bytes.size())).second)
                        throw AsmError("the label \"" + label + "\" is defined twice");
                } else {
                    CodeState& s = states.back();
                    const uint32_t offset = static_cast<uint32_t>(s.code.bytes.size());
                    Encoded e = EncodeInstruction(head, std::vector<std::string>(tokens.begin() + 1, tokens.end()));
                    s.code.lines.emplace_back(static_cast<int32_t>(offset), static_cast<int32_t>(lineStart - s.sourceStart));
                    s.code.bytes.insert(s.code.bytes.end(), e.bytes.begin(), e.bytes.end());
                    for (PendingVariable v : e.variables) {
                        v.offset = offset;
                        s.variables.push_back(v);
                    }
                    for (AsmFunctionRef f : e.functions) {
                        f.offset = offset;
                        s.code.functions.push_back(f);
                    }
                    for (AsmStringRef r : e.strings) {
                        r.offset = offset;
                        s.code.strings.push_back(r);
                    }
                    if (!e.label.empty()) s.branches.push_back({offset, {e.label, lineNumber}});
                    if (!e.offsetOf.empty()) s.offsets.push_back({offset, {e.offsetOf, lineNumber}});
                }
            }
        } catch (const AsmError& error) {
            const std::string what = error.what();
            if (what.rfind("line ", 0) == 0) throw;
            throw AsmError("line " + std::to_string(lineNumber) + ": " + what);
        }
        if (lineEnd == text.size()) break;
        lineStart = lineEnd + 1;
    }
    finish(text.size());
    for (CodeState& s : states) {
        for (const PendingVariable& v : s.variables)
            s.code.variables.push_back(AsmVariableRef{v.offset, v.name, KindOf(v, s.code, instances, globals)});
        program.codes.push_back(std::move(s.code));
    }
    return program;
}

void Asm_Link(AsmCode& code, const AsmLinker& linker) {
    auto patch = [&](uint32_t offset, uint32_t mask, uint32_t value) {
        uint32_t w;
        std::memcpy(&w, code.bytes.data() + offset + 4, 4);
        w = (w & ~mask) | (value & mask);
        std::memcpy(code.bytes.data() + offset + 4, &w, 4);
    };
    for (const AsmVariableRef& v : code.variables)
        patch(v.offset, VM_REF_ID_MASK, static_cast<uint32_t>(linker.variable ? linker.variable(v.name, v.kind, code) : -1));
    for (const AsmFunctionRef& f : code.functions)
        patch(f.offset, 0xFFFFFFFFu, static_cast<uint32_t>(linker.function ? linker.function(f.name) : -1));
    for (const AsmStringRef& s : code.strings)
        patch(s.offset, 0xFFFFFFFFu, static_cast<uint32_t>(linker.string ? linker.string(s.text) : 0));
}

// ------------------------------------------------------------------ disassembling

namespace {

std::string Hex(uint32_t w) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08x", w);
    return b;
}

std::string TargetPrefix(uint32_t word, uint32_t ref) {
    if (!(ref & VM_REF_TARGET_IN_WORD)) return "stack.";
    const int32_t target = VMWord_Short(word);
    if (ref & VM_REF_INSTANCE_ID) return "inst:" + std::to_string(target) + ".";
    const char* named = TargetText(target);
    return (named ? std::string(named) : std::to_string(target)) + ".";
}

// The text of a variable operand; empty when only the raw form says it.
std::string ReferenceText(uint32_t word, uint32_t ref, const std::string* name, int32_t handler) {
    const bool plainPush = handler == VM_OP_PUSH_LOCAL || handler == VM_OP_PUSH_GLOBAL || handler == VM_OP_PUSH_BUILTIN;
    const auto raw = [&] { return "ref " + Hex(ref) + " " + std::to_string(VMWord_Short(word)); };
    if (plainPush) {
        const int32_t expected = handler == VM_OP_PUSH_LOCAL ? -7 : handler == VM_OP_PUSH_GLOBAL ? -5 : -6;
        if (!name || (ref & ~VM_REF_ID_MASK) != (VM_REF_TARGET_IN_WORD | VM_REF_NO_INDEX) || VMWord_Short(word) != expected ||
            (ref & VM_REF_ID_MASK) != 0)
            return raw();
        return *name;
    }
    const bool inWord = (ref & VM_REF_TARGET_IN_WORD) != 0;
    if (inWord && VMWord_Short(word) == -13 && !(ref & VM_REF_INSTANCE_ID)) {
        const uint32_t id = ref & VM_REF_ID_MASK;
        if (id & ~0xFFFFu) return raw();
        std::string text = "arg." + std::to_string(id & 0xFF);
        if (id >> 8) text += "@" + std::to_string(id >> 8);
        if (!(ref & VM_REF_NO_INDEX)) text += "[]";
        if (ref & VM_REF_CLEAR_CONFIGURABLE) text += "^";
        return text;
    }
    if (!name || (ref & VM_REF_ID_MASK) != 0 || (!inWord && VMWord_Short(word) != 0)) return raw();
    std::string text = TargetPrefix(word, ref) + *name;
    if (!(ref & VM_REF_NO_INDEX)) text += "[]";
    if (ref & VM_REF_CLEAR_CONFIGURABLE) text += "^";
    return text;
}

std::string Real(double d) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", d);
    std::string s = b;
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string Asm_Disassemble(const AsmCode& code) {
    const auto& b = code.bytes;
    const int32_t size = static_cast<int32_t>(b.size());
    std::map<uint32_t, const AsmVariableRef*> variables;
    std::map<uint32_t, const AsmFunctionRef*> functions;
    std::map<uint32_t, const AsmStringRef*> strings;
    for (const auto& v : code.variables) variables[v.offset] = &v;
    for (const auto& f : code.functions) functions[f.offset] = &f;
    for (const auto& s : code.strings) strings[s.offset] = &s;

    // Instruction starts, and which of them jumps reach.
    std::set<int32_t> starts, targets;
    std::vector<int32_t> order;
    bool tail = false;  // words that no instruction covers
    for (int32_t at = 0; at + 4 <= size;) {
        const uint32_t w = VM_LoadWord(b.data() + at);
        const int32_t n = VMWord_Size(w);
        if (at + n > size || !std::strcmp(Code_OpcodeName(static_cast<uint8_t>(w >> 24)), "unknown")) {
            tail = true;
            break;
        }
        starts.insert(at);
        order.push_back(at);
        at += n;
    }
    for (int32_t at : order) {
        const uint32_t w = VM_LoadWord(b.data() + at);
        const int32_t h = VMWord_Handler(w);
        const bool exitForm = h == VM_OP_POPENV && ((w >> 16) & 0xFF) == VM_POPENV_EXIT_TYPES;
        if ((h == VM_OP_B || h == VM_OP_BT || h == VM_OP_BF || h == VM_OP_PUSHENV || h == VM_OP_POPENV) && !exitForm) {
            const int32_t t = at + 4 * VMWord_BranchOffset(w);
            if (starts.count(t) || t == size) targets.insert(t);
        }
    }
    auto label = [](int32_t at) { return "L" + std::to_string(at); };

    std::string out = ".code " + code.name;
    if (code.locals != static_cast<int32_t>(code.localNames.size())) out += " locals=" + std::to_string(code.locals);
    if (code.arguments) out += " args=" + std::to_string(code.arguments);
    if (code.flags) out += " flags=" + std::to_string(code.flags);
    out += "\n";
    if (!code.localNames.empty()) {
        out += ".locals";
        for (const auto& n : code.localNames) out += " " + n;
        out += "\n";
    }
    int32_t covered = 0;
    for (int32_t at : order) {
        if (targets.count(at)) out += label(at) + ":\n";
        const uint32_t w = VM_LoadWord(b.data() + at);
        const uint8_t opcode = static_cast<uint8_t>(w >> 24);
        const int32_t h = VMWord_Handler(w);
        int32_t typeCount = 0;
        for (const VMOpcodeInfo& op : VM_OPCODES)
            if (op.opcode == opcode) typeCount = op.typeCount;
        const int32_t t1 = VMWord_Type1(w), t2 = VMWord_Type2(w);
        // Operands are read from a copy of the immediate the word carries
        // (zeros past it); a form that needs more than it has does not
        // encode back to these bytes and goes out as raw words below.
        uint8_t immediate[8] = {};
        std::memcpy(immediate, b.data() + at + 4, static_cast<size_t>(VMWord_Size(w) - 4));
        const uint8_t* op = immediate;
        std::string mnemonic = Code_OpcodeName(opcode);
        if (typeCount >= 1) mnemonic += std::string(".") + (TypeLetters(t1) ? TypeLetters(t1) : "?");
        if (typeCount == 2) mnemonic += std::string(".") + (TypeLetters(t2) ? TypeLetters(t2) : "?");
        std::string operands;
        switch (h) {
            case VM_OP_PUSH:
                if (opcode == 0x80) {
                    operands = std::to_string(VMWord_Short(w));
                } else if (t1 == VM_TYPE_REAL) {
                    operands = Real(VM_Load<double>(op));
                } else if (t1 == VM_TYPE_FLOAT) {
                    char fb[32];
                    std::snprintf(fb, sizeof fb, "%.9g", double(VM_Load<float>(op)));
                    operands = fb;
                } else if (t1 == VM_TYPE_INT32 || t1 == VM_TYPE_DEBUG_STRING) {
                    operands = std::to_string(VM_Load<int32_t>(op));
                } else if (t1 == VM_TYPE_INT64) {
                    operands = std::to_string(VM_Load<int64_t>(op));
                } else if (t1 == VM_TYPE_BOOL) {
                    const int32_t v = VM_Load<int32_t>(op);
                    operands = v == 1 ? "true" : v == 0 ? "false" : std::to_string(v);
                } else if (t1 == VM_TYPE_VALUE) {
                    auto it = variables.find(static_cast<uint32_t>(at));
                    operands = ReferenceText(w, VM_LoadWord(op), it != variables.end() ? &it->second->name : nullptr, h);
                } else if (t1 == VM_TYPE_STRING) {
                    auto it = strings.find(static_cast<uint32_t>(at));
                    operands = it != strings.end() && VM_Load<int32_t>(op) == 0 ? Quote(it->second->text)
                                                                              : "#" + std::to_string(VM_Load<int32_t>(op));
                } else if (t1 == VM_TYPE_SPECIAL) {
                    operands = std::to_string(VMWord_Short(w));
                }
                break;
            case VM_OP_PUSH_LOCAL:
            case VM_OP_PUSH_GLOBAL:
            case VM_OP_PUSH_BUILTIN: {
                auto it = variables.find(static_cast<uint32_t>(at));
                operands = ReferenceText(w, VM_LoadWord(op), it != variables.end() ? &it->second->name : nullptr, h);
                break;
            }
            case VM_OP_PUSH_SHORT:
            case VM_OP_BREAK:
                operands = std::to_string(h == VM_OP_BREAK ? static_cast<int32_t>(VMWord_ShortUnsigned(w)) : VMWord_Short(w));
                break;
            case VM_OP_POP:
                if (t1 == VM_TYPE_SPECIAL) {
                    operands = std::to_string(4 * static_cast<int8_t>(w & 0xFF)) + " " +
                               std::to_string(4 * static_cast<int8_t>((w >> 8) & 0xFF));
                } else if (opcode == 0x05) {
                    operands = std::to_string(VMWord_Short(w));
                } else if (VMWord_HasImmediate(w)) {
                    auto it = variables.find(static_cast<uint32_t>(at));
                    operands = ReferenceText(w, VM_LoadWord(op), it != variables.end() ? &it->second->name : nullptr, h);
                }
                break;
            case VM_OP_DUP:
                if (w & 0x8000) operands = "at " + std::to_string(w & 0x7FFF);
                else if ((w >> 8) & 0x7F) operands = "swap " + std::to_string((w >> 4) & 0xF) + " " + std::to_string(w & 0xF);
                else operands = std::to_string(w & 0xFF);
                break;
            case VM_OP_B: case VM_OP_BT: case VM_OP_BF: case VM_OP_PUSHENV: case VM_OP_POPENV: {
                if (h == VM_OP_POPENV && ((w >> 16) & 0xFF) == VM_POPENV_EXIT_TYPES) {
                    operands = "exit";
                    break;
                }
                const int32_t t = at + 4 * VMWord_BranchOffset(w);
                operands = (h == VM_OP_PUSHENV && (w & VM_PUSHENV_OBJECT)) ? "object " : "";
                operands += targets.count(t) ? label(t) : "@" + std::to_string(VMWord_BranchOffset(w));
                break;
            }
            case VM_OP_CALL: {
                if (opcode == 0xD9) {
                    auto it = functions.find(static_cast<uint32_t>(at));
                    operands = (it != functions.end() && VM_Load<int32_t>(op) == 0 ? it->second->name
                                                                                  : "#" + std::to_string(VM_Load<int32_t>(op))) + " ";
                }
                operands += std::to_string(VMWord_ShortUnsigned(w));
                break;
            }
            case VM_OP_CONV: case VM_OP_MUL: case VM_OP_DIV: case VM_OP_REM: case VM_OP_MOD: case VM_OP_ADD:
            case VM_OP_SUB: case VM_OP_AND: case VM_OP_OR: case VM_OP_XOR: case VM_OP_SHL: case VM_OP_SHR:
            case VM_OP_SET: case VM_OP_NEG: case VM_OP_NOT: {
                const int32_t mode = VMWord_Mode(w);
                const char* compare = nullptr;
                for (const CompareName& c : COMPARES)
                    if (h == VM_OP_SET && c.kind == mode) compare = c.name;
                if (compare) operands = compare;
                else if (mode) operands = "mode=" + std::to_string(mode);
                if (h == VM_OP_SHR && (w & 0x8000)) operands += operands.empty() ? "unsigned" : " unsigned";
                break;
            }
            default:
                break;
        }
        std::string line = mnemonic + (operands.empty() ? "" : " " + operands);
        // Anything the text form cannot say goes out as raw words: the line
        // is kept only when it encodes back to exactly these bytes.
        bool exact = true;
        const int32_t n = VMWord_Size(w);
        if (h != VM_OP_B && h != VM_OP_BT && h != VM_OP_BF && h != VM_OP_PUSHENV && h != VM_OP_POPENV) {
            try {
                Encoded e = EncodeInstruction(mnemonic, Tokens(operands));
                exact = e.bytes.size() == static_cast<size_t>(n) && std::equal(e.bytes.begin(), e.bytes.end(), b.begin() + at);
            } catch (const AsmError&) {
                exact = false;
            }
        } else if (h == VM_OP_POPENV && operands == "exit") {
            exact = w == ((uint32_t(opcode) << 24) | (VM_POPENV_EXIT_TYPES << 16));
        } else {
            const uint32_t rest = w & ~0x7FFFFFu & ~(h == VM_OP_PUSHENV ? VM_PUSHENV_OBJECT : 0u);
            exact = rest == (uint32_t(opcode) << 24);
        }
        if (exact) {
            out += "    " + line + "\n";
        } else {
            out += "    .word";
            for (int32_t k = 0; k < n; k += 4) out += " " + Hex(VM_LoadWord(b.data() + at + k));
            out += "  ; " + line + "\n";
        }
        covered = at + n;
    }
    if (targets.count(covered)) out += label(covered) + ":\n";
    if (tail) {
        out += "    .word";
        for (int32_t k = covered; k + 4 <= size; k += 4) out += " " + Hex(VM_LoadWord(b.data() + k));
        out += "\n";
    }
    return out;
}

std::string Asm_DisassembleProgram(const AsmProgram& program) {
    std::string out;
    if (!program.instanceVariables.empty()) {
        out += ".instance";
        for (const auto& n : program.instanceVariables) out += " " + n;
        out += "\n";
    }
    if (!program.globalVariables.empty()) {
        out += ".global";
        for (const auto& n : program.globalVariables) out += " " + n;
        out += "\n";
    }
    for (const AsmCode& code : program.codes) out += Asm_Disassemble(code);
    return out;
}
