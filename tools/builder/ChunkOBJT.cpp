// OBJT: objects. A record holds the object's settings, physics words (format
// above 5; friction, awake and kinematic from format 9) and points, then one
// event list per event kind. An event entry lists actions; only the first
// action's word at +32 is read: the event's code index.
#include "builder/ChunkKinds.h"

namespace {
constexpr int32_t EVENT_KINDS = 15;
constexpr uint32_t ACTION_BYTES = 36;
constexpr uint32_t ACTION_CODE = 32;

void WriteObject(FormImage& f, BuildContext& c, const ObjectDesc& o) {
    const uint32_t format = c.desc.general.formatVersion;
    const std::string where = "object " + o.name;
    f.String(o.name);
    f.I32(c.Resolve("sprite", o.sprite, where + " sprite"));
    f.U32(o.visible);
    f.U32(o.solid);
    f.I32(o.depth);
    f.U32(o.persistent);
    f.I32(c.Resolve("object", o.parent, where + " parent"));
    f.I32(c.Resolve("sprite", o.mask, where + " mask"));
    if (format > 5) {
        f.U32(o.usesPhysics);
        f.U32(o.sensor);
        f.I32(o.shape);
        f.F32(o.density);
        f.F32(o.restitution);
        f.I32(o.group);
        f.F32(o.linearDamping);
        f.F32(o.angularDamping);
        f.U32(static_cast<uint32_t>(o.points.size()));
        if (format >= 9) {
            f.F32(o.friction);
            f.U32(o.awake);
            f.U32(o.kinematic);
        }
        for (const PhysicsPoint& p : o.points) {
            f.F32(p.x);
            f.F32(p.y);
        }
    }
    f.U32(EVENT_KINDS);
    uint32_t listSlots[EVENT_KINDS];
    for (uint32_t& s : listSlots) s = f.Reserve();
    for (int32_t kind = 0; kind < EVENT_KINDS; ++kind) {
        std::vector<const EventDesc*> events;
        for (const EventDesc& e : o.events)
            if (e.type == kind) events.push_back(&e);
        f.PatchHere(listSlots[kind]);
        f.U32(static_cast<uint32_t>(events.size()));
        std::vector<uint32_t> entrySlots;
        for (size_t i = 0; i < events.size(); ++i) entrySlots.push_back(f.Reserve());
        for (size_t i = 0; i < events.size(); ++i) {
            const EventDesc& e = *events[i];
            int32_t sub = e.subtype;
            if (kind == 4 && (!e.collisionObject.name.empty() || e.collisionObject.index >= 0))
                sub = c.Resolve("object", e.collisionObject, where + " collision event");
            f.PatchHere(entrySlots[i]);
            f.I32(sub);
            f.U32(1);
            uint32_t actionSlot = f.Reserve();
            f.PatchHere(actionSlot);
            f.Zeros(ACTION_CODE);
            f.I32(c.Code(c.EventCode(o, e)));
        }
    }
}

void Write(FormImage& f, BuildContext& c) {
    const auto& objects = c.desc.objects;
    f.BeginChunk("OBJT");
    f.U32(static_cast<uint32_t>(objects.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < objects.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < objects.size(); ++i) {
        f.PatchHere(slots[i]);
        WriteObject(f, c, objects[i]);
    }
    f.EndChunk();
}

void VerifyObject(FormVerifier& v, const ChunkSpan& c, uint32_t at, uint32_t index) {
    const std::string what = "object " + std::to_string(index);
    if (!v.InChunk(at, 32, c, what + " record")) return;
    v.StringField(at, c, what + " name");
    uint32_t next = at + 32;
    if (v.formatVersion > 5) {
        uint32_t fixed = v.formatVersion >= 9 ? 48 : 36;
        uint32_t points;
        if (!v.InChunk(next, fixed, c, what + " physics")) return;
        if (!v.ReadU32(next + 32, points, c, what + " point count")) return;
        if (!v.InChunk(static_cast<uint64_t>(next) + fixed, points * 8ull, c, what + " physics points")) return;
        next += fixed + points * 8;
    }
    uint32_t kinds;
    if (!v.ReadU32(next, kinds, c, what + " event kind count")) return;
    if (!v.InChunk(next + 4ull, kinds * 4ull, c, what + " event lists")) return;
    std::vector<uint32_t> entries;
    for (uint32_t k = 0; k < kinds; ++k) {
        uint32_t list;
        v.ReadU32(next + 4 + 4 * k, list, c, what + " event list");
        if (list == 0) continue;
        if (!v.List(list, c, what + " event list " + std::to_string(k), entries)) continue;
        for (uint32_t e : entries) {
            if (e == 0) continue;
            uint32_t actions;
            if (!v.InChunk(e, 8, c, what + " event entry")) continue;
            if (!v.ReadU32(e + 4, actions, c, what + " action count")) continue;
            if (!v.InChunk(e + 8ull, actions * 4ull, c, what + " action offsets")) continue;
            if (actions == 0) {
                v.Problem(c, e, what + " event entry without actions (its code index is read from the first)");
                continue;
            }
            uint32_t action;
            if (v.ReadU32(e + 8, action, c, what + " first action"))
                v.InChunk(action, ACTION_BYTES, c, what + " first action record");
        }
    }
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> objects;
    if (!v.List(c.body, c, "object list", objects)) return;
    for (uint32_t i = 0; i < objects.size(); ++i)
        if (objects[i] != 0) VerifyObject(v, c, objects[i], i);
}
}  // namespace

const ChunkKind g_ChunkOBJT = {"OBJT", Write, Verify};
