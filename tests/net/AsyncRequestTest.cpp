// The request list: posted events, their order, their maps and buffers.
#include <gtest/gtest.h>

#include "AsyncTestUtil.h"
#include "buffers/BufferTable.h"

namespace {
class AsyncRequestTest : public AsyncTest {};

TEST_F(AsyncRequestTest, PostedEventsArriveInOrderAtTheNextStage) {
    const DsNamedValue a[] = {{"n", 1, nullptr}};
    const DsNamedValue b[] = {{"n", 2, nullptr}};
    Async_PostEvent(DS_MapCreateWithEntries(1, a), 75);
    Async_PostEvent(DS_MapCreateWithEntries(1, b), 70);
    auto events = Pump(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, 75);
    EXPECT_EQ(events[0].Real("n"), 1);
    EXPECT_EQ(events[1].event, 70);
    EXPECT_EQ(events[1].Real("n"), 2);
    EXPECT_EQ(DS_MapAt(events[0].map), nullptr);
    EXPECT_EQ(g_RunState.asyncLoad, -1);
}

TEST_F(AsyncRequestTest, AnEventBelowSixtyIsNotPerformedButCleansUp) {
    const int32_t map = DS_MapCreateWithEntries(0, nullptr);
    const int32_t buffer = Buffer_Create(8, 1, 1);
    Async_PostEventWithBuffer(map, buffer, 12);
    EXPECT_TRUE(Pump(1, 100).empty());
    EXPECT_EQ(DS_MapAt(map), nullptr);
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
}

TEST_F(AsyncRequestTest, RequestIdsRiseByOne) {
    const int32_t next = Async_PeekNextId();
    HTTP_REQ_CONTEXT* r = Async_PostEvent(DS_MapCreateWithEntries(0, nullptr), 75);
    EXPECT_EQ(r->id, next);
    EXPECT_EQ(Async_PeekNextId(), next + 1);
    EXPECT_EQ(r->httpStatus, 200);
}
}  // namespace
