// The create event of an object whose own create is not written yet: its
// parent's set-up, so that the events it inherits find what they read. One
// that has no sprite until its own create gives it one is not drawn
// meanwhile.
#pragma once

#include "game/GameVariables.h"
#include "vm/GameApi.h"

inline void HideWithoutSprite(CInstance* self) {
    if (Value_Kind(&Slot(self, GameVar::Sprite)) == VALUE_REAL && SlotReal(self, GameVar::Sprite) < 0)
        SetSlotReal(self, GameVar::SelfDraw, 0);
}

#define INHERITED_CREATE(object)                                             \
    void tsl_Object_##object##_Create_0(CInstance* self, CInstance* other) { \
        StackTraceScope trace("tsl_Object_" #object "_Create_0", 1);         \
        Event_Inherited(self, other);                                        \
        HideWithoutSprite(self);                                             \
    }
