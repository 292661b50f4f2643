#include "TestGame.h"
#include "vm/EventNames.h"
#include "vm/Object.h"
#include "vm/ObjectEventRun.h"

using EventTest = VmTest;

namespace {

std::vector<int32_t> ListOf(int32_t kind, int32_t sub) {
    const ObjectEventList* list = Event_GetList(kind, sub);
    return std::vector<int32_t>(list->items, list->items + list->count);
}

// The step stage's walk, as the frame does it: each listed object's own
// instances that are live for the pass, through an ObjectEventRun (or, with
// `perInstance`, Event_Perform on each instance on its own).
void RunStep(bool perInstance = false) {
    const uint64_t pass = Event_BeginPass();
    const ObjectEventList* list = Event_GetList(EVENT_STEP, 0);
    for (int32_t i = 0; i < list->count; ++i) {
        const CObject* object = Object_FindByIndex(list->items[i]);
        if (!object) continue;
        ObjectEventRun run(object, list->items[i], EVENT_STEP, 0, true);
        for (ObjectInstanceNode* n = object->instances.first; n;) {
            ObjectInstanceNode* next = n->next;
            if (Event_IsLiveForPass(n->instance, pass)) {
                if (perInstance)
                    Event_Perform(n->instance, n->instance, EVENT_STEP, 0);
                else
                    run.Perform(n->instance);
            }
            n = next;
        }
    }
}

}  // namespace

TEST_F(EventTest, ListsHoldObjectsWithOwnOrInheritedHandlers) {
    EXPECT_EQ(ListOf(EVENT_STEP, 0), (std::vector<int32_t>{OBJ_BASE, OBJ_CHILD, OBJ_GRANDCHILD}));
    EXPECT_EQ(ListOf(EVENT_DRAW, 0), (std::vector<int32_t>{OBJ_CHILD, OBJ_GRANDCHILD}));
    EXPECT_EQ(ListOf(EVENT_CREATE, 0), (std::vector<int32_t>{OBJ_BASE, OBJ_CHILD, OBJ_GRANDCHILD}));
    EXPECT_TRUE(ListOf(EVENT_KEYBOARD, 200).empty());
    EXPECT_TRUE(Object_FindByIndex(OBJ_GRANDCHILD)->HasEvent(EVENT_CREATE, 0));
    EXPECT_FALSE(Object_FindByIndex(OBJ_WALL)->HasEvent(EVENT_STEP, 0));
}

TEST_F(EventTest, AChildRunsItsParentsHandlerAsThatObjectsEvent) {
    CInstance* child = Spawn(OBJ_CHILD);
    int32_t owner = -1;
    EXPECT_NE(Event_FindHandler(OBJ_CHILD, EVENT_STEP, 0, &owner), nullptr);
    EXPECT_EQ(owner, OBJ_BASE);
    RunStep();
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{"base_step:" + std::to_string(child->id)}));
    EXPECT_EQ(SlotReal(child, SLOT_COUNTER), 1);
}

// The walk resolves the handler once per object and saves the current event
// once around the run: each instance must still see what performing the event
// on it alone gives, including one whose object changed without leaving the
// list, and everything around the walk must come back as it was.
TEST_F(EventTest, AnObjectsRunPerformsEachInstanceAsOnItsOwn) {
    struct Case {
        const char* name;
        int32_t pendingRoom;
    };
    Spawn(OBJ_BASE);
    Spawn(OBJ_CHILD)->persistent = 1;
    Spawn(OBJ_GRANDCHILD);
    Spawn(OBJ_BASE)->objectIndex = OBJ_GRANDCHILD;  // listed under Base, now a Grandchild
    for (const Case c : {Case{"no room change", -1}, Case{"room change pending", 3}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> logs[2];
        std::vector<int32_t> owners[2];
        for (const bool perInstance : {true, false}) {
            g_PendingRoom = c.pendingRoom;
            g_TestLog.clear();
            g_TestStepOwners.clear();
            g_CurrentEventObject = 77;
            g_CurrentEventKind = EVENT_DRAW;
            g_CurrentEventNumber = 6;
            g_RunState.actionRelative = true;
            RunStep(perInstance);
            logs[perInstance] = g_TestLog;
            owners[perInstance] = g_TestStepOwners;
            EXPECT_EQ(g_CurrentEventObject, 77);
            EXPECT_EQ(g_CurrentEventKind, EVENT_DRAW);
            EXPECT_EQ(g_CurrentEventNumber, 6);
            EXPECT_TRUE(g_RunState.actionRelative);
            EXPECT_EQ(g_EventRecursionDepth, 0);
            g_PendingRoom = -1;
        }
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_EQ(owners[0], owners[1]);
        if (c.pendingRoom == -1) EXPECT_EQ(logs[0].size(), 6u);
    }
}

TEST_F(EventTest, InheritedRunsTheParentChainsHandler) {
    CInstance* g = Spawn(OBJ_GRANDCHILD);
    Event_Perform(g, g, EVENT_STEP, 0);
    const std::string id = std::to_string(g->id);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{"grandchild_step:" + id, "base_step:" + id}));
    EXPECT_EQ(g_EventRecursionDepth, 0);
}

TEST_F(EventTest, CollisionHandlersForAnAncestorApplyToItsDescendants) {
    int32_t owner = -1;
    const CEvent* own = Object_FindByIndex(OBJ_OTHER)->GetEvent(EVENT_COLLISION, OBJ_BASE);
    EXPECT_EQ(Event_FindHandler(OBJ_OTHER, EVENT_COLLISION, OBJ_GRANDCHILD, &owner), own);
    EXPECT_EQ(owner, OBJ_OTHER);
    EXPECT_EQ(Event_FindHandler(OBJ_OTHER, EVENT_COLLISION, OBJ_WALL, &owner), nullptr);
    bool childPair = false;
    for (int32_t i = 0; i < g_CollisionPairs.count; ++i) {
        const CollisionPair& p = g_CollisionPairs.items[i];
        childPair |= p.first == OBJ_OTHER && p.second == OBJ_CHILD;
    }
    EXPECT_TRUE(childPair);
    EXPECT_TRUE(Object_FindByIndex(OBJ_CHILD)->flags & OBJECT_HAS_COLLISIONS);
    EXPECT_FALSE(Object_FindByIndex(OBJ_WALL)->flags & OBJECT_HAS_COLLISIONS);
}

TEST_F(EventTest, RunawayRecursionStopsAtTheLimitWithAFatalReport) {
    CInstance* inst = Spawn(OBJ_OTHER);
    Event_Perform(inst, inst, EVENT_OTHER, 10);
    EXPECT_EQ(g_TestLog.size(), static_cast<size_t>(EVENT_RECURSION_LIMIT));
    EXPECT_EQ(errors.Only(), "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    EXPECT_EQ(g_EventRecursionDepth, 0);
}

TEST_F(EventTest, APendingRoomChangeLetsOnlySomeEventsThrough) {
    CInstance* plain = Spawn(OBJ_BASE);
    CInstance* kept = Spawn(OBJ_BASE);
    kept->persistent = 1;
    g_PendingRoom = 3;
    for (CInstance* i : {plain, kept}) {
        Event_Perform(i, i, EVENT_STEP, 0);
        Event_Perform(i, i, EVENT_CREATE, 0);
    }
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{"create:" + std::to_string(kept->id)}));
    g_TestLog.clear();
    Event_PerformAll(EVENT_CREATE, 0);
    EXPECT_TRUE(g_TestLog.empty());
}

TEST_F(EventTest, PerformAllSkipsMarkedAndDeactivatedInstances) {
    CInstance* a = Spawn(OBJ_BASE);
    Spawn(OBJ_BASE)->marked = 1;
    Spawn(OBJ_CHILD)->deactivated = 1;
    CInstance* d = Spawn(OBJ_CHILD);
    Event_PerformAll(EVENT_CREATE, 0);
    EXPECT_EQ(g_TestLog, (std::vector<std::string>{"create:" + std::to_string(a->id), "create:" + std::to_string(d->id)}));
}

TEST_F(EventTest, InstancesCreatedDuringAPassWaitForTheNext) {
    CInstance* old = Spawn(OBJ_BASE);
    const uint64_t pass = Event_BeginPass();
    CInstance* fresh = Spawn(OBJ_BASE);
    EXPECT_TRUE(Event_IsLiveForPass(old, pass));
    EXPECT_FALSE(Event_IsLiveForPass(fresh, pass));
    EXPECT_TRUE(Event_IsLiveForPass(fresh, Event_BeginPass()));
}

TEST_F(EventTest, BadEventArgumentsAreFatal) {
    EXPECT_EQ(Object_FindByIndex(OBJ_BASE)->GetEvent(15, 0), nullptr);
    EXPECT_EQ(Object_FindByIndex(OBJ_BASE)->FindEvent(EVENT_STEP, -1), nullptr);
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Invalid event argument", "Invalid event argument"}));
}

TEST_F(EventTest, CleanUpIsSkippedWhileAnErrorIsPending) {
    CInstance* inst = Spawn(OBJ_BASE);
    Object_FindByIndex(OBJ_BASE)->SetEvent(EVENT_CLEANUP, 0, 2);  // the Create handler's code
    g_ErrorPending = true;
    Event_Perform(inst, inst, EVENT_CLEANUP, 0);
    EXPECT_TRUE(g_TestLog.empty());
    g_ErrorPending = false;
    Event_Perform(inst, inst, EVENT_CLEANUP, 0);
    EXPECT_EQ(g_TestLog.size(), 1u);
}

TEST(EventNames, NamesOfEventsAndKeys) {
    const struct {
        int32_t kind, sub;
        const char* text;
    } cases[] = {
        {EVENT_KEYBOARD, 65, "Keyboard Event for A-key Key"},
        {EVENT_KEYBOARD, 200, "Keyboard Event for <unknown> Key"},
        {EVENT_KEYPRESS, 53, "Key Press Event for 5-key Key"},
        {EVENT_KEYRELEASE, 112, "Key Release Event for F1 Key"},
        {EVENT_KEYBOARD, 98, "Keyboard Event for Keypad-2 Key"},
        {EVENT_KEYBOARD, 33, "Keyboard Event for <Page Up> Key"},
        {EVENT_STEP, 2, " Step Event2"},
        {EVENT_ALARM, 11, "Alarm Event for alarm 11"},
        {EVENT_OTHER, 62, "Async Event: HTTP"},
        {EVENT_OTHER, 64, "Async Event: <unknown>"},
        {EVENT_OTHER, 13, "Other Event: User Defined 3"},
        {EVENT_OTHER, 52, "Other Event: Boundary View 2"},
        {EVENT_MOUSE, 23, "Mouse Event for Joystick 1 Button 3"},
        {EVENT_MOUSE, 12, "Mouse Event for <unknown>"},
        {EVENT_CLEANUP, 0, "<Unknown Event>"},
        {EVENT_PRECREATE, 0, "PreCreate Event"},
        {99, 0, "<Unknown Event>"},
    };
    for (const auto& c : cases) EXPECT_STREQ(Event_GetName(c.kind, c.sub), c.text) << c.kind << "/" << c.sub;
}
