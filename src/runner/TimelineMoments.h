// Running timeline moments for the step's timeline stage: the frame asks
// through its services how many moments a timeline has, when each falls,
// and to perform one.
#pragma once

#include <cstdint>

class CInstance;

// One moment of a timeline on `self`: nothing while a room change is
// pending; a script moment runs the script without arguments, an event
// moment runs like a handler. Meanwhile the current event is the timeline
// (kind 100000, the moment's time, the timeline's index).
void Timeline_PerformMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);

// Installs the frame's timeline services where none are installed.
void TimelineMoments_Install();
