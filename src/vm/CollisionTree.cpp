#include "vm/CollisionTree.h"

#include <initializer_list>
#include <utility>

#include "core/Memory.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/RTree.h"
#include "vm/RTreeGrid.h"
#include "vm/Room.h"
#include "vm/Services.h"

CollisionPairBuffer g_CollisionCandidates = {nullptr, 0, 0};
CollisionStats g_CollisionStats = {0, 0, 0};

namespace {

RTree* s_Tree = nullptr;
// The pass's searches, once they are many for the tree's size.
RTreeGrid s_Grid;
InstanceLink s_CheckList = {&s_CheckList, &s_CheckList, nullptr, nullptr};
InstanceLink s_UpdateList = {&s_UpdateList, &s_UpdateList, nullptr, nullptr};
int32_t s_CheckCount = 0;  // instances on the check list
int32_t s_PassNumber = 0;
int32_t s_TreeHits = 0;
int32_t s_Collisions = 0;

// A pass answers its searches from a grid of the tree's entries when the
// instances to search from are more than this share (1 / n) of the entries:
// building the grid reads the whole tree, about what this many searches of
// the tree cost.
constexpr int32_t COLLISION_GRID_SHARE = 16;

bool TreeMode() { return g_GameInfo.collisionTree; }

void Unlink(InstanceLink* node) {
    if (!node->owner) return;
    if (node->owner == &s_CheckList) --s_CheckCount;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = node;
    node->owner = nullptr;
}

void MoveToFront(InstanceLink* head, InstanceLink* node) {
    if (head->next == node) return;
    Unlink(node);
    CollisionList::PushFront(head, node);
    if (head == &s_CheckList) ++s_CheckCount;
}

void EmptyList(InstanceLink* head) {
    while (head->next != head) Unlink(head->next);
}

MaskRect BoxOf(const CInstance* inst) { return {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom}; }

MaskRect Normalised(const CInstance* inst) {
    MaskRect r = BoxOf(inst);
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

RTreeHome* HomeOf(CInstance* inst) { return &inst->treeHome; }

RTree* NewTree() { return new RTree(HomeOf, RTREE_NODES_PER_BLOCK); }

void EnsureTree() {
    if (!s_Tree) s_Tree = NewTree();
}

// Removes an entry by its stored rectangle; a stale rectangle is retried
// over the whole tree.
void TreeRemove(const MaskRect& rect, CInstance* inst) {
    if (!s_Tree || !s_Tree->Contains(inst)) return;
    if (s_Tree->Remove(rect, inst)) s_Tree->Remove(s_Tree->Cover(), inst);
}

bool TakesPart(const CInstance* inst) {
    return !inst->marked && !inst->deactivated && inst->object && (inst->object->flags & OBJECT_COLLISIONS_ON);
}

bool HasHandlerFor(const CInstance* a, const CInstance* b) {
    return a->object && a->object->FindEvent(EVENT_COLLISION, b->objectIndex) != nullptr;
}

bool FramesChange(const CInstance* inst) {
    int32_t index;
    MaskSprite s;
    return Collision_MaskSprite(inst, &index, &s) && s.frameCount > 1;
}

bool TreeHitCallback(CInstance* found, void* context) {
    return Collision_TreeHit(found, static_cast<CInstance*>(context));
}

// The lists run through records scattered in memory, and a walk's step
// reads several lines of its record: without help, each step waits for each
// of them in turn. At each step of a walk from `link`, this starts loading
// the link three steps on, the lines the walks here read of the record two
// steps on (position and flags, object, image, box, tree home and stamp),
// and what `near` asks for the record one step on, whose lines were asked
// for a step before.
template <typename Near>
void LoadAhead(const InstanceLink* link, const InstanceLink* head, Near near) {
    const InstanceLink* next = link->next;
    if (next == head) return;
    if (const InstanceLink* after = next->next; after != head) {
        __builtin_prefetch(after->next);
        const CInstance* inst = after->instance;
        __builtin_prefetch(&inst->x);
        __builtin_prefetch(&inst->object);
        __builtin_prefetch(&inst->imageXScale);
        __builtin_prefetch(&inst->bboxLeft);
        __builtin_prefetch(&inst->treeHome);
    }
    near(next->instance);
}

bool BoxesMatchRoom(const CInstance* inst) { return inst && !inst->marked && !inst->deactivated; }

void PairListPass() {
    for (int32_t k = 0; k < g_CollisionPairs.count; ++k) {
        const CollisionPair& pair = g_CollisionPairs.items[k];
        if (!pair.active) continue;
        CObject* a = Object_FindByIndex(pair.first);
        CObject* b = Object_FindByIndex(pair.second);
        if (!a || !b || !a->instances.first) continue;
        const uint64_t pass = Event_BeginPass();
        for (ObjectInstanceNode* na = a->instances.first; na; na = na->next) {
            CInstance* ia = na->instance;
            if (!Event_IsLiveForPass(ia, pass)) continue;
            for (ObjectInstanceNode* nb = b->instances.first; nb; nb = nb->next) {
                CInstance* ib = nb->instance;
                if (!Event_IsLiveForPass(ib, pass) || ia->marked) continue;
                if (!ia->CollisionInstance(ib, true)) continue;
                const bool solid = ia->solid || ib->solid;
                if (solid) {
                    for (CInstance* i : {ia, ib}) {
                        i->SetPosition(i->xprevious, i->yprevious);
                        i->SetPathPosition(i->pathPositionPrevious);
                    }
                }
                Event_Perform(ia, ib, EVENT_COLLISION, ib->objectIndex);
                Event_Perform(ib, ia, EVENT_COLLISION, ia->objectIndex);
                if (ia->solid || ib->solid) {
                    for (CInstance* i : {ia, ib}) {
                        i->UpdatePath();
                        i->SetPosition(i->x + i->hspeed, i->y + i->vspeed);
                    }
                    if (ia->CollisionInstance(ib, true)) {
                        for (CInstance* i : {ia, ib}) {
                            i->SetPosition(i->xprevious, i->yprevious);
                            i->SetPathPosition(i->pathPositionPrevious);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- lists
void CollisionList::PushFront(InstanceLink* head, InstanceLink* node) {
    InstanceLink* first = head->next;
    if (first == node) return;
    node->next = first;
    node->prev = head;
    head->next = node;
    first->prev = node;
    node->owner = head;
}

void Collision_QueueCheck(CInstance* inst) {
    if (TreeMode()) MoveToFront(&s_CheckList, &inst->checkLink);
}

void Collision_MarkMoved(CInstance* inst) {
    if (!TreeMode()) return;
    MoveToFront(&s_UpdateList, &inst->updateLink);
    Collision_QueueCheck(inst);
}

// ---------------------------------------------------------------- tree entries
void Collision_AddInstance(CInstance* inst) {
    if (!TreeMode()) return;
    EnsureTree();
    Collision_ComputeBoundingBox(inst, true);
    Collision_QueueCheck(inst);
}

void Collision_UpdateInstance(CInstance* inst, const MaskRect& oldBox) {
    if (!TreeMode() || !TakesPart(inst)) return;
    EnsureTree();
    s_Tree->Update(oldBox, Normalised(inst), inst);
}

void Collision_RemoveInstance(CInstance* inst) {
    if (TreeMode() && s_Tree) TreeRemove(Normalised(inst), inst);
    Unlink(&inst->checkLink);
    Unlink(&inst->updateLink);
}

void Collision_ApplyUpdates() {
    while (s_UpdateList.next != &s_UpdateList) {
        InstanceLink* link = s_UpdateList.next;
        CInstance* inst = link->instance;
        LoadAhead(link, &s_UpdateList, [](CInstance* next) {
            if (s_Tree) s_Tree->PrefetchEntry(next);
        });
        if (BoxesMatchRoom(inst)) {
            if (inst->skeleton && g_CollisionMaskServices.skeletonBox) {
                const MaskRect old = BoxOf(inst);
                MaskRect box;
                if (g_CollisionMaskServices.skeletonBox(inst, &box)) {
                    inst->bboxLeft = box.left;
                    inst->bboxTop = box.top;
                    inst->bboxRight = box.right;
                    inst->bboxBottom = box.bottom;
                    inst->bboxDirty = 0;
                }
                Collision_UpdateInstance(inst, old);
            } else {
                Collision_ComputeBoundingBox(inst, true);
            }
        }
        Unlink(link);
    }
}

void Collision_DeleteTree() {
    delete s_Tree;
    s_Tree = nullptr;
}

void Collision_ResetTree() {
    Collision_DeleteTree();
    s_Tree = NewTree();
    EmptyList(&s_CheckList);
    EmptyList(&s_UpdateList);
}

void Collision_RebuildTree() {
    Collision_DeleteTree();
    s_Tree = NewTree();
    if (!g_CurrentRoom) return;
    for (CInstance* inst = g_CurrentRoom->active.head; inst; inst = inst->next) {
        if (!TakesPart(inst)) continue;
        if (inst->bboxDirty) Collision_ComputeBoundingBox(inst, false);
        s_Tree->Insert(Normalised(inst), inst);
    }
}

bool Collision_TreeExists() { return s_Tree != nullptr; }
RTree* Collision_GetTree() { return s_Tree; }

// ---------------------------------------------------------------- pair gathering
bool Collision_TreeHit(CInstance* found, CInstance* searched) {
    ++s_TreeHits;
    if (found != searched && (HasHandlerFor(searched, found) || HasHandlerFor(found, searched)) &&
        found->collisionStamp != s_PassNumber)
        Collision_AddPair(searched, found);
    return true;
}

void Collision_AddPair(CInstance* inst, CInstance* other) {
    CollisionPairBuffer& b = g_CollisionCandidates;
    if (b.count == b.capacity) {
        b.capacity = 2 * (b.capacity > 32 ? b.capacity : 32);
        b.pairs = static_cast<CollisionCandidate*>(MEMORY_REALLOC(b.pairs, sizeof(CollisionCandidate) * b.capacity));
    }
    b.pairs[b.count++] = CollisionCandidate{inst, other};
}

// ---------------------------------------------------------------- the pass
void Collision_HandlePair(CInstance* q, CInstance* f) {
    if (!q->CollisionInstance(f, true) || q->deactivated || f->deactivated) return;
    ++s_Collisions;
    Collision_QueueCheck(f);
    if (q->solid || f->solid) {
        for (CInstance* i : {q, f}) {
            i->SetPosition(i->xprevious, i->yprevious);
            i->SetPathPosition(i->pathPositionPrevious);
        }
    }
    Event_Perform(q, f, EVENT_COLLISION, f->objectIndex);
    Event_Perform(f, q, EVENT_COLLISION, q->objectIndex);
    if (q->solid || f->solid) {
        for (CInstance* i : {q, f}) {
            i->UpdatePath();
            i->SetPosition(i->x + i->hspeed, i->y + i->vspeed);
        }
        if (q->CollisionInstance(f, true)) {
            for (CInstance* i : {q, f}) {
                i->SetPosition(i->xprevious, i->yprevious);
                i->SetPathPosition(i->pathPositionPrevious);
            }
        }
    }
}

void Collision_Pass() {
    if (!TreeMode()) {
        PairListPass();
        return;
    }
    g_CollisionCandidates.count = 0;
    if (s_Tree) {
        Collision_ApplyUpdates();
        // Instances whose mask changes with the frame stay queued.
        InstanceLink keep = {&keep, &keep, nullptr, nullptr};
        // The tree does not change while the pass searches it: when the
        // searches are many for its size, a grid of its entries answers
        // them, with the same instances in the same order.
        const bool gridded = s_CheckCount > s_Tree->Size() / COLLISION_GRID_SHARE;
        if (gridded) s_Grid.Build(*s_Tree);
        while (s_CheckList.next != &s_CheckList) {
            InstanceLink* link = s_CheckList.next;
            CInstance* inst = link->instance;
            LoadAhead(link, &s_CheckList, [](CInstance*) {});
            Unlink(link);
            if (inst->marked || inst->deactivated) continue;
            // An object in no collision pair can make no pair: its search
            // would find nothing to keep.
            if (inst->object && (inst->object->flags & OBJECT_HAS_COLLISIONS)) {
                if (gridded)
                    s_Grid.Search(Normalised(inst), TreeHitCallback, inst);
                else
                    s_Tree->SearchAhead(Normalised(inst), TreeHitCallback, inst);
            }
            if (inst->precise && FramesChange(inst)) CollisionList::PushFront(&keep, link);
            inst->collisionStamp = s_PassNumber;
        }
        while (keep.next != &keep) {
            InstanceLink* link = keep.next;
            Unlink(link);
            MoveToFront(&s_CheckList, link);
        }
    }
    ++s_PassNumber;
    g_CollisionStats = CollisionStats{s_TreeHits, s_Collisions, s_PassNumber};
    s_TreeHits = 0;
    s_Collisions = 0;
    for (int32_t i = 0; i < g_CollisionCandidates.count; ++i)
        Collision_HandlePair(g_CollisionCandidates.pairs[i].query, g_CollisionCandidates.pairs[i].found);
    g_CollisionStats.collisions = s_Collisions;
}

// ---------------------------------------------------------------- installation
void Collision_InstallServices() {
    g_CollisionServices.markMoved = Collision_MarkMoved;
    g_CollisionServices.removeInstance = Collision_RemoveInstance;
    g_CollisionServices.computeBoundingBox = Collision_ComputeBoundingBox;
}
