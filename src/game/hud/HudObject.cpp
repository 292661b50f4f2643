// The HUD: one persistent instance during a run, whose create gives the
// interface's whole state (the player's mirrored values, clocks, panels and
// windows, the keyboard picture, the area title, floor loading and the boss
// bar); the menu, the score timer and time control take its presence as the
// sign of a run. Escape closes what is open or brings up the pause menu.
#include "game/DrawPen.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double NOONE = -4;
constexpr double SIDE_MENU_WIDTH = 210;
constexpr int32_t BODY_WIDTH = 3, BODY_HEIGHT = 4;
constexpr double START_HEALTH = 10, START_ENERGY = 10, START_HUNGER = 100, HEALTH_REGEN_TIME = 1800;
constexpr int32_t FPS_SAMPLES = 60;
constexpr int32_t ROW_END = -4, NO_KEY = -1;

// The on-screen keyboard, row by row, each row ended by -4.
constexpr int32_t KEYBOARD[6][15] = {
    {NO_KEY, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, ROW_END},
    {192, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 8, ROW_END},
    {9, 81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221, 220, ROW_END},
    {20, 65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 222, 13, ROW_END},
    {160, 90, 88, 67, 86, 66, 78, 77, 188, 190, 191, 161, ROW_END},
    {162, NO_KEY, 164, NO_KEY, NO_KEY, 32, NO_KEY, NO_KEY, 165, NO_KEY, NO_KEY, 163, ROW_END},
};

void Zero(CInstance* self, std::initializer_list<int32_t> slots) {
    for (int32_t slot : slots) SetSlotReal(self, slot, 0);
}
}  // namespace

void tsl_Object_HUD_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_HUD_Create_0", 1);
    for (int32_t slot : {CON, DEF, STR, ENG, DEX, SPD, INT, CHM, CanLvlCON, CanLvlDEF, CanLvlSTR, CanLvlENG, CanLvlDEX,
                         CanLvlSPD, CanLvlINT, CanLvlCHM})
        SetSlotReal(self, slot, 1);
    Zero(self, {AttributePoints, AttributeFrames, Flash});
    trace.SetLine(20);
    SetSlotReal(self, HealthMax, START_HEALTH);
    SetSlot(self, Health, Slot(self, HealthMax));
    SetSlotReal(self, HealthRegen, 0);
    SetSlotReal(self, HealthRegenTime, HEALTH_REGEN_TIME);
    SetSlotReal(self, EnergyMax, START_ENERGY);
    SetSlot(self, Energy, Slot(self, EnergyMax));
    Zero(self, {FluxPushX, FluxWiggle, FluxFade, FluxLimb, EnergyAsHealth, NaturalArmourMax, NaturalArmour, ClassCount});
    trace.SetLine(35);
    for (int32_t k = 0; k < 4; ++k) SetElement(Slot(self, Class), SlotInt(self, ClassCount), k, 0);
    Zero(self, {ClassScroll, SkillPoints, Keybind_Confirm, Corpse, SpecialAbilitySpriteTicker});
    for (int32_t k = 0; k < 4; ++k) SetElement(Slot(self, Keys), 0, k, 0);
    SetElement(Slot(self, ItemTooltip), 0, 0, NOONE);
    Zero(self, {ItemTooltips, TooltipDeadtime, ColourRainbowLoop});
    SetSlot(self, ColourRainbow, CallBuiltin(self, other, Fn::make_colour_hsv, Slot(self, ColourRainbowLoop), 255, 255));
    SetSlotReal(self, Insanity, 0);
    trace.SetLine(55);
    SetSlotReal(self, BodyWidth, BODY_WIDTH);
    SetSlotReal(self, BodyHeight, BODY_HEIGHT);
    for (int32_t i = 0; i < BODY_WIDTH; ++i)
        for (int32_t j = 0; j < BODY_HEIGHT; ++j) SetElement(Slot(self, BodySlot), i, j, NOONE);
    SetSlotReal(self, Level, 1);
    Zero(self, {BlueExperience, GreenExperience, BlueExperienceMax, GreenExperienceNeeded});
    for (int32_t kind = 0; kind < 3; ++kind) {
        SetElement(Slot(self, EXPx), 0, kind, 0);
        SetElement(Slot(self, EXPy), 0, kind, 0);
    }
    SetSlotReal(self, LevelUping, 0);
    SetSlotReal(self, Target, NOONE);
    SetSlotReal(self, WarningPulse, 0);
    SetSlotReal(self, WarningPulseDir, 1);
    trace.SetLine(75);
    Zero(self, {BuildState, BuildNum});
    SetSlotReal(self, BuildNumMax, 1);
    SetSlotReal(self, LoadFadeIn, 0);
    SetSlotReal(self, FadeInBox, 1);
    Zero(self, {Shopping});
    SetSlotReal(self, ShopKeep, NOONE);
    Zero(self, {ShopSlideIn, InvDropdown, CloseInvOnLeaveShop, DisableClasses, DisableAttributes,
                DisableEXPandHealthToolTips, LearningClass, TransformingRace, LearnClassScroll, MaxLearnClassScroll});
    SetSlotReal(self, SelectedClass, -1);
    Zero(self, {FrostFade, FrostMainFade, Crafting, CraftingRecipes});
    SetSlotReal(self, SelectedRecipe, -1);
    Zero(self, {CraftingScroll, SpellCopies, SpellChosen, SpellScrolling});
    SetSlotReal(self, HungerMax, START_HUNGER);
    SetSlot(self, Hunger, Slot(self, HungerMax));
    SetSlotReal(self, Diet, 0);
    trace.SetLine(100);
    for (int32_t row = 0; row < 6; ++row) {
        SetSlotReal(self, KeyRows, row);
        SetSlotReal(self, Column, -1);
        for (int32_t c = 0;; ++c) {
            SetSlotReal(self, Column, SlotReal(self, Column) + 1);
            SetElement(Slot(self, Keys), SlotInt(self, Column), SlotInt(self, KeyRows), KEYBOARD[row][c]);
            if (KEYBOARD[row][c] == ROW_END) break;
        }
    }
    trace.SetLine(190);
    for (int32_t k = 0; k < FPS_SAMPLES; ++k)
        SetElement(Slot(self, FPS), 0, k, BuiltinReal(self, BuiltinVar::fps_real.id));
    SetSlotReal(self, FPSTicker, 0);
    SetSlotReal(self, Escape, 0);
    SetSlotReal(self, MenuSlideIn, SIDE_MENU_WIDTH);
    Zero(self, {MenuHidden, BloodFlash, AreaTitleSize});
    SetSlotString(self, AreaTitleText, "");
    Zero(self, {AreaTitleShrink, AreaTitleTimer});
    SetSlotReal(self, AreaTitleAlpha, 1);
    SetSlot(self, AreaLastName, Element(Global(ZoneName), 0, 0));
    SetSlotReal(self, AreaTitleX, 0);
    trace.SetLine(205);
    SetSlotReal(self, BossHPBarOn, NOONE);
    SetSlotReal(self, BossHPBreakPoints, 0);
    SetElement(Slot(self, BossHPBreakPoint), 0, 0, 0);
    SetSlotReal(self, BossHPBreakPointIcon, GameSprite::boss_icon_default_spr);
    Zero(self, {BossCharmed, BossMindControlled, BossReasoned});
    SetSlotReal(self, BossCHMHP, 1);
    SetSlotString(self, BossAttackName, "");
}

// Escape, once the floor is built: closes the item windows, else brings up
// the pause menu over a hidden panel, else hides the panel.
void tsl_Object_HUD_KeyPress_27(CInstance* self, CInstance* other) {
    using namespace GameVar;
    using GameDraw::Above;
    StackTraceScope trace("tsl_Object_HUD_KeyPress_27", 1);
    if (!Above(SlotReal(self, BuildState), 9)) return;
    trace.SetLine(3);
    if (Above(SlotReal(self, ItemTooltips), 0)) {
        SetSlotReal(self, ItemTooltips, 0);
    } else if (SlotReal(self, MenuHidden) > 0.5) {
        trace.SetLine(7);
        if (!Above(SlotReal(self, Escape), 0) && !Instance_Exists(self, other, GameObject::Menu))
            Instance_CreateId(0, 0, GameObject::Menu);
    } else {
        trace.SetLine(11);
        SetSlotReal(self, MenuHidden, 1);
    }
}
