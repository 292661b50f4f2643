#include <cstring>

#include "TestGame.h"
#include "vm/Object.h"

using ObjectTest = VmTest;

namespace {

// Writes an object record of the object chunk into a byte image the way the
// data file holds it: little-endian words, offsets from the file's start.
struct Image {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(16, 0);  // a file never starts with a record
    uint32_t Word(uint32_t v) {
        const uint32_t at = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return at;
    }
    uint32_t Float(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return Word(v);
    }
    void Patch(uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

// An event list of one event whose one action carries the code index at
// its offset 32; returns the list's offset.
uint32_t WriteEventList(Image& img, uint32_t subKind, uint32_t codeIndex) {
    const uint32_t list = img.Word(1);
    const uint32_t entryRef = img.Word(0);
    const uint32_t entry = img.Word(subKind);
    img.Word(1);
    const uint32_t actionRef = img.Word(0);
    const uint32_t action = static_cast<uint32_t>(img.bytes.size());
    for (int i = 0; i < 8; ++i) img.Word(0);
    img.Word(codeIndex);
    img.Patch(actionRef, action);
    img.Patch(entryRef, entry);
    return list;
}

// An object (version 9 layout) with a Step event bound to code 3 and an
// Alarm 5 event bound to code 2; returns the record's offset.
uint32_t WriteObject(Image& img, bool visible = true) {
    const uint32_t entry = img.Word(0);  // name
    img.Word(0x80000007);                // sprite 7, with the marker bit
    img.Word(visible ? 1 : 0);
    img.Word(1);                         // solid
    img.Word(static_cast<uint32_t>(-20));
    img.Word(0);
    img.Word(OBJ_BASE);  // parent
    img.Word(static_cast<uint32_t>(-1));
    img.Word(1);  // uses physics
    img.Word(0);
    img.Word(2);
    img.Float(0.5f);
    img.Float(0.1f);
    img.Word(3);
    img.Float(0.2f);
    img.Float(0.3f);
    img.Word(2);  // points
    img.Float(0.4f);
    img.Word(1);
    img.Word(0);
    img.Float(1);
    img.Float(2);
    img.Float(3);
    img.Float(4);
    img.Word(4);  // event kinds 0 .. 3
    const uint32_t lists = img.Word(0);
    img.Word(0);
    img.Word(0);
    img.Word(0);
    img.Patch(lists + 8, WriteEventList(img, 5, 2));  // kind 2: alarm 5, code 2
    img.Patch(lists + 12, WriteEventList(img, 0, 3));  // kind 3: step, code 3
    return entry;
}

}  // namespace

TEST_F(ObjectTest, ANewObjectIsVisibleWithCollisionsOn) {
    CObject object(9);
    EXPECT_EQ(object.flags, 0x12u);
    EXPECT_EQ(object.spriteIndex, -1);
    EXPECT_EQ(object.parentIndex, -1);
}

TEST_F(ObjectTest, ReadsItsRecordFromTheObjectChunk) {
    Image img;
    const uint32_t entry = WriteObject(img);
    CObject object(20);
    ASSERT_TRUE(object.Read(img.bytes.data(), 0, static_cast<uint32_t>(img.bytes.size()), entry, 9));
    EXPECT_EQ(object.spriteIndex, 7);
    EXPECT_EQ(object.flags, OBJECT_DEFAULT_FLAGS | OBJECT_SOLID);
    EXPECT_EQ(object.depth, -20);
    EXPECT_EQ(object.parentIndex, OBJ_BASE);
    EXPECT_TRUE(object.usesPhysics);
    EXPECT_EQ(object.physicsShape, 2);
    EXPECT_FLOAT_EQ(object.physicsFriction, 0.4f);
    ASSERT_EQ(object.physicsPointCount, 2);
    EXPECT_EQ(object.physicsPoints[3], 4);
    EXPECT_EQ(object.events[EVENT_ALARM].count, 6);
    EXPECT_EQ(object.events[EVENT_ALARM].events[4], nullptr);
    ASSERT_NE(object.GetEvent(EVENT_ALARM, 5), nullptr);
    EXPECT_STREQ(object.GetEvent(EVENT_STEP, 0)->code->name, "tsl_Object_Base_Step_0");
}

// The game places objects that start invisible (slashes, auras, body parts):
// their record's zero word clears the visible flag a new object starts with.
TEST_F(ObjectTest, AnInvisibleRecordReadsInvisible) {
    Image img;
    const uint32_t entry = WriteObject(img, false);
    CObject object(21);
    ASSERT_TRUE(object.Read(img.bytes.data(), 0, static_cast<uint32_t>(img.bytes.size()), entry, 9));
    EXPECT_EQ(object.flags, OBJECT_COLLISIONS_ON | OBJECT_SOLID);
}

TEST_F(ObjectTest, RecordsLeavingTheChunkAreRefused) {
    Image img;
    const uint32_t entry = WriteObject(img);
    for (uint32_t cut : {entry + 20, entry + 70, static_cast<uint32_t>(img.bytes.size()) - 4}) {
        CObject object(21);
        EXPECT_FALSE(object.Read(img.bytes.data(), 0, cut, entry, 9)) << cut;
    }
    // A chunk that starts after the record's first fields.
    CObject late(23);
    EXPECT_FALSE(late.Read(img.bytes.data(), entry + 8, static_cast<uint32_t>(img.bytes.size()), entry, 9));
    Image bad;
    const uint32_t badEntry = WriteObject(bad);
    bad.Patch(badEntry + 64, 0x40000000);  // a point count far beyond the file
    CObject object(22);
    EXPECT_FALSE(object.Read(bad.bytes.data(), 0, static_cast<uint32_t>(bad.bytes.size()), badEntry, 9));
}

TEST_F(ObjectTest, IteratingAnObjectVisitsItsDescendantsInJoiningOrder) {
    CInstance* a = Spawn(OBJ_CHILD);
    CInstance* b = Spawn(OBJ_BASE);
    CInstance* c = Spawn(OBJ_GRANDCHILD);
    CInstance* off = Spawn(OBJ_GRANDCHILD);
    ObjectList_LeaveAll(off);
    off->deactivated = 1;
    InstanceList_Remove(&room.active, off);
    InstanceList_InsertByDepth(&room.deactivated, off);
    std::vector<CInstance*> seen;
    InstanceIterator it;
    for (it.Begin(OBJ_BASE, nullptr, nullptr, false); CInstance* i = it.Current(); it.Next()) seen.push_back(i);
    EXPECT_EQ(seen, (std::vector<CInstance*>{a, b, c}));
    seen.clear();
    for (it.Begin(OBJ_BASE, nullptr, nullptr, true); CInstance* i = it.Current(); it.Next()) seen.push_back(i);
    EXPECT_EQ(seen, (std::vector<CInstance*>{a, b, c, off}));
    seen.clear();
    for (it.Begin(TARGET_OTHER, a, b, false); CInstance* i = it.Current(); it.Next()) seen.push_back(i);
    EXPECT_EQ(seen, (std::vector<CInstance*>{b}));
}

TEST_F(ObjectTest, TableOperations) {
    EXPECT_STREQ(Object_GetName(OBJ_CHILD), "Child");
    EXPECT_STREQ(Object_GetName(700), "<undefined>");
    EXPECT_EQ(Object_FindByName("Wall"), OBJ_WALL);
    const int32_t added = Object_AddNew();
    EXPECT_EQ(added, TEST_OBJECT_COUNT);
    EXPECT_STREQ(Object_GetName(added), "__newobject5");
    EXPECT_TRUE(Object_FindByIndex(OBJ_GRANDCHILD)->HasAncestor(OBJ_BASE));
    EXPECT_FALSE(Object_FindByIndex(OBJ_BASE)->HasAncestor(OBJ_GRANDCHILD));
    EXPECT_TRUE(Object_Delete(999));
}

TEST_F(ObjectTest, DeletingAnObjectLeavesItsInstancesWithoutOne) {
    CInstance* inst = Spawn(OBJ_WALL);
    Object_Delete(OBJ_WALL);
    EXPECT_EQ(inst->object, nullptr);
    EXPECT_FALSE(ObjectList_IsListed(inst));
}

TEST_F(ObjectTest, AParentCycleMadeAtRunTimeDoesNotHang) {
    Object_FindByIndex(OBJ_BASE)->parentIndex = OBJ_GRANDCHILD;
    Object_FindByIndex(OBJ_BASE)->parent = Object_FindByIndex(OBJ_GRANDCHILD);
    EXPECT_EQ(Object_FindByIndex(OBJ_WALL)->FindEvent(EVENT_DRAW, 0), nullptr);
    EXPECT_FALSE(Object_FindByIndex(OBJ_CHILD)->HasAncestor(OBJ_WALL));
    CInstance* inst = Spawn(OBJ_CHILD);
    EXPECT_NE(inst->object, nullptr);
    Object_FindByIndex(OBJ_BASE)->parentIndex = -1;
    Object_FindByIndex(OBJ_BASE)->parent = nullptr;
}
