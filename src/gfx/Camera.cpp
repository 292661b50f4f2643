#include "gfx/Camera.h"

#include <cmath>
#include <cstring>

#include "core/Globals.h"
#include "core/Memory.h"
#include "core/ValueOps.h"
#include "gfx/Graphics.h"
#include "gfx/ViewArea.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"

CCameraManager g_CameraManager = {};
int32_t Camera_DefaultId = -1;
CameraServices g_CameraServices = {};

namespace {

CCamera s_AreaCache[CAMERA_AREA_CACHE];
bool s_AreaCacheReady = false;

void Construct(CCamera* c) {
    std::memset(c, 0, sizeof *c);
    c->id = -1;
    Matrix_Identity(&c->projection);
    Matrix_Identity(&c->view);
    Matrix_Identity(&c->inverseProjection);
    Matrix_Identity(&c->inverseView);
    c->target = c->beginScript = c->endScript = c->updateScript = -1;
    c->is2D = 1;
}

void AreaCacheInit() {
    if (s_AreaCacheReady) return;
    for (CCamera& c : s_AreaCache) {
        Construct(&c);
        c.target = -1;
    }
    s_AreaCacheReady = true;
}

float Element(const Matrix44& m, int i) { return m.m[i / 4][i % 4]; }

void Recompute(CCamera* c) {
    Matrix_Multiply(&c->viewProjection, &c->view, &c->projection);
    c->inverseViewProjection = c->viewProjection;
    if (!Matrix_Invert(&c->inverseViewProjection)) c->inverseViewProjection = c->viewProjection;
    static const int kProjection[] = {1, 2, 4, 6, 8, 9, 11};
    bool flat = Element(c->view, 2) == 0.0f && Element(c->view, 6) == 0.0f;
    for (int i : kProjection) flat = flat && Element(c->projection, i) == 0.0f;
    c->is2D = flat ? 1 : 0;
}

// A clip-space point through m (row vector), divided by w.
Vec3 Through(const Matrix44& m, float x, float y, float z) {
    float o[4];
    for (int j = 0; j < 4; ++j) o[j] = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j];
    float w = o[3] != 0 ? o[3] : 1.0f;
    return {o[0] / w, o[1] / w, o[2] / w};
}

float Distance(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Grow() {
    CCameraManager& m = g_CameraManager;
    if (m.count < m.capacity && m.table) return;
    int32_t cap = m.capacity > 0 ? m.capacity * 2 : 1;
    while (cap <= m.count) cap *= 2;
    m.table = static_cast<CCamera**>(MEMORY_REALLOC(m.table, cap * sizeof(CCamera*)));
    m.capacity = cap;
}

bool Near(float a, float b) { return std::fabs(static_cast<double>(a) - b) <= g_MathEpsilon; }

void CopyArea(CCamera* to, const CCamera& from) {
    to->projection = from.projection;
    to->view = from.view;
    to->viewProjection = from.viewProjection;
    to->inverseProjection = from.inverseProjection;
    to->inverseView = from.inverseView;
    to->inverseViewProjection = from.inverseViewProjection;
    to->viewX = from.viewX;
    to->viewY = from.viewY;
    to->viewWidth = from.viewWidth;
    to->viewHeight = from.viewHeight;
    to->angle = from.angle;
    to->is2D = from.is2D;
    to->dirty = from.dirty;
}

int32_t FrameStamp() {
    return g_CameraServices.frameNumber ? static_cast<int32_t>(g_CameraServices.frameNumber() & 0x7FFFFFFF) : 0;
}


// Global object row 18: the camera cache's cameras are constructed at
// start-up.
const GlobalObjectRow CAMERA_CACHE_ROW[] = {{18, "camera cache", AreaCacheInit, nullptr}};
const GlobalObjectRegistrar s_CameraCacheRow(CAMERA_CACHE_ROW, 1);
}  // namespace

CCamera* Camera_Create() {
    auto* c = static_cast<CCamera*>(MEMORY_ALLOC(sizeof(CCamera), true));
    if (!c) return nullptr;
    Construct(c);
    CCameraManager& m = g_CameraManager;
    c->id = m.nextId++;
    Grow();
    m.table[m.count++] = c;
    return c;
}

CCamera* Camera_CreateDefault() {
    CCamera* c = Camera_Create();
    if (c) Camera_DefaultId = c->id;
    return c;
}

CCamera* Camera_CreateFromView(float x, float y, float w, float h, float speedX, float speedY, float borderX,
                               float borderY, int32_t target) {
    CCamera* c = Camera_Create();
    if (!c) return nullptr;
    c->viewX = x;
    c->viewY = y;
    c->viewWidth = w;
    c->viewHeight = h;
    c->speedX = speedX;
    c->speedY = speedY;
    c->borderX = borderX;
    c->borderY = borderY;
    c->target = target;
    Camera_BuildOrtho(c, x + w / 2, y + h / 2);
    return c;
}

CCamera* Camera_Clone(int32_t id) {
    CCamera* src = Camera_Find(id);
    if (!src) return nullptr;
    Matrix44 view = src->view, proj = src->projection;
    CCamera copy = *src;
    CCamera* c = Camera_Create();
    if (!c) return nullptr;
    c->viewX = copy.viewX;
    c->viewY = copy.viewY;
    c->viewWidth = copy.viewWidth;
    c->viewHeight = copy.viewHeight;
    c->speedX = copy.speedX;
    c->speedY = copy.speedY;
    c->borderX = copy.borderX;
    c->borderY = copy.borderY;
    c->angle = copy.angle;
    c->target = copy.target;
    c->beginScript = copy.beginScript;
    c->endScript = copy.endScript;
    c->updateScript = copy.updateScript;
    Camera_SetView(c, view);
    Camera_SetProjection(c, proj);
    return c;
}

int32_t CameraManager_IndexOf(int32_t id) {
    CCameraManager& m = g_CameraManager;
    if (id == -1) return -1;
    if (m.lastIndex >= 0 && m.lastIndex < m.count && m.table[m.lastIndex] && m.table[m.lastIndex]->id == id)
        return m.lastIndex;
    for (int32_t i = 0; i < m.count; ++i) {
        CCamera* c = m.table[i];
        if (!c) continue;
        if (c->id > id) break;
        if (c->id == id) {
            m.lastIndex = i;
            return i;
        }
    }
    return -1;
}

CCamera* Camera_Find(int32_t id) {
    if (id == -1) return nullptr;
    for (CCamera* c : g_CameraManager.slots)
        if (c && c->id == id) return c;
    int32_t i = CameraManager_IndexOf(id);
    return i >= 0 ? g_CameraManager.table[i] : nullptr;
}

int32_t Camera_Destroy(int32_t id) {
    CCameraManager& m = g_CameraManager;
    int32_t i = CameraManager_IndexOf(id);
    if (i < 0) return -1;
    CCamera* c = m.table[i];
    if (m.active == c) m.active = nullptr;
    Memory_Free(c);
    for (int32_t k = i; k + 1 < m.count; ++k) m.table[k] = m.table[k + 1];
    --m.count;
    m.lastIndex = 0;
    CameraManager_RefreshSlots();
    return i;
}

void Camera_SetActive(int32_t id) { g_CameraManager.active = Camera_Find(id); }
CCamera* Camera_GetActive() { return g_CameraManager.active; }

void Camera_SetView(CCamera* c, const Matrix44& m) {
    c->view = m;
    c->inverseView = m;
    if (!Matrix_Invert(&c->inverseView)) c->inverseView = m;
    Recompute(c);
}

void Camera_SetProjection(CCamera* c, const Matrix44& m) {
    c->projection = m;
    c->inverseProjection = m;
    if (!Matrix_Invert(&c->inverseProjection)) c->inverseProjection = m;
    Recompute(c);
}

void Camera_BuildOrtho(CCamera* c, float cx, float cy) {
    float a = -c->angle * 0.017453292f;
    Vec3 eye = {cx, cy, -16000.0f}, at = {cx, cy, 0}, up = {std::sin(a), std::cos(a), 0};
    Matrix44 view, proj;
    Matrix_BuildLookAt(&view, &eye, &at, &up);
    Matrix_BuildOrtho(&proj, c->viewWidth, c->viewHeight, 1.0f, 32000.0f);
    Camera_SetView(c, view);
    Camera_SetProjection(c, proj);
    c->dirty = 0;
}

void Camera_BuildPerspective(CCamera* c, float cx, float cy) {
    float a = -c->angle * 0.017453292f;
    Vec3 eye = {cx, cy, -c->viewWidth}, at = {cx, cy, 0}, up = {std::sin(a), std::cos(a), 0};
    Matrix44 view, proj;
    Matrix_BuildLookAt(&view, &eye, &at, &up);
    Matrix_BuildPerspective(&proj, 1.0f, -(c->viewHeight / c->viewWidth), 1.0f, 32000.0f);
    Camera_SetView(c, view);
    Camera_SetProjection(c, proj);
    c->dirty = 0;
}

void Camera_Rebuild(CCamera* c) {
    float cx = c->viewX + c->viewWidth / 2, cy = c->viewY + c->viewHeight / 2;
    if (Element(c->projection, 11) != 0.0f) Camera_BuildPerspective(c, cx, cy);
    else Camera_BuildOrtho(c, cx, cy);
}

void View_Follow(float tx, float ty, float viewX, float viewY, float viewW, float viewH, float borderX, float borderY,
                 float speedX, float speedY, float roomW, float roomH, float* outX, float* outY) {
    auto axis = [](float t, float v, float size, float border, float speed, float room) {
        float n;
        if (2 * border >= size) n = t - size / 2;
        else if (v > t - border) n = t - border;
        else if (t + border > v + size) n = t + border - size;
        else n = v;
        if (n < 0) n = 0;
        if (n + size > room) n = room - size;
        if (speed >= 0) {
            if (v > n && v - n > speed) n = v - speed;
            else if (v < n && n - v > speed) n = v + speed;
        }
        return n;
    };
    *outX = axis(tx, viewX, viewW, borderX, speedX, roomW);
    *outY = axis(ty, viewY, viewH, borderY, speedY, roomH);
}

CInstance* View_FindTarget(int32_t target) {
    if (target < 0) return nullptr;
    if (target >= 100000) {
        CInstance* inst = Instance_FindById(target);
        return inst && !inst->marked && !inst->deactivated ? inst : nullptr;
    }
    CObject* o = Object_FindByIndex(target);
    if (!o) return nullptr;
    for (ObjectInstanceNode* n = o->instances.first; n; n = n->next)
        if (n->instance && !n->instance->marked && !n->instance->deactivated) return n->instance;
    return nullptr;
}

void Camera_Update(CCamera* c) {
    if (c->updateScript != -1) {
        Camera_RunScript(c, c->updateScript);
    } else if (c->target >= 0) {
        if (CInstance* inst = View_FindTarget(c->target)) {
            if (inst->bboxDirty) inst->ComputeBoundingBox(true);
            float roomW = g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 0.0f;
            float roomH = g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 0.0f;
            float nx, ny;
            View_Follow(std::floor(inst->x), std::floor(inst->y), c->viewX, c->viewY, c->viewWidth, c->viewHeight,
                        c->borderX, c->borderY, c->speedX, c->speedY, roomW, roomH, &nx, &ny);
            c->viewX = nx;
            c->viewY = ny;
            Camera_Rebuild(c);
        }
    }
    if (c->dirty) Camera_Rebuild(c);
}

void Camera_Apply(CCamera* c) {
    if (c->dirty) Camera_Rebuild(c);
    float x, y, w, h, angle;
    if (Element(c->projection, 11) != 0.0f) {
        x = y = angle = 0;
        w = g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 1.0f;
        h = g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 1.0f;
    } else {
        const Matrix44& m = c->inverseViewProjection;
        w = Distance(Through(m, 1, 0, 0), Through(m, -1, 0, 0));
        Vec3 top = Through(m, 0, 1, 0), bottom = Through(m, 0, -1, 0);
        h = Distance(top, bottom);
        x = c->inverseView.m[3][0] - w / 2;
        y = c->inverseView.m[3][1] - h / 2;
        Vec3 d = {top.x - bottom.x, top.y - bottom.y, top.z - bottom.z}, n;
        Vec3_NormaliseTo(&d, &n);
        float a = std::acos(n.y);
        if (n.x < 0) a = 6.2831855f - a;
        angle = a / 6.2831855f * 360.0f;
    }
    Graphics_ViewArea = {x, y, w, h, angle};
    Graphics_SetViewBounds(x, y, w, h, angle);
    Matrix44 proj = c->projection;
    for (int i = 0; i < 4; ++i) proj.m[i][1] = -proj.m[i][1];
    Matrix_Set(MATRIX_VIEW, &c->view);
    Matrix_Set(MATRIX_PROJECTION, &proj);
}

void Camera_SetViewArea(float x, float y, float w, float h, float angle) {
    CCamera* d = Camera_Find(Camera_DefaultId);
    if (!d) return;
    AreaCacheInit();
    if (d->is2D) {
        CCamera* hit = nullptr;
        for (CCamera& e : s_AreaCache)
            if (e.target != -1 && Near(e.viewX, x) && Near(e.viewY, y) && Near(e.viewWidth, w) &&
                Near(e.viewHeight, h) && Near(e.angle, angle)) {
                hit = &e;
                break;
            }
        if (hit) {
            hit->target = FrameStamp();
            CopyArea(d, *hit);
        } else {
            d->viewX = x;
            d->viewY = y;
            d->viewWidth = w;
            d->viewHeight = h;
            d->angle = angle;
            Camera_BuildOrtho(d, x + w / 2, y + h / 2);
            Camera_Apply(d);
            CCamera* slot = nullptr;
            for (CCamera& e : s_AreaCache)
                if (e.target == -1) {
                    slot = &e;
                    break;
                }
            if (!slot) {
                slot = &s_AreaCache[0];
                for (CCamera& e : s_AreaCache)
                    if (e.target < slot->target) slot = &e;
            }
            CopyArea(slot, *d);
            slot->target = FrameStamp();
        }
    } else {
        float a = -angle * 0.017453292f;
        Vec3 eye = {x + w / 2, y + h / 2, -w}, at = {x + w / 2, y + h / 2, 0}, up = {std::sin(a), std::cos(a), 0};
        Matrix44 view, proj;
        Matrix_BuildLookAt(&view, &eye, &at, &up);
        Matrix_BuildPerspective(&proj, 1.0f, -(h / w), 1.0f, 32000.0f);
        Camera_SetView(d, view);
        Camera_SetProjection(d, proj);
    }
    g_CameraManager.active = d;
    Camera_Apply(d);
}

void View_SetArea(float x, float y, float w, float h, float angle) {
    if (g_GraphicsSettings.version2) Camera_SetViewArea(x, y, w, h, angle);
    else Graphics_SetViewTransform(x, y, w, h, angle);
}

void Camera_RunScript(CCamera* c, int32_t script) {
    if (script == -1 || !g_CameraServices.runScript) return;
    g_CameraServices.runScript(script, c->id);
}
void Camera_RunBeginScript(CCamera* c) { Camera_RunScript(c, c->beginScript); }
void Camera_RunEndScript(CCamera* c) { Camera_RunScript(c, c->endScript); }

void CameraManager_RefreshSlots() {
    CCameraManager& m = g_CameraManager;
    for (CCamera*& s : m.slots) s = nullptr;
    m.slots[0] = nullptr;
    int32_t i = CameraManager_IndexOf(Camera_DefaultId);
    m.slots[0] = i >= 0 ? m.table[i] : nullptr;
    if (!g_CurrentRoom) return;
    for (int v = 0; v < 8; ++v) {
        int32_t k = CameraManager_IndexOf(g_CurrentRoom->views[v].cameraId);
        m.slots[v + 1] = k >= 0 ? m.table[k] : nullptr;
    }
}

void CameraManager_Init() {
    CCameraManager& m = g_CameraManager;
    if (!m.scriptInstance && g_CameraServices.createScriptInstance)
        m.scriptInstance = g_CameraServices.createScriptInstance();
    CameraManager_RefreshSlots();
}

void CameraManager_FreeScriptInstance() {
    CCameraManager& m = g_CameraManager;
    if (m.scriptInstance && g_CameraServices.deleteScriptInstance)
        g_CameraServices.deleteScriptInstance(m.scriptInstance);
    m.scriptInstance = nullptr;
}

void CameraManager_Clear() {
    CCameraManager& m = g_CameraManager;
    for (int32_t i = 0; i < m.count; ++i) Memory_Free(m.table[i]);
    m.count = 0;
    m.nextId = 0;
    m.active = nullptr;
    m.scriptInstance = nullptr;
    m.lastIndex = 0;
    for (CCamera*& s : m.slots) s = nullptr;
}

void CameraManager_Destroy() {
    CameraManager_Clear();
    Memory_Free(g_CameraManager.table);
    g_CameraManager.table = nullptr;
    g_CameraManager.capacity = 0;
}
