// The id tables: a new container takes the lowest empty slot.
#include <vector>

#include "core/DsTestUtil.h"

namespace {

class DsTables : public DsTest {};

}  // namespace

TEST_F(DsTables, NewContainersTakeTheLowestEmptySlot) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(NewList());
    for (int i = 0; i < 40; ++i) ASSERT_EQ(ids[i], i);
    DS_DestroyListAt(30);
    DS_DestroyListAt(5);
    EXPECT_EQ(NewList(), 5);
    EXPECT_EQ(NewList(), 30);
    EXPECT_EQ(NewList(), 40);
    // A slot emptied below others that were filled after it is found again.
    DS_DestroyListAt(2);
    DS_DestroyListAt(39);
    EXPECT_EQ(NewList(), 2);
    EXPECT_EQ(NewList(), 39);
    EXPECT_EQ(NewList(), 41);
    // A reserved slot that its caller left empty is handed out again.
    const int32_t reserved = DS_ReserveIndex(&g_DsListTable);
    EXPECT_EQ(reserved, 42);
    EXPECT_EQ(DS_ReserveIndex(&g_DsListTable), 42);
}
