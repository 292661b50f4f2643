#include "PhysicsTest.h"

#include "builtins/PhysicsFamily.h"
#include "physics/PhysicsServices.h"
#include "physics/PhysicsWorld.h"
#include "support/GameTeardown.h"
#include "vm/BuiltinVariable.h"
#include "vm/Event.h"
#include "vm/GameApi.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Services.h"

std::function<void(CInstance*, CInstance*)> PhysicsTest::onHit;
std::vector<std::string> PhysicsTest::log;

namespace {
void Hit(const char* who, CInstance* self, CInstance* other) {
    PhysicsTest::log.push_back(std::string(who) + ":" + std::to_string(self->id) + ">" +
                               std::to_string(other->id));
    if (PhysicsTest::onHit) PhysicsTest::onHit(self, other);
}
void tsl_Object_Ball_Collision_Ground(CInstance* self, CInstance* other) {
    Hit("ball", self, other);
}
void tsl_Object_Ground_Collision_Ball(CInstance* self, CInstance* other) {
    Hit("ground", self, other);
}

const CodeTableEntry s_Code[] = {
    {"tsl_Object_Ball_Collision_Ground", tsl_Object_Ball_Collision_Ground},
    {"tsl_Object_Ground_Collision_Ball", tsl_Object_Ground_Collision_Ball},
};
VariableRecord* s_Variables[] = {nullptr};
BuiltinReference* s_Builtins[] = {nullptr};

int32_t s_NextId = 100000;

bool SpriteInfoOf(int32_t index, SpriteInfo* out) {
    if (index != 0) return false;
    *out = SpriteInfo{1, 16, 16, 0, 0, false};
    return true;
}

CObject* MakeObject(int32_t index, const char* name, int32_t parent) {
    auto* object = new CObject(index);
    object->SetName(name);
    object->parentIndex = parent;
    Object_Insert(object);
    return object;
}
}  // namespace

void PhysicsTest::SetUp() {
    log.clear();
    onHit = nullptr;
    s_NextId = 100000;
    GameGlobals_Reset();
    Builtin_InitVariables();
    Variable_InitGlobalFlags();
    BuiltinTest::SetUp();
    Physics_RegisterBuiltins();
    GameLink link{};
    link.codeCount = 2;
    link.variables = s_Variables;
    link.builtins = s_Builtins;
    link.codeTable = s_Code;
    link.stackTraceHead = &g_StackTraceHead;
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    MakeObject(PHY_BALL, "Ball", -1)->SetEvent(EVENT_COLLISION, PHY_GROUND, 0);
    MakeObject(PHY_GROUND, "Ground", -1)->SetEvent(EVENT_COLLISION, PHY_BALL, 1);
    MakeObject(PHY_LONER, "Loner", -1);
    MakeObject(PHY_CHILD, "Child", PHY_BALL);
    Object_SetCount(PHY_OBJECT_COUNT);
    Object_LinkParents();
    GameLink_BindAfterChunks(&link);
    Object_BuildEventLists();
    g_ResourceServices.spriteInfo = SpriteInfoOf;
    Physics_InstallServices();
    room.width = 640;
    room.height = 480;
    room.speed = 60;
    g_CurrentRoom = &room;
    g_PendingRoom = -1;
}

void PhysicsTest::TearDown() {
    onHit = nullptr;
    Instance_DeleteAll();
    room.active = InstanceList{};
    delete room.physicsWorld;
    room.physicsWorld = nullptr;
    TestGame_FreeTables();
    g_PhysicsServices = PhysicsServices{};
    g_ResourceServices = ResourceServices{};
    g_CurrentRoom = nullptr;
    g_PendingRoom = -1;
    BuiltinTest::TearDown();
}

CPhysicsWorld* PhysicsTest::MakeWorld(float scale, int32_t updateSpeed) {
    room.physicsWorld = new CPhysicsWorld(scale, updateSpeed);
    return room.physicsWorld;
}

CInstance* PhysicsTest::Make(int32_t object, float x, float y) {
    auto* inst = new CInstance(x, y, s_NextId++, object, true);
    Instance_AddToIdTable(inst);
    InstanceList_InsertByDepth(&room.active, inst);
    inst->SetSpriteIndex(0);
    return inst;
}

int32_t PhysicsTest::BoxFixture(float halfWidth, float halfHeight, float density) {
    const Held f = Call("physics_fixture_create");
    Call("physics_fixture_set_box_shape", {f, Held(halfWidth), Held(halfHeight)});
    Call("physics_fixture_set_density", {f, Held(density)});
    return static_cast<int32_t>(f.Real());
}

int32_t PhysicsTest::BindBox(CInstance* inst, float halfWidth, float halfHeight, float density) {
    const Held f(BoxFixture(halfWidth, halfHeight, density));
    const double index = Real("physics_fixture_bind", {f, Id(inst)}, inst);
    Call("physics_fixture_delete", {f});
    return static_cast<int32_t>(index);
}

void PhysicsTest::Step(int32_t steps, int32_t gameSpeed) {
    for (int32_t i = 0; i < steps; ++i) room.physicsWorld->Step(gameSpeed, false);
}

Held PhysicsTest::Id(const CInstance* inst) const {
    return Held(static_cast<double>(inst->id));
}

Held PhysicsTest::Variable(CInstance* inst, const char* name, int32_t index) {
    Held out;
    const BuiltinVariable* v = Builtin_GetVariable(Builtin_FindVariable(name));
    EXPECT_NE(v, nullptr) << name;
    if (v) v->getter(inst, index, &out.v);
    return out;
}
