// Where an R-tree keeps the leaf of an entry: beside the entry's data (an
// instance's record), so that reaching an entry costs no search and no
// look-up table. `tree` is the serial number of the tree that wrote it (0
// none): a home left behind by a deleted tree never passes for an entry of
// a later one, and deleting a tree touches no instance.
#pragma once

#include <cstdint>

struct RTreeNode;

struct RTreeHome {
    RTreeNode* leaf = nullptr;
    uint32_t tree = 0;
};
