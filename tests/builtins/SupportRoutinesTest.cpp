// Line handling, the CSV loader and the networking event map.
#include <gtest/gtest.h>

#include <string>

#include "builtins/CsvLoad.h"
#include "builtins/DsBuiltins.h"
#include "builtins/TextLines.h"
#include "core/DsGrid.h"
#include "core/DsMap.h"
#include "core/Environment.h"
#include "core/Memory.h"
#include "support/FileSandbox.h"

namespace {

std::string Cell(int32_t grid, int32_t x, int32_t y) {
    const RValue* c = DS_GridAt(grid)->Cell(x, y);
    return Value_Kind(c) == VALUE_STRING ? c->str->text : "<" + std::to_string(c->real) + ">";
}

}  // namespace

TEST(TextLines, CountAndSplit) {
    EXPECT_EQ(String_CountLines("a\r\nb\nc"), 2);
    EXPECT_EQ(String_CountLines("\r\r\n\n"), 3);
    EXPECT_EQ(String_CountLines(""), 0);
    EXPECT_EQ(String_CountLines(nullptr), 0);
    std::string text = "one\r\n\ntwo\nlast";
    char** lines = String_SplitLines(text.data(), 3);
    ASSERT_NE(lines, nullptr);
    EXPECT_STREQ(lines[0], "one");
    EXPECT_EQ(lines[1], nullptr);
    EXPECT_STREQ(lines[2], "two");
    Memory_Free(lines);
    EXPECT_EQ(String_SplitLines(text.data(), 0), nullptr);
}

TEST(Csv, FieldsAndQuotes) {
    EXPECT_EQ(CSV_CountFields("a,b,c"), 3);
    EXPECT_EQ(CSV_CountFields("\"a,b\",c"), 2);
    EXPECT_EQ(CSV_CountFields(""), 1);
}

class CsvFiles : public FileSandbox {
protected:
    void TearDown() override {
        DS_DestroyAll();
        FileSandbox::TearDown();
    }
};

TEST_F(CsvFiles, LoadsStringsIntoAGrid) {
    Write(Game("table.csv"), "x,y\n1,\"2,3\"\n");
    const int32_t g = CSV_Load("table.csv");
    ASSERT_GE(g, 0);
    EXPECT_EQ(DS_GridAt(g)->width, 2);
    EXPECT_EQ(DS_GridAt(g)->height, 2);
    EXPECT_EQ(Cell(g, 0, 0), "x");
    EXPECT_EQ(Cell(g, 1, 0), "y");
    EXPECT_EQ(Cell(g, 0, 1), "1");
    EXPECT_EQ(Cell(g, 1, 1), "2,3");

    // Doubled quotes give one; fields past the first line's count are
    // dropped; a shorter line keeps the initial cells; the last line without
    // a break is not loaded.
    Write(Save("more.csv"), "a,b\r\n\"say \"\"hi\"\"\",x,extra\r\nonly\r\n\r\nlost");
    const int32_t h = CSV_Load("more.csv");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DS_GridAt(h)->height, 4);
    EXPECT_EQ(Cell(h, 0, 3), "<0.000000>");  // the empty line
    EXPECT_EQ(Cell(h, 0, 1), "say \"hi\"");
    EXPECT_EQ(Cell(h, 1, 2), "<0.000000>");
    EXPECT_EQ(Cell(h, 0, 2), "only");

    Write(Game("flat.csv"), "no line break");
    EXPECT_EQ(CSV_Load("flat.csv"), -1);
    EXPECT_EQ(CSV_Load("missing.csv"), -1);
}

TEST(SupportRoutines, EnvironmentAndEventMap) {
    setenv("MARROWEN_TEST_VARIABLE", "v\xC3\xA9", 1);
    char* value = Platform_GetEnvVar("MARROWEN_TEST_VARIABLE");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "v\xC3\xA9");
    Memory_Free(value);
    EXPECT_EQ(Platform_GetEnvVar("MARROWEN_TEST_UNSET_VARIABLE"), nullptr);
    EXPECT_FALSE(Vertex_NeedsEndianSwap());

    const int32_t first = Network_ResetAsyncMap();
    EXPECT_EQ(DS_MapAt(first)->BucketCount(), 8);
    DS_MapAddReal(first, "k", 1);
    EXPECT_EQ(Network_ResetAsyncMap(), first);
    EXPECT_EQ(DS_MapAt(first)->Size(), 0);
    DS_DestroyAll();
    EXPECT_EQ(g_NetworkEventMapIndex, -1);
}
