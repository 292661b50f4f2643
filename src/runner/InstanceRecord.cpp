// An instance's record in a saved game: fixed fields as typed buffer items
// (s32, f32, u32), then the instance variables as value records.
#include <initializer_list>

#include "core/Console.h"
#include "core/ValueArgs.h"
#include "buffers/Buffer.h"
#include "buffers/ValueBuffer.h"
#include "vm/Instance.h"
#include "vm/VariableNames.h"

namespace {

uint8_t GetBool(IBuffer* b) {
    b->Read(BUFFER_S32, &b->scratch);
    return Value_GetArgBool(&b->scratch, 0) ? 1 : 0;
}

}  // namespace

void CInstance::WriteToBuffer(IBuffer* b) {
    if (bboxDirty) ComputeBoundingBox(false);
    b->WriteS32(id);
    b->WriteS32(deactivated);
    b->WriteS32(objectIndex);
    b->WriteS32(spriteIndex);

    for (float v : {imageIndex, imageSpeed, imageXScale, imageYScale, imageAngle, imageAlpha}) b->WriteF32(v);
    b->WriteU32(imageBlend);
    b->WriteS32(maskIndex);
    b->WriteF32(depth);
    b->WriteS32(precise);

    for (float v : {x, y, xstart, ystart, xprevious, yprevious, direction, speed, friction, gravityDirection,
                    gravity, hspeed, vspeed})
        b->WriteF32(v);
    for (int32_t v : {bboxLeft, bboxRight, bboxTop, bboxBottom}) b->WriteS32(v);

    b->WriteS32(visible);
    b->WriteS32(solid);
    b->WriteS32(persistent);
    for (int32_t a : alarm) b->WriteS32(a);
    b->WriteS32(marked);

    b->WriteS32(pathIndex);
    for (float v : {pathPosition, pathPositionPrevious, pathSpeed, pathScale, pathOrientation})
        b->WriteF32(v);
    b->WriteS32(pathEndAction);
    b->WriteF32(pathStartX);
    b->WriteF32(pathStartY);

    b->WriteS32(timelineIndex);
    for (float v : {timelinePrevPosition, timelinePosition, timelineSpeed}) b->WriteF32(v);
    b->WriteS32(timelineRunning);
    b->WriteS32(timelineLoop);
    b->WriteS32(outsideRoom);
    b->WriteS32(layerId);

    if (slotCount == 0) return;
    b->WriteS32(slotCount);
    for (int32_t i = 0; i < slotCount; ++i) Value_WriteToBuffer(Slot(i), b);
}

void CInstance::ReadFromBuffer(IBuffer* b, bool addToLists) {
    id = b->ReadS32();
    deactivated = GetBool(b);
    SetObjectIndex(b->ReadS32(), addToLists && !deactivated);
    spriteIndex = b->ReadS32();

    for (float* f : {&imageIndex, &imageSpeed, &imageXScale, &imageYScale, &imageAngle, &imageAlpha})
        *f = b->ReadF32();
    imageBlend = b->ReadU32();
    maskIndex = b->ReadS32();
    depth = b->ReadF32();
    precise = GetBool(b);

    for (float* f : {&x, &y, &xstart, &ystart, &xprevious, &yprevious, &direction, &speed, &friction,
                     &gravityDirection, &gravity, &hspeed, &vspeed})
        *f = b->ReadF32();
    for (int32_t* v : {&bboxLeft, &bboxRight, &bboxTop, &bboxBottom}) *v = b->ReadS32();

    visible = GetBool(b);
    solid = GetBool(b);
    persistent = GetBool(b);
    for (int32_t& a : alarm) a = b->ReadS32();
    marked = GetBool(b);

    pathIndex = b->ReadS32();
    for (float* f : {&pathPosition, &pathPositionPrevious, &pathSpeed, &pathScale, &pathOrientation})
        *f = b->ReadF32();
    pathEndAction = b->ReadS32();
    pathStartX = b->ReadF32();
    pathStartY = b->ReadF32();

    timelineIndex = b->ReadS32();
    for (float* f : {&timelinePrevPosition, &timelinePosition, &timelineSpeed}) *f = b->ReadF32();
    timelineRunning = GetBool(b);
    timelineLoop = GetBool(b);
    outsideRoom = GetBool(b);
    layerId = b->ReadS32();

    if (slotCount == 0) return;
    const int32_t count = b->ReadS32();
    if (count != g_InstanceVariableCount)
        g_DebugConsole->Output("WARNING! game_load variable mismatch - unpredictable results!\n");
    // Every record takes at least its kind word: a count the rest of the
    // buffer cannot hold is damage, not variables.
    if (count < 0 || count > (b->size - b->position) / 4) {
        b->readFailed = true;
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        RValue v = Value_Undefined();
        Value_ReadFromBuffer(&v, b);
        RValue* cell = Slot(i);
        const uint32_t flags = cell->flags & ~VALUE_FLAG_OWNS_PTR;
        Value_Release(cell);
        *cell = v;
        cell->flags = flags;
    }
}
