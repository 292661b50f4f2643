// The interpreter's variable instructions: pushes of immediates and
// variables of every target, pops and deletes, the fast forms, and the
// errors of reads and writes that find nothing.
#include "ByteCodeFixture.h"
#include "core/Array.h"
#include "vm/Interpreter.h"
#include "vm/ScriptObject.h"

namespace {

class ByteCodeVariableTest : public ByteCodeTest {
protected:
    std::string RunError(const std::string& body, CInstance* self, CInstance* other = nullptr) {
        errors.Clear();
        RValue v = Run(".code main\n" + body, self, other ? other : self);
        Value_Release(&v);
        return errors.Messages().empty() ? std::string() : errors.Messages().front();
    }
};

TEST_F(ByteCodeVariableTest, SelfOtherGlobalAndObjectTargets) {
    CInstance* a = Spawn(OBJ_BASE);
    CInstance* b = Spawn(OBJ_WALL);
    SetSlotReal(a, SLOT_VX, 2);
    SetSlotReal(b, SLOT_VX, 5);
    RValue v = Run(R"(.code main
    push.v self.vx
    push.v other.vx
    add.v.v
    pop.v.v global.counter      ; 7 into the global
    push.v global.counter
    push.d 1
    add.d.v
    pop.v.v 3.hp                ; object Wall's instances
    push.v 3.hp
    ret.v
)",
                   a, b);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Real(v), 8);
    EXPECT_EQ(SlotReal(g_GlobalObject, SLOT_COUNTER), 7);
    EXPECT_EQ(SlotReal(b, SLOT_HP), 8);
    // An instance id as target, pushed from the stack, with an array index.
    RValue w = Run(".code main\npush.i " + std::to_string(b->id) + "\npush.i 2\npush.d 9\nconv.d.v\n"
                   "pop.e.v 16 0\npop.v.v stack.tag[]\npush.i " + std::to_string(b->id) + "\npush.i 2\npush.v stack.tag[]\nret.v",
                   a, a);
    EXPECT_TRUE(errors.Messages().empty()) << (errors.Messages().empty() ? "" : errors.Messages().front());
    EXPECT_EQ(Real(w), 9);
}

TEST_F(ByteCodeVariableTest, LocalsArgumentsAndBuiltins) {
    CInstance* a = Spawn(OBJ_BASE, 12, 34);
    RValue v = Run(R"(.code main locals=2
.locals i n
    push.d 3
    conv.d.v
    pop.v.v local.i
    push.l.v i
    push.v arg.1
    add.v.v
    push.b.v x                  ; the built-in variable of self
    add.v.v
    ret.v
)",
                   a, a, {Value_Real(100), Value_Real(20)});
    EXPECT_TRUE(errors.Messages().empty()) << (errors.Messages().empty() ? "" : errors.Messages().front());
    EXPECT_EQ(Real(v), 3 + 20 + 12);
    // An int64 kept by a value pop stays int64; a pop into type 2 stores a real.
    RValue l = Run(".code main locals=1\n.locals i\npush.l 5\npop.v.l local.i\npush.l.v i\nret.v", a, a);
    EXPECT_EQ(Value_Kind(&l), VALUE_INT64);
    RValue r = Run(".code main locals=1\n.locals i\npush.l 5\npop.i.l local.i\npush.l.v i\nret.v", a, a);
    EXPECT_EQ(Value_Kind(&r), VALUE_REAL);
}

TEST_F(ByteCodeVariableTest, ReadsAndWritesThatFindNothingReportThemselves) {
    CInstance* a = Spawn(OBJ_BASE);
    EXPECT_EQ(RunError("push.v self.vy\nret.v", a), "Variable Base.vy(100002, -2147483648) not set before reading it.");
    EXPECT_EQ(RunError("push.v noone.vy\nret.v", a),
              "Variable <unknown_object>.vy(100002, -2147483648) not set before reading it.");
    EXPECT_EQ(RunError("push.v 3.vy\nret.v", a), "Unable to find any instance for object index '3' name 'Wall'");
    EXPECT_EQ(RunError("push.d 1\nconv.d.v\npop.v.v all.vy", a), "Pop :: Execution Error - Variable references invalid object (-3).vy");
    EXPECT_EQ(RunError("push.d 1\nconv.d.v\npop.v.v noone.vy", a), "Pop :: Execution Error - Variable references invalid object (-4).vy");
    EXPECT_EQ(RunError("push.d 1\npop.f.d self.vy", a), "Pop :: Execution Error - Instruction malformed");
    EXPECT_EQ(RunError("push.l.v vy\nret.v", a), "local variable <unknown variable>(100002, -2147483648) not set before reading it.");
    // Reading past the end of an array names the index and the bounds.
    RValue one = Value_Real(1);
    Value_SetIndexed(&Slot(a, SLOT_TAG), &one, 1);
    EXPECT_EQ(RunError("push.i 5\npush.v self.tag[]\nret.v", a),
              "Push :: Execution Error - Variable Index [0,5] out of range [1,2] - -1.tag(100004,5)");
    // The array-index check before an index is used.
    EXPECT_EQ(RunError("push.i 32000\nbreak.e 65535\npush.v self.tag[]\nret.v", a), "Array index must be < 32000");
    EXPECT_EQ(RunError("push.i -1\nbreak.e 65535\npush.v self.tag[]\nret.v", a), "Array index must be positive");
    EXPECT_EQ(RunError("push.i 31999\nbreak.e 65535\npopz.i\npush.d 0\nret.d", a), "");
}

TEST_F(ByteCodeVariableTest, DeletesAnswerWhetherTheLocalWasUndefined) {
    CInstance* a = Spawn(OBJ_BASE);
    g_ObjectModelEnabled = true;
    // Slot 0 of the locals is not cleared by the undefined pop: use slot 1.
    RValue gone = Run(".code main locals=2\n.locals h i\npop.v.u locals.i\npop.v.~ local.i\nret.v", a, a);
    RValue kept = Run(".code main locals=2\n.locals h i\npush.d 5\npop.v.d local.i\npop.v.~ local.i\npush.l.v i\nadd.v.v\nret.v", a, a);
    g_ObjectModelEnabled = false;
    EXPECT_TRUE(errors.Messages().empty()) << (errors.Messages().empty() ? "" : errors.Messages().front());
    EXPECT_EQ(Value_Kind(&gone), VALUE_BOOL);
    EXPECT_EQ(gone.real, 1);
    EXPECT_EQ(Real(kept), 5);  // false (0) plus the local, which stays
}

TEST_F(ByteCodeVariableTest, RearrangingPopAndDupMoveWholeSlots) {
    CInstance* a = Spawn(OBJ_BASE);
    // 1, 2 on the stack; the top value moves below the next one: 2 - 1.
    RValue v = Run(".code main\npush.d 1\nconv.d.v\npush.d 2\nconv.d.v\npop.e.v 16 0\nsub.v.v\nret.v", a, a);
    EXPECT_EQ(Real(v), 1);
    // dup of two strings gives each its own record.
    RValue s = Run(".code main\npush.s \"ab\"\npush.s \"cd\"\ndup.s 1\nadd.s.s\nadd.s.s\nadd.s.s\nret.s", a, a);
    EXPECT_EQ(Text(s), "abcdabcd");
    Value_Release(&s);
    // dup of values takes one reference per copy.
    RValue text = Value_Undefined();
    Value_SetString(&text, "x");
    Value_Assign(&Slot(a, SLOT_TAG), &text);
    RValue d = Run(".code main\npush.v self.tag\ndup.v 0\npop.v.v self.vx\npop.v.v self.vy\npush.d 0\nret.d", a, a);
    EXPECT_EQ(Real(d), 0);
    EXPECT_EQ(text.str->refCount, 4);  // text, tag, vx, vy
    EXPECT_EQ(RunError("push.i 1\npush.i 2\ndup.i swap 1 1\npopz.i\npopz.i\npush.d 0\nret.d", a),
              "Argument type 2 currently unhandled by DoDup swap mode");
    Value_Release(&text);
}

TEST_F(ByteCodeVariableTest, ObjectModeLeavesUnsetReadsUnset) {
    CInstance* a = Spawn(OBJ_BASE);
    g_ObjectModelEnabled = true;
    RValue v = Run(".code main\npush.v self.vy\npopz.v\npush.d 1\nret.d", a, a);
    g_ObjectModelEnabled = false;
    // The unset value reaches popz, which reports it as a reference error.
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_NE(errors.Messages().front().find("DoPopNull : Could not find variable"), std::string::npos);
    Value_Release(&v);
}

}  // namespace
