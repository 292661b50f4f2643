// The context-object stack of the object model.
//
// Whenever an object pointer is stored into a value, the store hook is told
// which object is storing it: the top of this stack. The stack only fills
// while the data file switches the object model on; with the model off a
// push does nothing and the top is always null.
#pragma once

#include <cstdint>

struct ZVObjectBase;

// The object-model switch (bit 15 of the data file's info flags), set by the
// game loader.
extern bool g_ObjectModelEnabled;

void ZVObject_PushContext(ZVObjectBase* object);
void ZVObject_PopContext();
ZVObjectBase* ZVObject_GetContextTop();
int32_t ZVObject_ContextDepth();

// Pushes for the lifetime of the scope.
class ZVObjectContextScope {
public:
    explicit ZVObjectContextScope(ZVObjectBase* object) { ZVObject_PushContext(object); }
    ~ZVObjectContextScope() { ZVObject_PopContext(); }
    ZVObjectContextScope(const ZVObjectContextScope&) = delete;
    ZVObjectContextScope& operator=(const ZVObjectContextScope&) = delete;
};
