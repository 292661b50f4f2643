// InitAbilities: the default row in every id, then the family scripts in
// their fixed order (the ranged family before the melee family); and the two
// rows scripts of this table itself: id 0 and the shield class.
#include "game/GameCode.h"
#include "game/abilities/AbilityTable.h"

using namespace AbilityRow;

RValue* tsl_Script_InitAbilities(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitAbilities", 1);
    ScriptResult_Begin(result);
    for (int32_t i = 0; i < ABILITY_COUNT; ++i) {
        SetAbilityData(AbilityName, i, "Uninitialised Ability Name");
        SetAbilityData(AbilityDescription, i, "Uninitialised Ability Description");
        for (int32_t field = RankText1; field <= RankText4; ++field) SetAbilityData(field, i, "");
        SetAbilityData(IconSprite, i, GameSprite::skills_spr);
        SetAbilityData(IconFrame, i, 1);
        SetAbilityData(SpellIconSprite, i, GameSprite::incantation_icons_spr);
        for (int32_t field = SpellIconFrame; field <= NoLimbNeeded; ++field) SetAbilityData(field, i, 0);
        SetAbilityData(MaxCorpseStage, i, 3);
        SetAbilityData(UseScript, i, GameScript::Ability_Blank);
        SetAbilityData(AIScript, i, GameScript::AI_Never);
        SetAbilityData(CooldownTime, i, 1);
        SetAbilityData(CooldownTag, i, "");
        for (int32_t field = IsPassive; field <= QuickUse; ++field) SetAbilityData(field, i, 0);
    }
    trace.SetLine(2);
    for (int32_t script : {GameScript::InitAbility_None, GameScript::InitRaceAbilities, GameScript::InitRangeAbilities,
                           GameScript::InitMeleeAbilities, GameScript::InitCasterAbilities,
                           GameScript::InitScholarAbilities, GameScript::InitSocialAbilities,
                           GameScript::InitCraftAbilities, GameScript::InitAtheleteAbilities,
                           GameScript::InitAbilities_Blocker, GameScript::InitAbilities_Incantations})
        CallScript(self, other, script);
    return result;
}

RValue* tsl_Script_InitAbility_None(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitAbility_None", 1);
    ScriptResult_Begin(result);
    const int32_t id = 0;
    SetAbilityData(AbilityName, id, "No Ability");
    SetAbilityData(AbilityDescription, id, "");
    SetAbilityData(UseScript, id, GameScript::Passive_Blank);
    SetAbilityData(IsPassive, id, 1);
    return result;
}

// The shield class.
RValue* tsl_Script_InitAbilities_Blocker(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitAbilities_Blocker", 1);
    ScriptResult_Begin(result);
    int32_t id = 140;
    SetAbilityData(AbilityName, id, "Shield Mastery");
    SetAbilityData(AbilityDescription, id, "Shields block for double and recover twice as fast.");
    SetAbilityData(IconSprite, id, GameSprite::shieldmaster_abilities_spr);
    SetAbilityData(IconFrame, id, 0);
    SetAbilityData(UseScript, id, GameScript::Passive_Blank);
    SetAbilityData(IsPassive, id, 1);
    SetAbilityData(IsMastery, id, 1);

    trace.SetLine(2);
    id = 141;
    SetAbilityData(AbilityName, id, "Shield Bash");
    SetAbilityData(AbilityDescription, id,
                   "Dash Attack: This skill activates Dash (deals 100% STR) and improves it.#Dash now also deals "
                   "damage based on shields equipped.");
    SetAbilityData(RankText2, id, "Dash now stuns any enemies hit for 1 second and knocksback.");
    SetAbilityData(IconSprite, id, GameSprite::shieldmaster_abilities_spr);
    SetAbilityData(IconFrame, id, 1);
    SetAbilityData(UseScript, id, GameScript::Ability_Dash);
    SetAbilityData(AIScript, id, GameScript::AI_CanSeeTarget);
    SetAbilityData(CooldownTime, id, 120);
    SetAbilityData(CooldownTag, id, "dash");

    trace.SetLine(3);
    id = 142;
    SetAbilityData(AbilityName, id, "Shield Toss");
    SetAbilityData(AbilityDescription, id,
                   "Throw your shield, dealing DEF damage based on the shield used.#Shields are now automatically "
                   "picked up and equipped.#Cooldown is half the shield's recover time.");
    SetAbilityData(RankText2, id, "Shields now boomerang back to the caster.");
    SetAbilityData(IconSprite, id, GameSprite::shieldmaster_abilities_spr);
    SetAbilityData(IconFrame, id, 2);
    SetAbilityData(UseScript, id, GameScript::Ability_ShieldToss);
    return result;
}
