// The collision tree of the running room and the per-step collision pass.
//
// In collision-tree mode (g_GameInfo.collisionTree) the instances' boxes
// live in one R-tree. Two intrusive lists follow the instances: the update
// list (boxes to recompute before the next query or pass) and the check list
// (instances to search the tree from in the next pass). Only instances that
// moved or changed are searched, so a step costs in proportion to what moved.
// Without tree mode the pass walks the object pairs that have collision
// events and tests their instances against each other.
//
// Pairs are handled in the order found, so the events of a pass come in a
// deterministic order for a given sequence of creations and moves.
#pragma once

#include <cstdint>

#include "vm/CollisionMask.h"

class CInstance;
class RTree;
struct InstanceLink;

// The pair buffer of the pass: {query, found}.
struct CollisionCandidate {
    CInstance* query;
    CInstance* found;
};
struct CollisionPairBuffer {
    CollisionCandidate* pairs;
    int32_t count;
    int32_t capacity;
};
extern CollisionPairBuffer g_CollisionCandidates;

// Statistics of the last pass; benchmarks and the debug overlay read them.
struct CollisionStats {
    int32_t treeHits;    // search callbacks
    int32_t collisions;  // pairs that collided
    int32_t passNumber;  // tree passes run
};
extern CollisionStats g_CollisionStats;

// Installs the collision code into the execution core's service table
// (bounding boxes, moved instances, removal).
void Collision_InstallServices();

// Recomputes the box; with queueTreeUpdate the tree entry follows.
void Collision_ComputeBoundingBox(CInstance* inst, bool queueTreeUpdate);

void Collision_QueueCheck(CInstance* inst);
void Collision_MarkMoved(CInstance* inst);
void Collision_AddInstance(CInstance* inst);
void Collision_UpdateInstance(CInstance* inst, const MaskRect& oldBox);
void Collision_RemoveInstance(CInstance* inst);
void Collision_ApplyUpdates();
void Collision_ResetTree();
void Collision_RebuildTree();
void Collision_DeleteTree();
bool Collision_TreeExists();
RTree* Collision_GetTree();

void Collision_Pass();
void Collision_HandlePair(CInstance* query, CInstance* found);

// The pair gathering of the tree pass.
bool Collision_TreeHit(CInstance* found, CInstance* searched);
void Collision_AddPair(CInstance* inst, CInstance* other);

// Links a node at the front of a list (circular through its head). A node
// already first stays; the node must be on no other list.
struct CollisionList {
    static void PushFront(InstanceLink* head, InstanceLink* node);
};
