// Stand-in data for R-tree tests: entry i is a distinct pointer that is
// never dereferenced, and its home (where the tree keeps its leaf) is a slot
// of a table here.
#pragma once

#include <cstdint>
#include <vector>

#include "vm/RTreeHome.h"

class CInstance;

inline CInstance* FakeEntry(int64_t i) { return reinterpret_cast<CInstance*>(i * 16 + 16); }
inline int64_t FakeIndex(const CInstance* p) { return (reinterpret_cast<intptr_t>(p) - 16) / 16; }

inline RTreeHome* FakeHome(CInstance* p) {
    static std::vector<RTreeHome> homes;
    const size_t i = static_cast<size_t>(FakeIndex(p));
    if (i >= homes.size()) homes.resize(i + 1024);
    return &homes[i];
}
