#include <string>
#include <vector>

#include "core/DsGrid.h"
#include "core/DsTestUtil.h"
#include "core/ValueTestUtil.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"

namespace {

class DsGrid : public DsTest {};

// The cells as text, row by row: reals as integers, strings quoted.
std::string Picture(CDS_Grid& g) {
    std::string out;
    for (int32_t y = 0; y < g.height; ++y) {
        for (int32_t x = 0; x < g.width; ++x) {
            const RValue* c = g.Cell(x, y);
            out += Value_Kind(c) == VALUE_STRING ? "'" + TextOf(c) + "'" : std::to_string(int(c->real));
            out += x + 1 < g.width ? " " : "";
        }
        out += "\n";
    }
    return out;
}

void Fill(CDS_Grid& g) {
    for (int32_t y = 0; y < g.height; ++y)
        for (int32_t x = 0; x < g.width; ++x) *g.Cell(x, y) = Value_Real(x + 10 * y);
}

}  // namespace

TEST_F(DsGrid, CellOperations) {
    struct Case {
        const char* name;
        RValue cell, value;
        int32_t op;
        std::string want;
    };
    const Case cases[] = {
        {"join strings", Str("a"), Str("b"), DS_CELL_ADD, "'ab'"},
        {"number onto string", Str("a"), Value_Real(2), DS_CELL_ADD, "2"},
        {"string onto number", Value_Real(2), Str("s"), DS_CELL_ADD, "'s'"},
        {"sum of int32", Int32(3), Value_Real(2), DS_CELL_ADD, "5"},
        {"multiply string", Str("a"), Value_Real(2), DS_CELL_MULTIPLY, "'a'"},
        {"product", Value_Real(3), Value_Real(4), DS_CELL_MULTIPLY, "12"},
        {"set", Value_Real(3), Str("x"), DS_CELL_SET, "'x'"},
        {"other op", Value_Real(3), Value_Real(9), 7, "3"},
    };
    for (const Case& c : cases) {
        CDS_Grid g(1, 1);
        RValue cell = c.cell, value = c.value;
        g.SetCell(0, 0, &cell);
        DS_ApplyCellOp(g.Cell(0, 0), c.op, &value);
        EXPECT_EQ(Picture(g), c.want + "\n") << c.name;
        if (c.want.size() > 1 && c.want[0] != '\'')
            EXPECT_EQ(g.Cell(0, 0)->kind, uint32_t(VALUE_REAL)) << c.name;
        Value_Release(&cell);
        Value_Release(&value);
    }
}

TEST_F(DsGrid, CellOutsideTheGridIsReportedOnTheOutputConsole) {
    ConsoleCapture console;
    CDS_Grid g(5, 5);
    Held one(1.0);
    g.CellOp(7, DS_CELL_ADD, 5, 0, one.get());
    EXPECT_EQ(console.Output(), "Grid 7, index out of bounds writing [5,0] - size is [5,5]\n");
}

TEST_F(DsGrid, RegionsAndDisksClip) {
    CDS_Grid g(10, 10);
    Held one(1.0);
    g.RegionOp(DS_CELL_SET, 3, 3, -2, 1, one.get());
    int32_t set = 0;
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            if (g.Cell(x, y)->real == 1.0) {
                EXPECT_TRUE(x <= 3 && y >= 1 && y <= 3) << x << "," << y;
                ++set;
            }
    EXPECT_EQ(set, 12);
    g.RegionOp(DS_CELL_SET, 20, 20, 30, 30, one.get());  // wholly outside
    g.RegionOp(DS_CELL_SET, -5, -5, -1, -1, one.get());

    CDS_Grid d(2, 2);
    d.DiskOp(DS_CELL_SET, 0.5, 0.5, 0.5, one.get());
    EXPECT_EQ(Picture(d), "0 0\n0 0\n");
    d.DiskOp(DS_CELL_SET, 0.5, 0.5, 1, one.get());
    EXPECT_EQ(Picture(d), "1 1\n1 1\n");
    // Far-away and non-finite disks cover nothing.
    d.DiskOp(DS_CELL_SET, 1e300, -1e300, 1e10, one.get());
    d.DiskOp(DS_CELL_SET, 0.0 / 0.0, 0, 5, one.get());
    d.DiskOp(DS_CELL_SET, 0, 0, -3, one.get());
}

TEST_F(DsGrid, Statistics) {
    CDS_Grid g(3, 1);
    RValue cells[] = {Value_Real(1), Value_Real(2), Int32(3)};
    for (int32_t x = 0; x < 3; ++x) g.SetCell(x, 0, &cells[x]);
    EXPECT_EQ(g.GetMean(0, 0, 2, 0), 1.5);
    EXPECT_EQ(g.GetSum(0, 0, 2, 0), 6.0);
    EXPECT_EQ(g.GetSum(5, 5, 9, 9), 0.0);
    EXPECT_EQ(g.GetDiskSum(1, 0, 1), 3.0);  // the int32 cell is skipped
    EXPECT_EQ(g.GetDiskMean(1, 0, 1), 1.5);
    EXPECT_EQ(g.GetMean(4, 4, 5, 5), 0.0);
}

TEST_F(DsGrid, MaximumAndMinimumWarnAboutMixedKinds) {
    ConsoleCapture console;
    CDS_Grid g(2, 1);
    RValue real5 = Value_Real(5), int5 = Int32(5);
    g.SetCell(0, 0, &real5);
    g.SetCell(1, 0, &int5);
    Held result;
    g.GetMax(result.get(), 0, 0, 1, 0);
    EXPECT_EQ(result->kind, uint32_t(VALUE_REAL));  // the first of equals wins
    EXPECT_EQ(console.Output(), "");

    Held a("a");
    g.SetCell(1, 0, a.get());
    g.GetMax(result.get(), 0, 0, 1, 0);
    EXPECT_EQ(TextOf(result.get()), "a");
    g.GetMin(result.get(), 0, 0, 1, 0);
    EXPECT_EQ(result->real, 5.0);
    g.GetDiskMax(result.get(), 0, 0, 2);
    g.GetDiskMin(result.get(), 0, 0, 2);
    EXPECT_EQ(console.Output(),
              "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n"
              "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n"
              "Warning:: ds_grid_get_disk_max called on grid with mix of strings and numerical values\n"
              "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n");

    console.Clear();
    g_DsGridCheckedMode = false;
    g.GetMax(result.get(), 0, 0, 1, 0);
    g_DsGridCheckedMode = true;
    EXPECT_EQ(console.Output(), "");

    Held untouched(7.0);
    g.GetMin(untouched.get(), 5, 5, 6, 6);  // no cell: the result stays
    EXPECT_EQ(untouched->real, 7.0);
}

TEST_F(DsGrid, ValueSearchVisitsColumnsFirst) {
    CDS_Grid g(3, 3);
    Held one(1.0);
    g.SetCell(2, 0, one.get());
    g.SetCell(1, 2, one.get());
    g.SetCell(1, 1, one.get());
    int32_t x = -1, y = -1;
    ASSERT_TRUE(g.FindValue(0, 0, 2, 2, one.get(), &x, &y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    Held nine(9.0);
    EXPECT_FALSE(g.FindValue(0, 0, 2, 2, nine.get(), &x, &y));
    ASSERT_TRUE(g.FindValueDisk(2, 0, 0.5, one.get(), &x, &y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
}

TEST_F(DsGrid, GridRegionCopiesOverlapLikeFromACopy) {
    for (int shift : {1, -1}) {
        CDS_Grid g(6, 4), reference(6, 4), before(6, 4);
        Fill(g);
        before.Copy(&g);
        reference.Copy(&g);
        g.GridRegionOp(DS_CELL_SET, &g, 1, 0, 4, 3, 1 + shift, shift);
        reference.GridRegionOp(DS_CELL_SET, &before, 1, 0, 4, 3, 1 + shift, shift);
        EXPECT_EQ(Picture(g), Picture(reference)) << shift;
    }
}

TEST_F(DsGrid, GridRegionClipsToBothGrids) {
    CDS_Grid source(4, 5), g(10, 5);
    Fill(source);
    g.GridRegionOp(DS_CELL_SET, &source, 0, 0, 3, 2, 8, 0);
    EXPECT_EQ(Picture(g),
              "0 0 0 0 0 0 0 0 0 1\n"
              "0 0 0 0 0 0 0 0 10 11\n"
              "0 0 0 0 0 0 0 0 20 21\n"
              "0 0 0 0 0 0 0 0 0 0\n"
              "0 0 0 0 0 0 0 0 0 0\n");
    CDS_Grid h(3, 3);
    h.GridRegionOp(DS_CELL_SET, &source, 0, 0, 3, 3, -2, -1);  // the clipped corner lands at (0, 0)
    EXPECT_EQ(Picture(h), "12 13 0\n22 23 0\n32 33 0\n");
    h.GridRegionOp(DS_CELL_ADD, &source, 0, 0, 3, 3, INT32_MAX, INT32_MIN);
}

TEST_F(DsGrid, ResizeKeepsTheOverlap) {
    CDS_Grid g(3, 3);
    Fill(g);
    g.Resize(2, 4);
    EXPECT_EQ(Picture(g), "0 1\n10 11\n20 21\n0 0\n");
    g.Resize(-1, 4);  // refused
    EXPECT_EQ(g.width, 2);
    CDS_Grid bad(-3, 2);
    EXPECT_EQ(bad.width, 0);
    EXPECT_EQ(bad.cells, nullptr);
    CDS_Grid huge(1 << 20, 1 << 20);
    EXPECT_EQ(huge.cells, nullptr);
}

TEST_F(DsGrid, SortReordersRowsByOneColumn) {
    CDS_Grid g(2, 3);
    const double column0[] = {3, 1, 2};
    for (int32_t y = 0; y < 3; ++y) {
        *g.Cell(0, y) = Value_Real(column0[y]);
        *g.Cell(1, y) = Value_Real(10 * column0[y]);
    }
    g.Sort(0, true);
    EXPECT_EQ(Picture(g), "1 10\n2 20\n3 30\n");
    g.Sort(1, false);
    EXPECT_EQ(Picture(g), "3 30\n2 20\n1 10\n");
    g.Sort(2, true);
    g.Sort(-1, true);
    EXPECT_EQ(Picture(g), "3 30\n2 20\n1 10\n");
}

TEST_F(DsGrid, ShuffleKeepsTheCells) {
    CDS_Grid g(4, 4);
    Fill(g);
    g.Shuffle();
    double sum = 0;
    for (int32_t i = 0; i < 16; ++i) sum += g.cells[i].real;
    EXPECT_EQ(sum, 4 * (0 + 1 + 2 + 3) + 4 * (0 + 10 + 20 + 30));
    CDS_Grid empty(0, 3);
    empty.Shuffle();
}

TEST_F(DsGrid, TextFormColumnByColumn) {
    CDS_Grid g(2, 1);
    *g.Cell(0, 0) = Value_Real(1);
    *g.Cell(1, 0) = Value_Real(2);
    const std::string text = Taken(g.WriteToString());
    EXPECT_EQ(text, "5A020000020000000100000000000000000000000000F03F000000000000000000000040");
    CDS_Grid back(7, 7);
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(Picture(back), "1 2\n");
    // Sizes the text cannot hold are refused and leave the grid alone.
    EXPECT_FALSE(back.ReadFromString("5A020000FFFFFF7FFFFFFF7F", false));
    EXPECT_FALSE(back.ReadFromString("5A02000064000000640000000000000000", false));
    EXPECT_EQ(Picture(back), "1 2\n");
}
