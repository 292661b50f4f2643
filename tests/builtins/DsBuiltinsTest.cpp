#include <string>

#include "BuiltinTest.h"
#include "builtins/DsBuiltins.h"
#include "core/DsCommon.h"
#include "core/DsGrid.h"
#include "files/PlatformBuiltins.h"
#include "runner/Random.h"
#include "support/ConsoleCapture.h"
#include "vm/BuiltinFunction.h"

namespace {

const char kBadId[] = "Data structure with index does not exist.";

class DsBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        DS_RegisterFunctions();
    }
    void TearDown() override {
        DS_DestroyAll();
        DS_SetPrecision(1e-8);
        BuiltinTest::TearDown();
    }
    template <typename... A>
    Held Ds(const char* name, const A&... args) {
        return Call(name, {Held(args)...});
    }
    static bool Undefined(const Held& h) { return h.Kind() == VALUE_UNDEFINED; }
};

}  // namespace

TEST_F(DsBuiltins, RegisteredInTheFamilyOrder) {
    int32_t first, exists, gridSort;
    ASSERT_TRUE(Builtin_FindFunction("ds_set_precision", &first));
    ASSERT_TRUE(Builtin_FindFunction("ds_exists", &exists));
    ASSERT_TRUE(Builtin_FindFunction("ds_grid_sort", &gridSort));
    EXPECT_EQ(exists, first + 1);
    EXPECT_EQ(gridSort, first + 129);  // 130 built-ins
    EXPECT_EQ(Builtin_GetRecord(first)->flag, 1);
}

TEST_F(DsBuiltins, IdsAreReusedLowestFirst) {
    EXPECT_EQ(Ds("ds_list_create").Real(), 0);
    EXPECT_EQ(Ds("ds_list_create").Real(), 1);
    EXPECT_EQ(Ds("ds_list_create").Real(), 2);
    Ds("ds_list_destroy", 1);
    EXPECT_EQ(Ds("ds_list_create").Real(), 1);
    EXPECT_EQ(Ds("ds_list_create").Real(), 3);
}

TEST_F(DsBuiltins, DestroyedAndUnknownIds) {
    Ds("ds_list_create");
    Ds("ds_map_create");
    Ds("ds_stack_create");
    Ds("ds_list_destroy", 0);
    Ds("ds_list_destroy", 0);  // an emptied slot: nothing, no report
    Ds("ds_map_destroy", 0);
    Ds("ds_map_destroy", 0);
    EXPECT_TRUE(errors.Messages().empty());
    Ds("ds_list_clear", 0);
    EXPECT_EQ(errors.Only(), kBadId);
    errors.Clear();
    Ds("ds_stack_destroy", 0);
    Ds("ds_stack_destroy", 0);  // the stacks report it
    EXPECT_EQ(errors.Only(), kBadId);
    errors.Clear();
    Ds("ds_list_destroy", 7);
    EXPECT_EQ(errors.Only(), kBadId);
    errors.Clear();

    // ds_exists never reports.
    const int32_t grid = int32_t(Ds("ds_grid_create", 2, 2).Real());
    EXPECT_EQ(Ds("ds_exists", grid, 5).Real(), 1);
    EXPECT_EQ(Ds("ds_exists", grid, 7).Real(), 0);
    EXPECT_EQ(Ds("ds_exists", -1, 5).Real(), 0);
    Ds("ds_grid_destroy", grid);
    EXPECT_EQ(Ds("ds_grid_width", grid).Real(), 0);
    EXPECT_EQ(errors.Only(), kBadId);
}

TEST_F(DsBuiltins, AddWithoutAValueIsAnIdError) {
    const Held list = Ds("ds_list_create");
    Ds("ds_list_add", list);
    EXPECT_EQ(errors.Only(), kBadId);
    Ds("ds_list_add", list, 1, "two", 3);
    EXPECT_EQ(Ds("ds_list_size", list).Real(), 3);
    EXPECT_EQ(Ds("ds_list_find_value", list, 1).Text(), "two");
    EXPECT_TRUE(Undefined(Ds("ds_list_find_value", list, 9)));
}

TEST_F(DsBuiltins, MapAddReplaceAndSetForms) {
    const Held m = Ds("ds_map_create");
    EXPECT_EQ(Ds("ds_map_add", m, "k", 1).Real(), 1);
    EXPECT_EQ(Ds("ds_map_add", m, "k", 2).Real(), 0);
    EXPECT_EQ(Ds("ds_map_find_value", m, "k").Real(), 1);
    EXPECT_EQ(Ds("ds_map_replace", m, "new", 5).Real(), 0);
    EXPECT_EQ(Ds("ds_map_replace", m, "new", 6).Real(), 1);
    EXPECT_EQ(Ds("ds_map_set_post", m, "absent", 7).Real(), 7);
    EXPECT_EQ(Ds("ds_map_set_post", m, "absent", 8).Real(), 7);
    EXPECT_EQ(Ds("ds_map_set_pre", m, "absent", 9).Real(), 9);
    EXPECT_EQ(Ds("ds_map_size", m).Real(), 3);
    EXPECT_TRUE(Undefined(Ds("ds_map_find_value", m, "nothing")));
    EXPECT_EQ(Ds("ds_map_exists", m, "new").Real(), 1);
    Ds("ds_map_delete", m, "new");
    EXPECT_EQ(Ds("ds_map_exists", m, "new").Real(), 0);
    // The last key and an absent key both have no next.
    const Held last = Ds("ds_map_find_last", m);
    EXPECT_TRUE(Undefined(Ds("ds_map_find_next", m, last)));
    EXPECT_TRUE(Undefined(Ds("ds_map_find_next", m, "nothing")));
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(DsBuiltins, NestedMarks) {
    const Held outer = Ds("ds_list_create");
    const Held inner = Ds("ds_map_create");
    Ds("ds_list_add", outer, inner);
    const Held element = Ds("ds_list_mark_as_map", outer, 0);
    EXPECT_EQ(element.v.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(Ds("ds_list_find_value", outer, 0).v.kind, uint32_t(VALUE_REAL));  // marks stripped
    Ds("ds_list_destroy", outer);
    EXPECT_EQ(Ds("ds_exists", inner, 1).Real(), 0);

    // Deleting a marked element leaves the nested container alive.
    const Held list = Ds("ds_list_create");
    const Held nested = Ds("ds_list_create");
    Ds("ds_list_add", list, nested);
    Ds("ds_list_mark_as_list", list, 0);
    Ds("ds_list_delete", list, 0);
    EXPECT_EQ(Ds("ds_exists", nested, 2).Real(), 1);
}

TEST_F(DsBuiltins, MapNestingChecksItsValue) {
    const Held m = Ds("ds_map_create");
    const Held l = Ds("ds_list_create");
    const std::string idText = std::to_string(int(l.Real()));
    EXPECT_EQ(Ds("ds_map_add_list", m, "a", idText.c_str()).Real(), 0);
    EXPECT_EQ(errors.Only(), "Invalid list index for value");
    errors.Clear();
    EXPECT_EQ(Ds("ds_map_replace_list", m, "a", idText.c_str()).Real(), 0);  // converted: accepted
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Ds("ds_map_add_map", m, "b", 99).Real(), 0);
    EXPECT_EQ(errors.Only(), "Invalid map index for value");
    errors.Clear();
    Ds("ds_map_replace_map", m, "c", m);
    EXPECT_EQ(errors.Only(), "Unable to use same map for replace");
    errors.Clear();

    EXPECT_EQ(Ds("ds_map_add_list", m, "list", l).Real(), 1);
    Ds("ds_map_clear", m);
    EXPECT_EQ(Ds("ds_exists", l, 2).Real(), 0);
}

TEST_F(DsBuiltins, ListSetFormsAndSort) {
    const Held l = Ds("ds_list_create");
    Ds("ds_list_set", l, 2, "x");
    EXPECT_EQ(Ds("ds_list_size", l).Real(), 3);
    EXPECT_EQ(Ds("ds_list_set_post", l, 2, 5).Text(), "x");
    EXPECT_EQ(Ds("ds_list_set_pre", l, 0, 9).Real(), 9);
    Ds("ds_list_sort", l, 1);
    EXPECT_EQ(Ds("ds_list_find_value", l, 2).Real(), 9);
    Ds("ds_list_sort", l, 0);
    EXPECT_EQ(Ds("ds_list_find_value", l, 0).Real(), 9);
    EXPECT_EQ(Ds("ds_list_find_index", l, 5).Real(), 1);
    Ds("ds_set_precision", -0.5);
    EXPECT_EQ(g_DsPrecision, 0.5);
}

TEST_F(DsBuiltins, StacksQueuesAndPriorities) {
    const Held s = Ds("ds_stack_create");
    Ds("ds_stack_push", s, 1, 2, 3);
    EXPECT_EQ(Ds("ds_stack_pop", s).Real(), 3);
    EXPECT_EQ(Ds("ds_stack_top", s).Real(), 2);

    const Held q = Ds("ds_queue_create");
    for (int i = 1; i <= 20; ++i) Ds("ds_queue_enqueue", q, i);
    for (int i = 1; i <= 17; ++i) EXPECT_EQ(Ds("ds_queue_dequeue", q).Real(), i);
    EXPECT_EQ(Ds("ds_queue_head", q).Real(), 18);
    EXPECT_EQ(Ds("ds_queue_tail", q).Real(), 20);
    EXPECT_EQ(Ds("ds_queue_size", q).Real(), 3);

    const Held p = Ds("ds_priority_create");
    EXPECT_EQ(Ds("ds_priority_delete_min", p).Kind(), uint32_t(VALUE_REAL));
    EXPECT_TRUE(Undefined(Ds("ds_priority_find_min", p)));
    Ds("ds_priority_add", p, "first", 1);
    Ds("ds_priority_add", p, "second", 1);
    Ds("ds_priority_change_priority", p, "absent", 0);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Ds("ds_priority_delete_min", p).Text(), "first");
    EXPECT_EQ(Ds("ds_priority_find_priority", p, "second").Real(), 1);
    Ds("ds_stack_push", s);
    EXPECT_EQ(errors.Only(), kBadId);
}

TEST_F(DsBuiltins, GridCellsAndChecking) {
    ConsoleCapture console;
    const Held g = Ds("ds_grid_create", 3, 2);
    Ds("ds_grid_set", g, 1, 1, "a");
    Ds("ds_grid_add", g, 1, 1, "b");
    EXPECT_EQ(Ds("ds_grid_get", g, 1, 1).Text(), "ab");
    EXPECT_EQ(Ds("ds_grid_set_post", g, 1, 1, 4).Text(), "ab");
    EXPECT_TRUE(Undefined(Ds("ds_grid_get", g, -1, 0)));
    EXPECT_EQ(console.Output(), "Grid 0, index out of bounds writing [-1,0] - size is [3,2]\n");
    Ds("ds_grid_set_region", g, 2, 1, 0, 0, 7);
    EXPECT_EQ(Ds("ds_grid_get_sum", g, 0, 0, 2, 1).Real(), 42);
    EXPECT_EQ(Ds("ds_grid_value_x", g, 0, 0, 2, 1, 8).Real(), -1);
    EXPECT_EQ(Ds("ds_grid_value_exists", g, 0, 0, 2, 1, 7).Real(), 1);
    EXPECT_EQ(Ds("ds_grid_width", g).Real(), 3);

    // The unchecked pair: no line, and still nothing outside the grid.
    console.Clear();
    DS_SelectGridAccessors(false);
    EXPECT_FALSE(g_DsGridCheckedMode);
    EXPECT_TRUE(Undefined(Ds("ds_grid_get", g, 5, 5)));
    Ds("ds_grid_set", g, 5, 5, 1);
    Ds("ds_grid_set", g, 0, 0, 3);
    EXPECT_EQ(Ds("ds_grid_get", g, 0, 0).Real(), 3);
    Ds("ds_grid_set", 42, 0, 0, 3);
    DS_SelectGridAccessors(true);
    EXPECT_EQ(console.Output(), "");
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(DsBuiltins, WriteAndReadTexts) {
    const Held l = Ds("ds_list_create");
    Ds("ds_list_add", l, 1, "ab");
    const Held text = Ds("ds_list_write", l);
    EXPECT_EQ(text.Text(), "2E0100000200000000000000000000000000F03F01000000020000006162");
    const Held back = Ds("ds_list_create");
    Ds("ds_list_read", back, text);
    EXPECT_EQ(Ds("ds_list_size", back).Real(), 2);
    // A queue's text leaves the list unchanged.
    Ds("ds_list_read", back, "CA000000000000000000000000000000");
    EXPECT_EQ(Ds("ds_list_size", back).Real(), 2);

    const Held m = Ds("ds_map_create");
    Ds("ds_map_read", m, "1:6B6579,3FF0000000000000");
    EXPECT_EQ(Ds("ds_map_find_value", m, "key").Real(), 1);
    const Held mapText = Ds("ds_map_write", m);
    const Held m2 = Ds("ds_map_create");
    Ds("ds_map_read", m2, mapText);
    EXPECT_EQ(Ds("ds_map_find_value", m2, "key").Real(), 1);

    const Held p = Ds("ds_priority_create");
    Ds("ds_priority_add", p, "v", 2);
    const Held pText = Ds("ds_priority_write", p);
    const Held p2 = Ds("ds_priority_create");
    Ds("ds_priority_read", p2, pText, 0);
    EXPECT_EQ(Ds("ds_priority_find_max", p2).Text(), "v");
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(DsBuiltins, RuntimeCodeBuildsMapsAndLists) {
    const int32_t m = DS_MapCreate();
    EXPECT_TRUE(DS_MapAddReal(m, "r", 1.5));
    EXPECT_TRUE(DS_MapAddString(m, "s", "text"));
    EXPECT_TRUE(DS_MapAddInt64(m, "i", int64_t(1) << 40));
    EXPECT_FALSE(DS_MapAddInt(m, "r", 3));
    EXPECT_TRUE(DS_MapAddRealUnchecked(m, "u", 2));
    EXPECT_FALSE(DS_MapAddRealUnchecked(99, "u", 2));
    const int32_t l = DS_ListCreate();
    DS_ListAddInt64(l, 5);
    const int32_t inner = DS_MapCreate();
    DS_ListAddMap(l, inner);
    EXPECT_TRUE(DS_MapAddList(m, "list", l));
    EXPECT_EQ(Ds("ds_map_size", m).Real(), 5);
    DS_MapClear(m);
    EXPECT_EQ(DS_ListAt(l), nullptr);
    EXPECT_EQ(DS_MapAt(inner), nullptr);
    EXPECT_EQ(DS_GetList(l), nullptr);
    EXPECT_EQ(errors.Only(), kBadId);
}

TEST_F(DsBuiltins, ShufflesRepeatUnderTheGamesSeed) {
    auto shuffled = [this] {
        Random_SetSeed(77);
        const Held l = Ds("ds_list_create");
        const Held g = Ds("ds_grid_create", 4, 4);
        for (int i = 0; i < 16; ++i) {
            Ds("ds_list_add", l, i);
            Ds("ds_grid_set", g, i % 4, i / 4, i);
        }
        Ds("ds_list_shuffle", l);
        Ds("ds_grid_shuffle", g);
        std::string order;
        for (int i = 0; i < 16; ++i)
            order += std::to_string(int(Ds("ds_list_find_value", l, i).Real())) + "/" +
                     std::to_string(int(Ds("ds_grid_get", g, i % 4, i / 4).Real())) + " ";
        Ds("ds_list_destroy", l);
        Ds("ds_grid_destroy", g);
        return order;
    };
    const std::string first = shuffled();
    EXPECT_EQ(shuffled(), first);
}

TEST_F(DsBuiltins, ReleaseModeSwitchesTheGridAccessors) {
    Platform_RegisterBuiltins();
    ConsoleCapture console;
    const Held g = Ds("ds_grid_create", 2, 2);
    Ds("tsl_release_mode", 1);
    EXPECT_FALSE(g_DsGridCheckedMode);
    EXPECT_TRUE(Undefined(Ds("ds_grid_get", g, 5, 5)));
    Ds("ds_grid_set", g, 5, 5, 1);
    EXPECT_EQ(console.Output(), "");
    Ds("tsl_release_mode", 0);
    EXPECT_TRUE(g_DsGridCheckedMode);
    EXPECT_TRUE(Undefined(Ds("ds_grid_get", g, 5, 5)));
    EXPECT_EQ(console.Output(), "Grid 0, index out of bounds writing [5,5] - size is [2,2]\n");
}
