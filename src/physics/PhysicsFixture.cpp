#include "physics/PhysicsFixture.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <new>

#include "core/Error.h"
#include "core/Globals.h"
#include "core/Hash.h"
#include "core/Memory.h"
#include "physics/PhysicsChecks.h"
#include "physics/PhysicsLimits.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {
CHash<CPhysicsFixture> s_Fixtures;
int32_t s_LastId = 0;

void TableInit() {
    s_Fixtures.Init(FIXTURE_TABLE_BUCKETS);
}
void TableTeardown() {
    s_Fixtures.Destroy(HASH_DISPOSE_DELETE);
}
// Global object row 27: the fixture table.
const GlobalObjectRow FIXTURE_TABLE_ROW[] = {{27, "physics fixture table", TableInit, TableTeardown}};
const GlobalObjectRegistrar s_FixtureTableRow(FIXTURE_TABLE_ROW, 1);

const char* ObjectNameOf(const CInstance* inst) {
    return inst ? Object_GetName(inst->objectIndex) : "";
}

void ReportFatal(const char* format, const CInstance* inst) {
    char message[1024];
    std::snprintf(message, sizeof message, format, ObjectNameOf(inst));
    Vm_ReportError(message, true);
}
}  // namespace

CPhysicsFixture::CPhysicsFixture(int32_t fixtureId) : id(fixtureId), def(new b2FixtureDef) {
    def->friction = 0.2f;
    def->restitution = 0;
    def->density = 0;
    def->isSensor = false;
    def->filter.groupIndex = 0;
}

CPhysicsFixture::~CPhysicsFixture() {
    DropShape();
    delete def;
}

void CPhysicsFixture::DropShape() {
    delete def->shape;
    def->shape = nullptr;
    if (points) Memory_Free(points);
    points = nullptr;
    pointCount = pointCapacity = 0;
}

void CPhysicsFixture::SetPointCapacity(int32_t n) {
    pointCapacity = n;
    points = static_cast<b2Vec2*>(MEMORY_REALLOC(points, uint32_t(n) * sizeof(b2Vec2)));
}

void CPhysicsFixture::SetCircleShape(float radius) {
    DropShape();
    if (!(radius > 0) || !Physics_Finite(radius)) return;
    auto* circle = new b2CircleShape;
    circle->m_radius = radius;
    def->shape = circle;
}

void CPhysicsFixture::SetBoxShape(float hw, float hh) {
    DropShape();
    const b2Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    if (!(hw > 0) || !(hh > 0) || !Physics_PolygonUsable(corners, 4)) return;
    auto* box = new b2PolygonShape;
    box->SetAsBox(hw, hh);
    def->shape = box;
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2) {
    DropShape();
    if (!Physics_Finite(x1, y1) || !Physics_Finite(x2, y2)) return;
    auto* edge = new b2EdgeShape;
    edge->SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
    def->shape = edge;
    SetPointCapacity(2);
    points[0].Set(x1, y1);
    points[1].Set(x2, y2);
    pointCount = 2;
}

void CPhysicsFixture::SetPolygonShape() {
    DropShape();
    def->shape = new b2PolygonShape;
    SetPointCapacity(CHAIN_START_CAPACITY);
}

void CPhysicsFixture::SetChainShape(bool loop) {
    DropShape();
    def->shape = new b2ChainShape;
    chainLoop = loop ? 1 : 0;
    SetPointCapacity(CHAIN_START_CAPACITY);
}

bool CPhysicsFixture::AddPoint(float x, float y) {
    const b2Shape* shape = def->shape;
    if (!shape || !points) return false;
    if (shape->GetType() == b2Shape::e_polygon) {
        if (pointCount >= POLYGON_MAX_POINTS) return false;
        points[pointCount++].Set(x, y);
        return CheckConvex();
    }
    if (shape->GetType() == b2Shape::e_chain) {
        if (pointCount >= pointCapacity) SetPointCapacity(pointCount * 3 / 2);
        points[pointCount++].Set(x, y);
        return true;
    }
    return false;
}

// Convex and clockwise on the screen (y down): every other vertex lies on
// the same side of each edge, collinear ones allowed.
bool CPhysicsFixture::CheckConvex() {
    const int32_t n = pointCount;
    if (n <= 2) return true;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = (i + 1) % n;
        const float ex = points[j].x - points[i].x, ey = points[j].y - points[i].y;
        for (int32_t k = 0; k < n; ++k) {
            if (k == i || k == j) continue;
            const float dy = points[k].y - points[i].y, dx = points[k].x - points[i].x;
            const float c = static_cast<float>(double(dy) * ex - double(dx) * ey);
            if (c <= -0.00001f) {
                Error_Runtime("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise",
                              id);
                return false;
            }
        }
    }
    return true;
}

bool CPhysicsFixture::FinalizeShape(CInstance* inst) {
    if (!points || !def->shape) return true;
    switch (def->shape->GetType()) {
        case b2Shape::e_polygon: {
            // Points the library would refuse (welded into fewer than three,
            // or spanning no area) count as too few.
            if (pointCount > 2 && Physics_PolygonUsable(points, pointCount)) {
                static_cast<b2PolygonShape*>(const_cast<b2Shape*>(def->shape))->Set(points, pointCount);
                return true;
            }
            ReportFatal("Too few vertices in polygon shape fixture for %s", inst);
            return false;
        }
        case b2Shape::e_chain: {
            auto* chain = static_cast<b2ChainShape*>(const_cast<b2Shape*>(def->shape));
            chain->Clear();
            if (!Physics_ChainUsable(points, pointCount, chainLoop != 0)) {
                ReportFatal("Too few vertices in chain shape fixture for %s", inst);
                return false;
            }
            if (chainLoop) {
                chain->CreateLoop(points, pointCount);
            } else {
                // An open chain continues straight past its ends.
                const b2Vec2 before = 2.0f * points[0] - points[1];
                const b2Vec2 after = 2.0f * points[pointCount - 1] - points[pointCount - 2];
                chain->CreateChain(points, pointCount, before, after);
            }
            return true;
        }
        default:
            return true;
    }
}

CPhysicsFixture* PhysicsFixture_Create() {
    auto* f = new CPhysicsFixture(++s_LastId);
    s_Fixtures.Insert(f->id, f);
    return f;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id) {
    return s_Fixtures.Find(id);
}

bool PhysicsFixture_Delete(int32_t id) {
    CPhysicsFixture* f = s_Fixtures.Find(id);
    if (!f) return false;
    s_Fixtures.Delete(f->id);
    delete f;
    return true;
}
