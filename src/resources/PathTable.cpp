#include "resources/PathTable.h"

#include "resources/Path.h"
#include "resources/ResourceTable.h"
#include "vm/Services.h"

namespace {
ResourceTable<CPath> s_Paths("__newpath%d");

bool PathLength(int32_t index, double* length) {
    const CPath* p = Path_Exists(index) ? Path_GetByIndex(index) : nullptr;
    if (!p) return false;
    *length = p->GetLength();
    return true;
}

void PositionOnPath(int32_t index, double t, double* x, double* y, double* speed) {
    const CPath* p = Path_Exists(index) ? Path_GetByIndex(index) : nullptr;
    const PathPosition at = p ? p->GetPosition(static_cast<float>(t)) : PathPosition{0, 0, 100};
    *x = at.x;
    *y = at.y;
    *speed = at.speed;
}

void PathSetPoints(int32_t index, const float* xy, int32_t count) {
    if (CPath* p = Path_Exists(index) ? Path_GetByIndex(index) : nullptr) p->SetPoints(xy, count);
}
}  // namespace

int32_t Path_GetCount() { return s_Paths.Count(); }
bool Path_Exists(int32_t index) { return s_Paths.Exists(index); }
CPath* Path_GetByIndex(int32_t index) { return s_Paths.Get(index); }
const char* Path_GetName(int32_t index) { return s_Paths.Name(index); }
int32_t Path_FindByName(const char* name) { return s_Paths.Find(name); }

int32_t Path_AddNew() { return s_Paths.Append(std::make_unique<CPath>()); }

int32_t Path_Duplicate(int32_t index) {
    if (!Path_Exists(index)) return -1;
    auto copy = std::make_unique<CPath>();
    copy->Assign(s_Paths.Get(index));
    return s_Paths.Append(std::move(copy));
}

bool Path_Assign(int32_t destination, int32_t source) {
    if (!Path_Exists(source) || destination < 0 || destination >= s_Paths.Count()) return false;
    if (destination == source) {
        Vm_ReportError("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    s_Paths.Fill(destination)->Assign(s_Paths.Get(source));
    return true;
}

bool Path_Remove(int32_t index) { return s_Paths.Delete(index); }

void Path_FreeTable() { s_Paths.Free(); }

bool Path_ReadChunk(const ChunkBody& chunk) {
    return ResourceTable_ReadChunk(s_Paths, chunk, "path list", "path name");
}

void Path_InstallServices() {
    g_ResourceServices.pathLength = PathLength;
    g_ResourceServices.pathPosition = PositionOnPath;
    g_ResourceServices.pathSetPoints = PathSetPoints;
    g_ResourceServices.findByName[RESOURCE_PATH] = Path_FindByName;
}
