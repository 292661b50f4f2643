// The HUD's begin step: the controlled character's values copied in, the
// interface's clocks, the side and shop panels' slides, the class-learning
// window's scrolling, the frame-rate ring, the Escape lock-out and the area
// title's life (grow, hold, drift away, clear).
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/DrawPen.h"
#include "game/GameCode.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using GameDraw::Above;
using GameDraw::Below;

constexpr double PANEL = 210, DROP = 106;
constexpr int32_t FPS_SAMPLES = 60;
constexpr double TICKER_WRAP = 3840, RAINBOW_WRAP = 256;
constexpr double TITLE_HOLD = 180;

double Get(CInstance* inst, int32_t slot) { return SlotReal(inst, slot); }
void Set(CInstance* inst, int32_t slot, double v) { SetSlotReal(inst, slot, v); }
bool On(CInstance* inst, int32_t slot) { return Get(inst, slot) > 0.5; }

bool IsNumber(RValue& v) {
    const int kind = Value_Kind(&v);
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}
bool Equals(double a, double b) { return std::fabs(a - b) <= 1e-10; }

// Every soul the player controls (AI 1 or 3) overwrites the mirror; the last wins.
void MirrorPlayer(CInstance* self, CInstance* other) {
    static constexpr int32_t SAME_NAMES[] = {HealthMax,       Health,        EnergyMax, Energy,
                                             HealthRegen,     HealthRegenTime, EnergyAsHealth, Corpse,
                                             NaturalArmourMax, NaturalArmour};
    static constexpr std::pair<int32_t, int32_t> GETTERS[] = {
        {CON, GameScript::GetCON}, {DEF, GameScript::GetDEF}, {STR, GameScript::GetSTR}, {ENG, GameScript::GetENG},
        {DEX, GameScript::GetDEX}, {SPD, GameScript::GetSPD}, {INT, GameScript::GetINT}, {CHM, GameScript::GetCHM}};
    static constexpr int32_t POINTS[] = {AttributePoints, CanLvlCON, CanLvlDEF, CanLvlSTR, CanLvlENG, CanLvlDEX,
                                         CanLvlSPD,       CanLvlINT, CanLvlCHM, ClassCount};
    static constexpr int32_t PROGRESS[] = {Level,      BlueExperience, GreenExperience, BlueExperienceMax,
                                           GreenExperienceNeeded, SkillPoints, LevelUping, HungerMax, Hunger, Diet};
    CInstance* hud = self;
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        RValue& ai = Slot(self, AI);
        if (!IsNumber(ai) || !(Equals(Value_ToReal(&ai), 1) || Equals(Value_ToReal(&ai), 3))) continue;
        CInstance* soul = self;
        for (int32_t slot : SAME_NAMES) SetSlot(hud, slot, Slot(soul, slot));
        for (auto [slot, getter] : GETTERS) SetSlot(hud, slot, CallScript(soul, other, getter, double(soul->id)));
        for (int32_t slot : POINTS) SetSlot(hud, slot, Slot(soul, slot));
        for (int32_t i = 0; i < Get(soul, ClassCount); ++i)
            for (int32_t k = 0; k < 4; ++k) SetElement(Slot(hud, Class), i, k, Element(Slot(soul, Class), i, k));
        for (int32_t i = 0; i < Get(soul, BodyWidth); ++i)
            for (int32_t j = 0; j < Get(soul, BodyHeight); ++j)
                SetElement(Slot(hud, BodySlot), i, j, Element(Slot(soul, BodySlot), i, j));
        for (int32_t slot : PROGRESS) SetSlot(hud, slot, Slot(soul, slot));
        Set(hud, Target, soul->id);
    }
}

void Clocks(CInstance* self, CInstance* other) {
    Set(self, WarningPulse, Get(self, WarningPulse) + Get(self, WarningPulseDir) * 0.01);
    if (!Below(Get(self, WarningPulse), 1)) {
        Set(self, WarningPulse, 1);
        Set(self, WarningPulseDir, -1);
    }
    if (!Above(Get(self, WarningPulse), 0)) {
        Set(self, WarningPulse, 0);
        Set(self, WarningPulseDir, 1);
    }
    Set(self, SpecialAbilitySpriteTicker, Get(self, SpecialAbilitySpriteTicker) + 1);
    if (!Below(Get(self, SpecialAbilitySpriteTicker), TICKER_WRAP)) Set(self, SpecialAbilitySpriteTicker, 0);
    Set(self, ColourRainbowLoop, Get(self, ColourRainbowLoop) + 0.5);
    if (!Below(Get(self, ColourRainbowLoop), RAINBOW_WRAP)) Set(self, ColourRainbowLoop, 0);
    SetSlot(self, ColourRainbow, CallBuiltin(self, other, Fn::make_colour_hsv, Slot(self, ColourRainbowLoop), 192, 255));
    Set(self, Insanity, 1);
    if (Below(Get(self, ColourRainbowLoop), 20) || Above(Get(self, ColourRainbowLoop), 236)) Set(self, Insanity, 2);
}

void SlidePanels(CInstance* self, CInstance* other) {
    const double slide = Get(self, MenuSlideIn);
    if (On(self, MenuHidden))
        Set(self, MenuSlideIn, Above(slide, 8) ? slide * 0.8 : 0);
    else
        Set(self, MenuSlideIn, Below(slide, PANEL - 1) ? slide + std::max((PANEL - slide) * 0.2, 1.0) : PANEL);
    if (CallBuiltin(self, other, Fn::keyboard_check_pressed, Global(INVKEY)).On())
        Set(self, MenuHidden, On(self, MenuHidden) ? 0 : 1);
    for (int32_t slot : {DisableClasses, DisableAttributes, DisableEXPandHealthToolTips}) Set(self, slot, 0);

    const double drop = Get(self, InvDropdown), shop = Get(self, ShopSlideIn);
    if (On(self, Shopping)) {
        if (Below(drop, DROP)) Set(self, InvDropdown, drop + std::max((1 - drop / DROP) * 15, 1.0));
        if (Below(shop, PANEL)) Set(self, ShopSlideIn, shop + std::max((1 - shop / PANEL) * 30, 1.0));
        for (int32_t slot : {DisableClasses, DisableAttributes, DisableEXPandHealthToolTips}) Set(self, slot, 1);
        Set(self, Shopping, 0);
        Set(self, ShopKeep, -4);
    } else {
        if (Above(drop, 0)) Set(self, InvDropdown, drop - std::max(drop / DROP * 15, 1.0));
        if (Above(shop, 0)) Set(self, ShopSlideIn, shop - std::max(shop / PANEL * 30, 1.0));
        if (On(self, CloseInvOnLeaveShop)) {
            Set(self, CloseInvOnLeaveShop, 0);
            Set(self, MenuHidden, 1);
        }
    }
    Set(self, InvDropdown, std::clamp(Get(self, InvDropdown), 0.0, DROP));
    Set(self, ShopSlideIn, std::clamp(Get(self, ShopSlideIn), 0.0, PANEL));
}

void LearningScroll(CInstance* self, CInstance* other) {
    if (std::trunc(Get(self, LearningClass)) > 0 || std::trunc(Get(self, TransformingRace)) > 0) {
        if (CallBuiltin(self, other, Fn::mouse_wheel_up).On())
            Set(self, LearnClassScroll, Above(Get(self, LearnClassScroll), 16) ? Get(self, LearnClassScroll) - 16 : 0);
        if (CallBuiltin(self, other, Fn::mouse_wheel_down).On()) Set(self, LearnClassScroll, Get(self, LearnClassScroll) + 16);
        if (Above(Get(self, LearnClassScroll), Get(self, MaxLearnClassScroll)))
            Set(self, LearnClassScroll, std::max(Get(self, MaxLearnClassScroll), 0.0));
    } else {
        Set(self, SelectedClass, -1);
    }
}

bool IsEmptyText(const RValue& v) {
    return Value_Kind(&v) == VALUE_STRING && Value_GetStringText(&v)[0] == '\0';
}

void AreaTitle(CInstance* self) {
    if (IsEmptyText(Slot(self, AreaTitleText))) {
        Set(self, AreaTitleSize, 0);
        Set(self, AreaTitleShrink, 0);
        Set(self, AreaTitleTimer, 0);
        Set(self, AreaTitleAlpha, 1);
        Set(self, AreaTitleX, 0);
        return;
    }
    SetSlot(self, AreaLastName, Slot(self, AreaTitleText));
    if (On(self, AreaTitleShrink)) {
        if (Above(Get(self, AreaTitleAlpha), 0)) {
            Set(self, AreaTitleX, Get(self, AreaTitleX) + Get(self, AreaTitleX) * 0.1 + 0.01);
            if (Above(Get(self, AreaTitleX), 1.5)) Set(self, AreaTitleAlpha, Get(self, AreaTitleAlpha) - 0.1);
        }
        if (!Above(Get(self, AreaTitleAlpha), 0)) SetSlotString(self, AreaTitleText, "");
    } else {
        if (!Below(Get(self, AreaTitleSize), 1)) Set(self, AreaTitleTimer, Get(self, AreaTitleTimer) + 1);
        if (!Below(Get(self, AreaTitleTimer), TITLE_HOLD)) Set(self, AreaTitleShrink, 1);
    }
    Set(self, AreaTitleSize, Get(self, AreaTitleSize) + (1 - Get(self, AreaTitleSize)) * 0.05 + 0.01);
}

// A counter that steps by `by` and returns to 0 once above `wrap`.
void Wrap(CInstance* self, int32_t slot, double by, double wrap) {
    Set(self, slot, Get(self, slot) + by);
    if (Above(Get(self, slot), wrap)) Set(self, slot, 0);
}
}  // namespace

void tsl_Object_HUD_Step_1(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_HUD_Step_1", 1);
    MirrorPlayer(self, other);
    trace.SetLine(60);
    Clocks(self, other);
    trace.SetLine(80);
    SlidePanels(self, other);
    trace.SetLine(120);
    LearningScroll(self, other);
    trace.SetLine(135);
    if (Above(Get(self, AttributePoints), 0))
        Set(self, AttributeFrames, Get(self, AttributeFrames) + 0.4);
    else
        Set(self, AttributeFrames, 0);
    Set(self, Flash, std::fmod(Get(self, Flash) + 0.02, 2));
    trace.SetLine(140);
    SetElement(Slot(self, FPS), 0, SlotInt(self, FPSTicker), BuiltinReal(self, BuiltinVar::fps_real.id));
    Set(self, FPSTicker, Get(self, FPSTicker) + 1);
    if (!Below(Get(self, FPSTicker), FPS_SAMPLES)) Set(self, FPSTicker, 0);
    SetBuiltinReal(self, BuiltinVar::depth.id, -2 - BuiltinReal(self, BuiltinVar::room_height.id));
    trace.SetLine(147);
    if (Instance_Exists(self, other, GameObject::Menu))
        Set(self, Escape, 2);
    else if (Above(Get(self, Escape), 0))
        Set(self, Escape, Get(self, Escape) - 1);
    if (Above(Get(self, BloodFlash), 0)) Set(self, BloodFlash, Get(self, BloodFlash) * 0.99);
    trace.SetLine(155);
    AreaTitle(self);
    trace.SetLine(185);
    Wrap(self, FluxWiggle, 0.2, 8);
    Wrap(self, FluxFade, 1, 20);
    Wrap(self, FluxLimb, 1, 20);
}
