// The three steps of a with-statement, kept in the caller's frame.
//
// Compiled code uses them in one pattern: n = With_Begin; when n is below 1,
// With_End at once; else run the body, then With_Next, repeating while it
// returns true, then With_End. Inside the body self is the visited instance
// and other the instance that began the statement. The instances to visit
// are fixed at the start: ones destroyed in the body are still visited,
// ones created in it are not.
#pragma once

#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* savedSelf;
    CInstance* savedOther;
    CInstance** list;    // instances still to visit, led by a null word
    CInstance** cursor;  // one past the next entry to visit
    CInstance* single;   // the list of a one-instance target
};

// The number of instances to visit: -1 for noone, global and local, 0 when
// the target names no live instance.
int32_t With_Begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target);
bool With_Next(WithIterator* it, CInstance** self, CInstance** other);
void With_End(WithIterator* it, CInstance** self, CInstance** other);
