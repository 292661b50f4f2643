// Timelines: moments sorted by step, each with one action that runs when an
// instance's timeline position passes it. An action word is an event read
// from the data file (a `CEvent` pointer, even), a script added at run time
// (script index x 2 + 1, odd), or 0 for none.
//
// The table holds timelines by index with their names; deleting empties a
// slot and never moves the others.
#pragma once

#include <cstdint>
#include <vector>

class DataReader;
struct ChunkBody;
struct CEvent;

using MomentAction = uintptr_t;

inline bool Moment_IsScript(MomentAction a) { return (a & 1) != 0; }
inline int32_t Moment_Script(MomentAction a) { return static_cast<int32_t>(static_cast<intptr_t>(a) >> 1); }
inline CEvent* Moment_Event(MomentAction a) { return Moment_IsScript(a) ? nullptr : reinterpret_cast<CEvent*>(a); }

class CTimeLine {
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    int32_t GetMomentCount() const { return static_cast<int32_t>(times.size()); }
    // 0 outside 0..count-1.
    int32_t GetMomentTime(int32_t i) const;
    MomentAction GetMomentEvent(int32_t i) const;
    // The moment at exactly `time`; -1.
    int32_t FindMoment(int32_t time) const;
    // The first moment whose time >= position; the count past the last.
    int32_t FindNextMoment(double position) const;
    // The last moment whose time <= position; -1 before the first.
    int32_t FindPrevMoment(double position) const;
    // A new moment with the script at its sorted place; nothing when a
    // moment with that time exists.
    void InsertMoment(int32_t time, int32_t script);
    void SetMomentScript(int32_t time, int32_t script);
    void ClearMoment(int32_t time);
    void Clear();

    // The TMLN entry at `entry`, read through its chunk's reader. Moments stored out of order
    // are sorted by time (keeping the file's order among equal times), so
    // that the searches above hold for every timeline. Raises
    // DataFileError for an entry or event record outside the chunk.
    bool LoadFromData(const DataReader& chunk, uint32_t entry);
    bool CheckEvents();

private:
    void DropAction(MomentAction a);
    std::vector<int32_t> times;
    std::vector<MomentAction> actions;
};

int32_t Timeline_GetCount();
bool Timeline_Exists(int32_t index);
CTimeLine* Timeline_GetByIndex(int32_t index);
// "<undefined>" for an index that names no timeline.
const char* Timeline_GetName(int32_t index);
int32_t Timeline_FindByName(const char* name);
// An empty timeline "__newtimeline%d"; its index.
int32_t Timeline_AddNew();
bool Timeline_Delete(int32_t index);
// Every timeline's actions checked, with the timeline's index published for
// error reports meanwhile; false at the first failure.
bool Timeline_CheckAll();
void Timeline_FreeTable();
bool Timeline_ReadChunk(const ChunkBody& chunk);
