// Paths: internal points, lengths and positions as the path builds them,
// the editing operations, the PATH chunk through the dispatcher, and paths
// made from damaged data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "builder/FormVerifier.h"
#include "LoadedFixture.h"
#include "resources/Path.h"
#include "resources/PathTable.h"
#include "resources/ResourceChunks.h"
#include "runner/ChunkDispatch.h"
#include "runner/Fixtures.h"
#include "runner/GameHeader.h"
#include "vm/Services.h"

namespace {
struct Pt {
    float x, y;
};

void Fill(CPath& p, std::initializer_list<Pt> points, float speed = 100) {
    for (const Pt& q : points) p.AddPoint(q.x, q.y, speed);
}

// The internal points as "x,y" pairs.
std::string Internal(const CPath& p) {
    std::string s;
    for (int32_t i = 0; i < p.GetInternalCount(); ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "%s%g,%g", i ? " " : "", p.GetInternalPoints()[i].x, p.GetInternalPoints()[i].y);
        s += b;
    }
    return s;
}
}  // namespace

TEST(Path, StraightPathsAndTheirLengths) {
    CPath p;  // closed by default
    Fill(p, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(Internal(p), "0,0 100,0 100,100 0,0");
    EXPECT_NEAR(p.GetLength(), 341.42f, 0.01f);
    p.SetClosed(false);
    EXPECT_EQ(Internal(p), "0,0 100,0 100,100");
    EXPECT_FLOAT_EQ(p.GetLength(), 200);

    // Speeds weight the time length; positions mix x, y and speed.
    CPath q;
    q.SetClosed(false);
    q.AddPoint(0, 0, 100);
    q.AddPoint(100, 0, 50);
    const PathPosition m = q.GetPosition(0.5f);
    EXPECT_FLOAT_EQ(m.x, 50);
    EXPECT_FLOAT_EQ(m.y, 0);
    EXPECT_FLOAT_EQ(m.speed, 75);
    EXPECT_NEAR(q.GetTimeLength(), 100 / 0.75f, 0.001f);
    for (float s : {100.0f, 50.0f}) {
        CPath r;
        r.SetClosed(false);
        Fill(r, {{0, 0}, {100, 0}}, s);
        EXPECT_FLOAT_EQ(r.GetTimeLength(), s == 100 ? 100 : 200);
    }
    // Before the start, past the end, and on an empty path.
    EXPECT_FLOAT_EQ(q.GetX(-1), 0);
    EXPECT_FLOAT_EQ(q.GetX(2), 100);
    CPath empty;
    EXPECT_EQ(empty.GetPosition(0.3f).speed, 100);
    EXPECT_EQ(empty.GetPosition(0.3f).x, 0);
}

TEST(Path, PositionsAlongALongPathFindTheirSegment) {
    CPath p;
    p.SetClosed(false);
    for (int i = 0; i <= 40; ++i) p.AddPoint(static_cast<float>(i * 10), (i % 2) ? 0.0f : 0.0f, 100);
    for (int k = 0; k <= 100; ++k) {
        const float t = k / 100.0f;
        EXPECT_NEAR(p.GetX(t), 400 * t, 0.01f) << t;
    }
}

TEST(Path, SmoothPathsSubdivideTheirCorners) {
    CPath two;
    two.SetKind(1);
    two.SetClosed(false);
    Fill(two, {{0, 0}, {100, 0}});
    EXPECT_EQ(Internal(two), "0,0 100,0");

    CPath flat;
    flat.SetKind(1);
    flat.SetClosed(false);
    flat.SetPrecision(0);
    Fill(flat, {{0, 0}, {50, 80}, {100, 0}});
    EXPECT_EQ(Internal(flat), "0,0 100,0");

    // A corner at (100, 0) between (0, 0) and (100, 100): the curve from the
    // first midpoint (50, 0) to the second (100, 50) through the corner.
    CPath corner;
    corner.SetKind(1);
    corner.SetClosed(false);
    corner.SetPrecision(1);
    Fill(corner, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(Internal(corner), "0,0 87.5,12.5 100,100");
    corner.SetPrecision(12);
    EXPECT_EQ(corner.GetPrecision(), 8);
    EXPECT_GT(corner.GetInternalCount(), 20);
    // Every curve point lies within the corner's triangle.
    for (int32_t i = 0; i < corner.GetInternalCount(); ++i) {
        const PathInternalPoint& q = corner.GetInternalPoints()[i];
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.y, q.x + 0.001f);
    }
    // Closed smooth paths end on their first curve point.
    corner.SetClosed(true);
    const PathInternalPoint* in = corner.GetInternalPoints();
    const int32_t n = corner.GetInternalCount();
    EXPECT_EQ(in[0].x, in[n - 1].x);
    EXPECT_EQ(in[0].y, in[n - 1].y);
    // Without curve points (precision 0) a closed smooth path is its first
    // point.
    corner.SetPrecision(0);
    EXPECT_EQ(Internal(corner), "0,0");
    EXPECT_EQ(corner.GetLength(), 0);

    CPath k;
    k.SetKind(5);
    EXPECT_EQ(k.GetKind(), 0);
}

TEST(Path, EditingAndTransforms) {
    CPath p;
    p.SetClosed(false);
    Fill(p, {{0, 0}, {10, 0}});
    EXPECT_EQ(p.AddPoint(20, 0, 100), 2);
    p.InsertPoint(1, 5, 5, 100);
    p.InsertPoint(-1, 9, 9, 9);
    p.InsertPoint(5, 9, 9, 9);
    p.InsertPoint(4, 30, 0, 100);  // at the end
    EXPECT_EQ(p.GetPointCount(), 5);
    p.ChangePoint(4, 30, 10, 50);
    p.ChangePoint(5, 0, 0, 0);
    p.DeletePoint(1);
    p.DeletePoint(7);
    EXPECT_EQ(Internal(p), "0,0 10,0 20,0 30,10");
    EXPECT_EQ(p.GetPoint(3).speed, 50);
    const PathPoint none = p.GetPoint(9);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.speed, 1);

    CPath q;
    q.Assign(&p);
    q.Reverse();
    EXPECT_EQ(Internal(q), "30,10 20,0 10,0 0,0");
    q.Shift(1, 2);
    EXPECT_EQ(Internal(q), "31,12 21,2 11,2 1,2");
    // Transforms turn about the middle of the points' box, (16, 7).
    q.Mirror();
    EXPECT_EQ(Internal(q), "1,12 11,2 21,2 31,2");
    q.Flip();
    EXPECT_EQ(Internal(q), "1,2 11,12 21,12 31,12");
    q.Rescale(2, 0.5f);
    EXPECT_EQ(Internal(q), "-14,4.5 6,9.5 26,9.5 46,9.5");
    CPath r;
    r.SetClosed(false);
    Fill(r, {{0, 0}, {10, 0}});
    r.Rotate(90);  // counter-clockwise on screen: +x turns to -y
    EXPECT_NEAR(r.GetInternalPoints()[0].x, 5, 1e-4);
    EXPECT_NEAR(r.GetInternalPoints()[0].y, 5, 1e-4);
    EXPECT_NEAR(r.GetInternalPoints()[1].y, -5, 1e-4);
    p.Append(&p);
    EXPECT_EQ(p.GetPointCount(), 8);
    p.Append(nullptr);
    p.Clear();
    EXPECT_EQ(p.GetPointCount(), 0);
    EXPECT_EQ(p.GetLength(), 0);
}

TEST(Path, DamagedNumbersNeverHangOrCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 3e38f;
    CPath p;
    p.SetKind(1);
    p.SetPrecision(8);
    Fill(p, {{0, 0}, {huge, -huge}, {nan, 5}, {-huge, huge}, {1, 1}});
    EXPECT_LE(p.GetInternalCount(), 5 * 512 + 2);
    p.GetPosition(0.5f);
    p.GetPosition(nan);
    p.SetPrecision(-3);
    EXPECT_EQ(p.GetPrecision(), 0);
    p.Rotate(nan);
    p.Rescale(huge, huge);
    CPath z;  // speeds of 0 give an infinite time length, not a trap
    z.SetClosed(false);
    Fill(z, {{0, 0}, {10, 0}}, 0);
    EXPECT_TRUE(std::isinf(z.GetTimeLength()));
}

namespace {
GameDescription TwoPaths() {
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    PathDesc a;
    a.name = "pth_square";
    a.points = {{0, 0, 100}, {100, 0, 100}, {100, 100, 50}};
    PathDesc b;
    b.name = "pth_curve";
    b.kind = 1;
    b.closed = false;
    b.precision = 99;  // kept to 8
    b.points = {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}};
    d.paths = {a, b};
    return d;
}
}  // namespace

TEST(Path, TheBuilderWritesPathsTheChunkReaderReads) {
    LoadedFixture l(Fixture_Build(TwoPaths()), Path_FreeTable);
    l.Dispatch();
    EXPECT_TRUE(Form_Verify(l.f.bytes.data(), l.f.bytes.size()).empty());
    ASSERT_EQ(Path_GetCount(), 2);
    EXPECT_EQ(Path_FindByName("pth_curve"), 1);
    EXPECT_EQ(g_ResourceServices.findByName[RESOURCE_PATH]("pth_square"), 0);
    const CPath* square = Path_GetByIndex(0);
    EXPECT_TRUE(square->GetClosed());
    EXPECT_EQ(square->GetPoint(2).speed, 50);
    EXPECT_NEAR(square->GetLength(), 341.42f, 0.01f);
    EXPECT_EQ(Path_GetByIndex(1)->GetPrecision(), 8);

    // The execution core's view of them.
    double length = 0, x = 0, y = 0, speed = 0;
    ASSERT_TRUE(g_ResourceServices.pathLength(0, &length));
    EXPECT_NEAR(length, 341.42, 0.01);
    g_ResourceServices.pathPosition(0, 0.5, &x, &y, &speed);
    EXPECT_NEAR(x, 100, 0.01);
    EXPECT_NEAR(y, 70.71, 0.01);
    EXPECT_FALSE(g_ResourceServices.pathLength(2, &length));
    const float xy[] = {1, 2, 3, 4};
    g_ResourceServices.pathSetPoints(1, xy, 2);
    EXPECT_EQ(Path_GetByIndex(1)->GetKind(), 0);
    EXPECT_FALSE(Path_GetByIndex(1)->GetClosed());
    EXPECT_EQ(Path_GetByIndex(1)->GetPoint(1).y, 4);

    // The table at run time.
    EXPECT_EQ(Path_AddNew(), 2);
    EXPECT_STREQ(Path_GetName(2), "__newpath2");
    EXPECT_EQ(Path_Duplicate(0), 3);
    EXPECT_NEAR(Path_GetByIndex(3)->GetLength(), 341.42f, 0.01f);
    EXPECT_EQ(Path_Duplicate(9), -1);
    EXPECT_TRUE(Path_Remove(0));
    EXPECT_FALSE(Path_Exists(0));
    EXPECT_STREQ(Path_GetName(0), "<undefined>");
    EXPECT_TRUE(Path_Assign(0, 3));  // an emptied slot receives a new path
    EXPECT_TRUE(Path_Exists(0));
    EXPECT_FALSE(Path_Assign(7, 3));
    EXPECT_EQ(Path_AddNew(), 4);
}

TEST(Path, RecordsOutsideTheirChunkAreRefused) {
    // An entry offset pointing into the next chunk, a point count running
    // past the chunk's end, and a list count larger than the chunk.
    for (int damage = 0; damage < 3; ++damage) {
        SCOPED_TRACE(damage);
        FixtureImage f = Fixture_Build(TwoPaths());
        const uint32_t body = f.Chunk("PATH");
        const uint32_t length = f.U32(body - 4);
        if (damage == 0) f.Put(body + 4, body + length + 8);
        if (damage == 1) f.Put(f.U32(body + 4) + 16, 1000);
        if (damage == 2) f.Put(body, 0x10000000);
        LoadedFixture l(std::move(f), Path_FreeTable);
        EXPECT_THROW(l.Dispatch(), DataFileError);
    }
}
