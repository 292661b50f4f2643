#include "resources/Timeline.h"

#include <algorithm>
#include <numeric>

#include "resources/ResourceTable.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
ResourceTable<CTimeLine> s_Timelines("__newtimeline%d");

constexpr int32_t EVENT_KIND_TIMELINE = 100000;
// An event entry: sub-kind, action count, action offsets; the word at +32
// of the first action is the code index.
constexpr uint32_t ACTION_CODE_INDEX = 32;

MomentAction ScriptAction(int32_t script) {
    return static_cast<MomentAction>((static_cast<intptr_t>(script) << 1) | 1);
}

CEvent* ReadEvent(const DataReader& chunk, uint32_t entry) {
    auto event = std::make_unique<CEvent>();
    if (entry == 0) return event.release();
    chunk.Need(entry, 8, "timeline event");
    const int32_t count = chunk.I32(entry + 4, "timeline action count");
    if (count > 0) {
        const uint32_t action = chunk.U32(entry + 8, "timeline action");
        chunk.Need(action, ACTION_CODE_INDEX + 4, "timeline action");
        event->Read(chunk.I32(action + ACTION_CODE_INDEX, "timeline code index"));
    }
    return event.release();
}
}  // namespace

CTimeLine::~CTimeLine() { Clear(); }

int32_t CTimeLine::GetMomentTime(int32_t i) const {
    return i >= 0 && i < GetMomentCount() ? times[i] : 0;
}

MomentAction CTimeLine::GetMomentEvent(int32_t i) const {
    return i >= 0 && i < GetMomentCount() ? actions[i] : 0;
}

int32_t CTimeLine::FindMoment(int32_t time) const {
    for (int32_t i = 0; i < GetMomentCount(); ++i)
        if (times[i] == time) return i;
    return -1;
}

int32_t CTimeLine::FindNextMoment(double position) const {
    int32_t i = 0;
    while (i < GetMomentCount() && times[i] < position) ++i;
    return i;
}

int32_t CTimeLine::FindPrevMoment(double position) const {
    int32_t i = GetMomentCount() - 1;
    while (i >= 0 && times[i] > position) --i;
    return i;
}

void CTimeLine::InsertMoment(int32_t time, int32_t script) {
    int32_t at = GetMomentCount() - 1;
    while (at >= 0 && static_cast<double>(times[at]) > static_cast<double>(time)) --at;
    if (at >= 0 && times[at] == time) return;
    times.insert(times.begin() + (at + 1), time);
    actions.insert(actions.begin() + (at + 1), ScriptAction(script));
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script) {
    const int32_t i = FindMoment(time);
    if (i < 0) return;
    DropAction(actions[i]);
    actions[i] = ScriptAction(script);
}

void CTimeLine::ClearMoment(int32_t time) {
    if (times.empty()) return;
    int32_t i = FindNextMoment(time);
    if (i == GetMomentCount()) i = GetMomentCount() - 1;
    if (times[i] != time) return;
    DropAction(actions[i]);
    times.erase(times.begin() + i);
    actions.erase(actions.begin() + i);
}

void CTimeLine::DropAction(MomentAction a) { delete Moment_Event(a); }

void CTimeLine::Clear() {
    for (MomentAction a : actions) DropAction(a);
    std::vector<int32_t>().swap(times);
    std::vector<MomentAction>().swap(actions);
}

bool CTimeLine::LoadFromData(const DataReader& chunk, uint32_t entry) {
    Clear();
    chunk.Need(entry, 8, "timeline entry");
    const uint32_t n = chunk.U32(entry + 4, "timeline moment count");
    chunk.Need(entry + 8ull, n * 8ull, "timeline moments");
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto timeOf = [&](uint32_t i) { return chunk.I32(entry + 8 + 8 * i, "moment time"); };
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return timeOf(a) < timeOf(b); });
    times.reserve(n);
    actions.reserve(n);
    for (int32_t i : order) {
        const uint32_t event = chunk.U32(entry + 12 + 8 * static_cast<uint32_t>(i), "moment event");
        CEvent* e = ReadEvent(chunk, event);
        times.push_back(timeOf(i));
        actions.push_back(reinterpret_cast<MomentAction>(e));
    }
    return true;
}

bool CTimeLine::CheckEvents() {
    g_CurrentEventKind = EVENT_KIND_TIMELINE;
    for (int32_t t : times) g_CurrentEventNumber = t;
    return true;
}

int32_t Timeline_GetCount() { return s_Timelines.Count(); }
bool Timeline_Exists(int32_t index) { return s_Timelines.Exists(index); }
CTimeLine* Timeline_GetByIndex(int32_t index) { return s_Timelines.Get(index); }
const char* Timeline_GetName(int32_t index) { return s_Timelines.Name(index); }
int32_t Timeline_FindByName(const char* name) { return s_Timelines.Find(name); }
int32_t Timeline_AddNew() { return s_Timelines.Append(std::make_unique<CTimeLine>()); }
bool Timeline_Delete(int32_t index) { return s_Timelines.Delete(index); }

bool Timeline_CheckAll() {
    for (int32_t i = 0; i < s_Timelines.Count(); ++i) {
        CTimeLine* t = s_Timelines.Get(i);
        if (!t) continue;
        g_CurrentEventObject = i;
        if (!t->CheckEvents()) return false;
    }
    return true;
}

void Timeline_FreeTable() { s_Timelines.Free(); }

bool Timeline_ReadChunk(const ChunkBody& chunk) {
    return ResourceTable_ReadChunk(s_Timelines, chunk, "timeline list", "timeline name");
}
