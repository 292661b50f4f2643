// What the path carvers share: the staircase walk, which visits every cell
// from one end cell to the other one step along one axis at a time (a coin
// flip while both coordinates differ), and the mid-point torch.
#pragma once

#include <functional>

class CInstance;

namespace PathWalk {
struct Ends {
    int32_t x1, y1, x2, y2;
};
// The four coordinates rounded with the runtime's round.
Ends Round(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2);
// Visits (x1, y1) .. (x2, y2), both ends included; one irandom(1) per step
// taken while both coordinates still differ, none otherwise.
void Walk(const Ends& e, const std::function<void(int32_t cx, int32_t cy)>& treat);
// A Torch at the centre of the middle cell when it is open and one of its
// four orthogonal neighbours is solid but see-through (World_Data 1).
void MidPointTorch(const Ends& e);
}  // namespace PathWalk
