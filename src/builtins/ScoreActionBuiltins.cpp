// The second half of the legacy actions: score, lives and health with their
// tests and drawing, the caption settings, the action particle system, CD
// audio, the cursor, web pages, full screen, snapshots, effects and the
// drawing actions. Coordinates take the calling instance's position while
// the relative flag is set; the setters then add to the current value.
#include <cstdio>
#include <string>

#include "audio/CDAudio.h"
#include "builtins/ActionServices.h"
#include "builtins/BuiltinArgs.h"
#include "builtins/DialogBuiltins.h"
#include "builtins/Highscores.h"
#include "builtins/Screenshot.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/StringUtf8.h"
#include "core/ValueConvert.h"
#include "files/FileSystem.h"
#include "gfx/DrawColour.h"
#include "gfx/Graphics.h"
#include "gfx/Primitives.h"
#include "gfx/Window.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/Text.h"
#include "vm/BuiltinFunction.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

ActionParticleServices g_ActionParticles = {};
void (*g_ActionEffect)(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour) = nullptr;

namespace {
#define ACTION(name) void name(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args)

constexpr int32_t SLOTS = 16;
struct ParticleState {
    int32_t system = -1;
    int32_t types[SLOTS];
    int32_t emitters[SLOTS];
} g_Parts;

bool Relative() { return g_RunState.actionRelative; }
float X(CInstance* self, RValue* args, int32_t argc, int32_t i) {
    return ArgFloat(args, argc, i) + (Relative() && self ? self->x : 0.0f);
}
float Y(CInstance* self, RValue* args, int32_t argc, int32_t i) {
    return ArgFloat(args, argc, i) + (Relative() && self ? self->y : 0.0f);
}
void Report(const char* message) { Vm_ReportError(message, false); }
// A counter past the 32-bit range wraps round rather than overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

double Compare(double have, double value, int32_t operation) {
    if (operation == 1) return have < value ? 1 : 0;
    if (operation == 2) return have > value ? 1 : 0;
    return have == value ? 1 : 0;
}

ACTION(F_DrawVariable) {
    char* text = argc > 0 ? String_FromValue(&args[0]) : nullptr;
    Text_Draw(X(self, args, argc, 1), Y(self, args, argc, 2), text ? text : "", -1, -1);
    if (text) Memory_Free(text);
}
ACTION(F_SetScore) {
    const int32_t v = ArgInt(args, argc, 0);
    g_GameGlobals.score = Relative() ? WrappingAdd(g_GameGlobals.score, v) : v;
}
ACTION(F_IfScore) { Value_SetReal(result, Compare(g_GameGlobals.score, ArgReal(args, argc, 0), ArgInt(args, argc, 1))); }
void DrawCounter(CInstance* self, RValue* args, int32_t argc, int32_t value) {
    char number[32];
    std::snprintf(number, sizeof number, "%d", value);
    const std::string text = Dialog_ShownText(args, argc, 2) + number;
    Text_Draw(X(self, args, argc, 0), Y(self, args, argc, 1), text.c_str(), -1, -1);
}
ACTION(F_DrawScore) { DrawCounter(self, args, argc, g_GameGlobals.score); }
ACTION(F_DrawLife) { DrawCounter(self, args, argc, g_GameGlobals.lives); }
ACTION(F_HighscoreShow) {
    const int32_t w = g_CurrentRoom ? g_CurrentRoom->width >> 1 : 0;
    const int32_t h = g_CurrentRoom ? g_CurrentRoom->height >> 1 : 0;
    Highscore_Draw(w - 100, h - 100, w + 100, h + 100);
}
ACTION(F_HighscoreClear) { Score_Clear(); }
ACTION(F_SetLife) {
    const int32_t v = ArgInt(args, argc, 0);
    const int32_t was = g_GameGlobals.lives;
    g_GameGlobals.lives = Relative() ? WrappingAdd(was, v) : v;
    if (was > 0 && g_GameGlobals.lives <= 0) Event_PerformAll(EVENT_OTHER, 6);
}
ACTION(F_IfLife) { Value_SetReal(result, Compare(g_GameGlobals.lives, ArgReal(args, argc, 0), ArgInt(args, argc, 1))); }
ACTION(F_DrawLifeImages) {
    const int32_t sprite = ArgInt(args, argc, 2);
    if (!Sprite_Exists(sprite)) return;
    CSprite* s = Sprite_GetByIndex(sprite);
    const float x = X(self, args, argc, 0), y = Y(self, args, argc, 1);
    for (int32_t i = 0; i < g_GameGlobals.lives; ++i)
        s->Draw(0, x + static_cast<float>(i * s->width), y, 1, 1, 0, 0xFFFFFF, 1);
}
ACTION(F_SetHealth) {
    const double v = ArgReal(args, argc, 0);
    const double was = g_GameGlobals.health;
    g_GameGlobals.health = Relative() ? was + v : v;
    if (was > 0 && g_GameGlobals.health <= 0) Event_PerformAll(EVENT_OTHER, 9);
}
ACTION(F_IfHealth) { Value_SetReal(result, Compare(g_GameGlobals.health, ArgReal(args, argc, 0), ArgInt(args, argc, 1))); }

// Colours of the health bar's back and bar choices (script colours).
constexpr uint32_t kBack[] = {0,        0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                              0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF, 0x00FF00, 0x00FFFF,
                              0xFF0000, 0xFF00FF, 0xFFFF00};
constexpr uint32_t kBar[] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000, 0x008080, 0x800000,
                             0x800080, 0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
ACTION(F_DrawHealth) {
    const int32_t back = ArgInt(args, argc, 4), bar = ArgInt(args, argc, 5);
    const uint32_t backColour = back >= 0 && back <= 16 ? kBack[back] : 0;
    uint32_t low, mid, high;
    if (bar == 0) {
        low = 0x0000FF, mid = 0x00FFFF, high = 0x00FF00;
    } else if (bar == 1) {
        low = 0x000000, mid = 0x808080, high = 0xFFFFFF;
    } else {
        low = mid = high = bar >= 2 && bar <= 17 ? kBar[bar - 2] : 0;
    }
    Draw_Healthbar(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3),
                   static_cast<float>(g_GameGlobals.health), backColour, low, mid, high, 0, back != 0, true);
}

void SetCaption(RefString** slot, const char* text) {
    RValue v;
    Value_MakeString(&v, text ? text : "");
    RefString* old = *slot;
    *slot = v.str;  // the value's reference moves to the slot
    if (old) RefString_Release(old);
}
ACTION(F_SetCaption) {
    GameGlobals& g = g_GameGlobals;
    g.captionChanged = true;
    g.showScore = ArgBool(args, argc, 0);
    g.showLives = ArgBool(args, argc, 2);
    g.showHealth = ArgBool(args, argc, 4);
    ArgText score(args, argc, 1), lives(args, argc, 3), health(args, argc, 5);
    SetCaption(&g.captionScore, score.Get());
    SetCaption(&g.captionLives, lives.Get());
    SetCaption(&g.captionHealth, health.Get());
}

// The action particle system, made the first time an action needs it.
bool System() {
    if (g_Parts.system < 0 && g_ActionParticles.systemCreate) g_Parts.system = g_ActionParticles.systemCreate();
    return g_Parts.system >= 0;
}
int32_t Slot(RValue* args, int32_t argc, int32_t i) {
    const int32_t s = ArgInt(args, argc, i);
    return s >= 0 && s < SLOTS ? s : -1;  // other slots name nothing
}
// The type of a slot, made when empty; -1 when there is none.
int32_t Type(RValue* args, int32_t argc) {
    const int32_t slot = Slot(args, argc, 0);
    if (slot < 0 || !System()) return -1;
    if (g_Parts.types[slot] < 0 && g_ActionParticles.typeCreate) g_Parts.types[slot] = g_ActionParticles.typeCreate();
    return g_Parts.types[slot];
}
const ActionParticleServices& P() { return g_ActionParticles; }

ACTION(F_PartSystCreate) {
    if (!System()) return;
    if (P().systemClear) P().systemClear(g_Parts.system);
    if (P().systemDepth) P().systemDepth(g_Parts.system, ArgFloat(args, argc, 0));
    for (int32_t i = 0; i < SLOTS; ++i) g_Parts.types[i] = g_Parts.emitters[i] = -1;
}
ACTION(F_PartSystDestroy) {
    if (g_Parts.system >= 0 && P().systemDestroy) P().systemDestroy(g_Parts.system);
    g_Parts.system = -1;
}
ACTION(F_PartSystClear) {
    if (g_Parts.system >= 0 && P().systemClear) P().systemClear(g_Parts.system);
}
ACTION(F_PartTypeCreateOld) {
    const int32_t t = Type(args, argc);
    if (t < 0 || !P().typeShape) return;
    P().typeShape(t, ArgInt(args, argc, 1));
    P().typeSize(t, ArgFloat(args, argc, 2), ArgFloat(args, argc, 3), 0, 0);
    P().typeColour2(t, static_cast<uint32_t>(ArgInt(args, argc, 4)), static_cast<uint32_t>(ArgInt(args, argc, 5)));
}
ACTION(F_PartTypeCreate) {
    const int32_t t = Type(args, argc);
    if (t < 0 || !P().typeShape) return;
    P().typeShape(t, ArgInt(args, argc, 1));
    P().typeSprite(t, ArgInt(args, argc, 2), true, false, false);
    P().typeSize(t, ArgFloat(args, argc, 3), ArgFloat(args, argc, 4), ArgFloat(args, argc, 5), 0);
}
ACTION(F_PartTypeColour) {
    const int32_t t = Type(args, argc);
    if (t < 0 || !P().typeColour2) return;
    const uint32_t a = static_cast<uint32_t>(ArgInt(args, argc, 2)), b = static_cast<uint32_t>(ArgInt(args, argc, 3));
    if (ArgInt(args, argc, 1) != 0) P().typeColour2(t, a, b);
    else P().typeColourMix(t, a, b);
    P().typeAlpha2(t, ArgFloat(args, argc, 4), ArgFloat(args, argc, 5));
}
ACTION(F_PartTypeLife) {
    const int32_t t = Type(args, argc);
    if (t >= 0 && P().typeLife) P().typeLife(t, ArgInt(args, argc, 1), ArgInt(args, argc, 2));
}
ACTION(F_PartTypeSpeed) {
    const int32_t t = Type(args, argc);
    if (t < 0 || !P().typeSpeed) return;
    P().typeSpeed(t, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2), -ArgFloat(args, argc, 5), 0);
    P().typeDirection(t, ArgFloat(args, argc, 3), ArgFloat(args, argc, 4), 0, 0);
}
ACTION(F_PartTypeGravity) {
    const int32_t t = Type(args, argc);
    if (t >= 0 && P().typeGravity) P().typeGravity(t, ArgFloat(args, argc, 1), ArgFloat(args, argc, 2));
}
ACTION(F_PartTypeSecondary) {
    const int32_t t = Type(args, argc);
    if (t < 0 || !P().typeStep) return;
    const int32_t step = Slot(args, argc, 1), death = Slot(args, argc, 3);
    P().typeStep(t, ArgInt(args, argc, 2), step >= 0 ? g_Parts.types[step] : -1);
    P().typeDeath(t, ArgInt(args, argc, 4), death >= 0 ? g_Parts.types[death] : -1);
}
ACTION(F_PartEmitCreate) {
    const int32_t slot = Slot(args, argc, 0);
    if (!System() || slot < 0) return;
    if (g_Parts.emitters[slot] < 0 && P().emitterCreate) g_Parts.emitters[slot] = P().emitterCreate(g_Parts.system);
    if (g_Parts.emitters[slot] >= 0 && P().emitterRegion)
        P().emitterRegion(g_Parts.system, g_Parts.emitters[slot], ArgFloat(args, argc, 2), ArgFloat(args, argc, 3),
                          ArgFloat(args, argc, 4), ArgFloat(args, argc, 5), ArgInt(args, argc, 1), 0);
}
ACTION(F_PartEmitDestroy) {
    const int32_t slot = Slot(args, argc, 0);
    System();
    if (slot < 0 || g_Parts.emitters[slot] < 0) return;
    if (P().emitterDestroy) P().emitterDestroy(g_Parts.system, g_Parts.emitters[slot]);
    g_Parts.emitters[slot] = -1;
}
template <bool Burst>
ACTION(F_PartEmit) {
    System();
    const int32_t slot = Slot(args, argc, 0), type = Slot(args, argc, 1);
    if (slot < 0 || g_Parts.emitters[slot] < 0) return Report("The particle emitter must first be created.");
    const int32_t t = type >= 0 ? g_Parts.types[type] : -1;
    auto emit = Burst ? P().emitterBurst : P().emitterStream;
    if (emit) emit(g_Parts.system, g_Parts.emitters[slot], t, ArgInt(args, argc, 2));
}

ACTION(F_CdPlay) {
    CD_Play(ArgInt(args, argc, 0), ArgInt(args, argc, 1));
}
template <int Which>
ACTION(F_CdControl) {
    if (Which == 0) CD_Stop();
    else if (Which == 1) CD_Pause();
    else CD_Resume();
}
template <int Which>
ACTION(F_CdQuery) {
    Value_SetReal(result, (Which == 0 ? CD_IsPresent() : CD_IsPlaying()) ? 1 : 0);
}

ACTION(F_SetCursor) {
    g_GameGlobals.cursorSprite = ArgInt(args, argc, 0);
    const bool show = ArgInt(args, argc, 1) > 0;
    Graphics_SetCursor(show ? 0 : -1);
}
ACTION(F_Webpage) {
    const char* address = argc > 0 ? Value_GetStringText(&args[0]) : nullptr;
    char* dir = File_GetCurrentDirectory();
    const bool ok = address && Platform_ShellExecute(address, "", dir);
    if (dir) Memory_Free(dir);
    if (!ok) Report("Failed to open the webpage.");
}

ACTION(F_DrawSprite) {
    const int32_t sprite = ArgInt(args, argc, 0);
    if (!Sprite_Exists(sprite)) return Report("Trying to draw a non-existing sprite.");
    int32_t frame = ArgInt(args, argc, 3);
    if (frame < 0 && self) frame = static_cast<int32_t>(self->imageIndex);
    Sprite_GetByIndex(sprite)->Draw(frame, X(self, args, argc, 1), Y(self, args, argc, 2), 1, 1, 0, 0xFFFFFF, 1);
}
ACTION(F_DrawBackground) {
    const int32_t background = ArgInt(args, argc, 0);
    if (!Background_Exists(background)) return Report("Trying to draw a non-existing background.");
    const bool tiled = ArgInt(args, argc, 3) > 0;
    const float w = g_CurrentRoom ? static_cast<float>(g_CurrentRoom->width) : 0;
    const float h = g_CurrentRoom ? static_cast<float>(g_CurrentRoom->height) : 0;
    Background_GetByIndex(background)->DrawTiled(X(self, args, argc, 1), Y(self, args, argc, 2), 1, 1, tiled, tiled, 0,
                                                 0, w, h, 0xFFFFFF, 1);
}
ACTION(F_DrawText) {
    Text_Draw(X(self, args, argc, 1), Y(self, args, argc, 2), Dialog_ShownText(args, argc, 0).c_str(), -1, -1);
}
ACTION(F_DrawTextTransformed) {
    Text_DrawTransformed(X(self, args, argc, 1), Y(self, args, argc, 2), Dialog_ShownText(args, argc, 0).c_str(), -1, -1,
                         ArgFloat(args, argc, 3), ArgFloat(args, argc, 4), ArgFloat(args, argc, 5));
}
ACTION(F_DrawRectangle) {
    Draw_Rectangle(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3),
                   ArgInt(args, argc, 4) > 0);
}
template <bool Horizontal>
ACTION(F_DrawGradient) {
    const uint32_t a = static_cast<uint32_t>(ArgInt(args, argc, 4)), b = static_cast<uint32_t>(ArgInt(args, argc, 5));
    Draw_RectangleColour(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3),
                         a, Horizontal ? b : a, b, Horizontal ? a : b, false);
}
ACTION(F_DrawEllipse) {
    Draw_Ellipse(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3),
                 ArgBool(args, argc, 4));
}
ACTION(F_DrawEllipseGradient) {
    Draw_EllipseColour(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3),
                       static_cast<uint32_t>(ArgInt(args, argc, 4)), static_cast<uint32_t>(ArgInt(args, argc, 5)), false);
}
ACTION(F_DrawLine) {
    Draw_Line(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3));
}
ACTION(F_DrawArrow) {
    Draw_Arrow(X(self, args, argc, 0), Y(self, args, argc, 1), X(self, args, argc, 2), Y(self, args, argc, 3),
               ArgFloat(args, argc, 4));
}
ACTION(F_Colour) { Draw_SetColour(static_cast<uint32_t>(ArgInt(args, argc, 0))); }
ACTION(F_Font) {
    Text_SetFont(ArgInt(args, argc, 0));
    Text_SetHAlign(ArgInt(args, argc, 1));
}
ACTION(F_Fullscreen) {
    const int32_t mode = ArgInt(args, argc, 0);
    Graphics_SetFullscreen(mode == 1 ? false : mode == 2 ? true : !Graphics_IsFullscreen());
}
ACTION(F_Snapshot) {
    const char* name = argc > 0 ? Value_GetStringText(&args[0]) : nullptr;
    if (!name || !*name) return Report("Trying to save screen to empty image file name.");
    Run_SaveScreenshot(name);
}
ACTION(F_Effect) {
    if (!g_ActionEffect) return;
    g_ActionEffect(ArgBool(args, argc, 5), ArgInt(args, argc, 0), X(self, args, argc, 1), Y(self, args, argc, 2),
                   ArgInt(args, argc, 3), static_cast<uint32_t>(ArgInt(args, argc, 4)));
}
}  // namespace

void ScoreActions_ResetParticles() {
    g_Parts.system = -1;
    for (int32_t i = 0; i < SLOTS; ++i) g_Parts.types[i] = g_Parts.emitters[i] = -1;
}

void ScoreActions_Register() {
    const BuiltinRow rows[] = {
        {"action_draw_variable", F_DrawVariable, 3, 0},
        {"action_set_score", F_SetScore, 1, 0},
        {"action_if_score", F_IfScore, 2, 0},
        {"action_draw_score", F_DrawScore, 3, 0},
        {"action_highscore_show", F_HighscoreShow, 11, 0},
        {"action_highscore_clear", F_HighscoreClear, 0, 0},
        {"action_set_life", F_SetLife, 1, 0},
        {"action_if_life", F_IfLife, 2, 0},
        {"action_draw_life", F_DrawLife, 3, 0},
        {"action_draw_life_images", F_DrawLifeImages, 3, 0},
        {"action_set_health", F_SetHealth, 1, 0},
        {"action_if_health", F_IfHealth, 2, 0},
        {"action_draw_health", F_DrawHealth, 6, 0},
        {"action_set_caption", F_SetCaption, 6, 0},
        {"action_partsyst_create", F_PartSystCreate, 1, 1},
        {"action_partsyst_destroy", F_PartSystDestroy, 0, 1},
        {"action_partsyst_clear", F_PartSystClear, 0, 1},
        {"action_parttype_create_old", F_PartTypeCreateOld, 6, 1},
        {"action_parttype_create", F_PartTypeCreate, 6, 1},
        {"action_parttype_color", F_PartTypeColour, 6, 1},
        {"action_parttype_colour", F_PartTypeColour, 6, 1},
        {"action_parttype_life", F_PartTypeLife, 3, 1},
        {"action_parttype_speed", F_PartTypeSpeed, 6, 1},
        {"action_parttype_gravity", F_PartTypeGravity, 3, 1},
        {"action_parttype_secondary", F_PartTypeSecondary, 5, 1},
        {"action_partemit_create", F_PartEmitCreate, 6, 1},
        {"action_partemit_destroy", F_PartEmitDestroy, 1, 1},
        {"action_partemit_burst", F_PartEmit<true>, 3, 1},
        {"action_partemit_stream", F_PartEmit<false>, 3, 1},
        {"action_cd_play", F_CdPlay, 2, 1},
        {"action_cd_stop", F_CdControl<0>, 0, 1},
        {"action_cd_pause", F_CdControl<1>, 0, 1},
        {"action_cd_resume", F_CdControl<2>, 0, 1},
        {"action_cd_present", F_CdQuery<0>, 0, 1},
        {"action_cd_playing", F_CdQuery<1>, 0, 1},
        {"action_set_cursor", F_SetCursor, 2, 1},
        {"action_webpage", F_Webpage, 1, 1},
        {"action_draw_sprite", F_DrawSprite, 4, 0},
        {"action_draw_background", F_DrawBackground, 4, 0},
        {"action_draw_text", F_DrawText, 3, 0},
        {"action_draw_text_transformed", F_DrawTextTransformed, 6, 1},
        {"action_draw_rectangle", F_DrawRectangle, 5, 0},
        {"action_draw_gradient_hor", F_DrawGradient<true>, 6, 1},
        {"action_draw_gradient_vert", F_DrawGradient<false>, 6, 1},
        {"action_draw_ellipse", F_DrawEllipse, 5, 0},
        {"action_draw_ellipse_gradient", F_DrawEllipseGradient, 6, 1},
        {"action_draw_line", F_DrawLine, 4, 0},
        {"action_draw_arrow", F_DrawArrow, 5, 0},
        {"action_color", F_Colour, 1, 0},
        {"action_colour", F_Colour, 1, 0},
        {"action_font", F_Font, 2, 0},
        {"action_fullscreen", F_Fullscreen, 1, 0},
        {"action_snapshot", F_Snapshot, 1, 1},
        {"action_effect", F_Effect, 6, 1},
    };
    Builtin_AddRows(rows);
}
