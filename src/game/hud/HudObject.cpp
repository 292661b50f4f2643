// The HUD's least: while a run is played an instance exists (the menu, the
// score timer and time control take that as the sign of a run), its create
// gives the widget state that the mouse check and the menu read, and Escape
// opens the in-run menu. The interface it draws is not built yet.
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double NOONE = -4;
constexpr double SIDE_MENU_WIDTH = 210;
constexpr double BODY_WIDTH = 3, BODY_HEIGHT = 4;
}  // namespace

void tsl_Object_HUD_Create_0(CInstance* self, CInstance*) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_HUD_Create_0", 1);
    SetSlotReal(self, Target, NOONE);
    for (int32_t slot : {InvDropdown, ShopSlideIn, Shopping, Crafting, CraftingRecipes, ItemTooltips, TooltipDeadtime,
                         ColourRainbowLoop, Insanity, ClassCount, LearningClass, TransformingRace, SpellCopies})
        SetSlotReal(self, slot, 0);
    SetSlotReal(self, MenuSlideIn, SIDE_MENU_WIDTH);
    SetSlotReal(self, SelectedRecipe, -1);
    SetSlotReal(self, BodyWidth, BODY_WIDTH);
    SetSlotReal(self, BodyHeight, BODY_HEIGHT);
}

void tsl_Object_HUD_KeyPress_27(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_HUD_KeyPress_27", 1);
    if (!Instance_Exists(self, other, GameObject::Menu)) Instance_CreateId(0, 0, GameObject::Menu);
}
