// Runs hand-assembled byte code on the test game: the text is assembled,
// its names bound to the test game's variables, built-ins and the other
// codes of the text (scripts by their index in the text, "main" excluded),
// and "main" is run with self and other as the test asks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestGame.h"
#include "asm/Assembler.h"
#include "vm/Code.h"

class ByteCodeTest : public VmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Assembles and binds the text; the code named "main" is the one run.
    void Load(const std::string& text);
    // Runs main (Load first when text is given) and returns its result; the
    // run's errors are in `errors`.
    RValue Run(const std::string& text, CInstance* self = nullptr, CInstance* other = nullptr,
               std::vector<RValue> args = {});
    RValue RunLoaded(CInstance* self, CInstance* other, std::vector<RValue> args = {});
    // The result as a number, and as text (kind-checked by the caller).
    static double Real(const RValue& v) { return v.real; }
    static std::string Text(const RValue& v);
    // A code object over the bytes of an assembled code (detached), with
    // its debug table and source text; `index` >= 0 puts it in the chain of
    // code objects (where breakpoints may be set).
    CCode* MakeCode(const AsmCode& code, int32_t index = -1);

    AsmProgram program;
    CCode* main = nullptr;
    std::vector<CCode*> scripts;  // by script index
    std::vector<std::string> strings;
    std::vector<std::unique_ptr<CCode>> owned;
    std::vector<std::unique_ptr<std::string>> sources;  // the codes' source texts
};
