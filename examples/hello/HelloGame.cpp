// The game module of the example game: the C++ event code of hello.json's
// objects and the link that hands the runtime the data file built from it.
//
// marrowen-build writes two files from hello.json when this target builds:
// game/GameResources.h (the resource indices, GameSprite::spr_ball and
// GameFont::fnt_hello, and GAME_CODE_TABLE, the code table in the order the
// data file numbers it) and the data file as a byte array, g_GameDataFile.
#include "game/GameResources.h"
#include "vm/GameApi.h"

extern const uint32_t g_GameDataFileSize;
extern const uint8_t g_GameDataFile[];

// The built-ins the code calls, bound by name when the game loads.
BuiltinReference g_FnDrawSetColour = {"draw_set_colour", -1};
BuiltinReference g_FnDrawSetFont = {"draw_set_font", -1};
BuiltinReference g_FnDrawText = {"draw_text", -1};

// Step event of Ball: roll right two pixels a step, round the room.
void tsl_Object_Ball_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Ball_Step_0", 1);
    const float x = self->x + 2 > 328 ? -8.0f : self->x + 2;
    self->SetPosition(x, self->y);
}

// Draw event of Greeting: the greeting in the example's own font. (An
// object without a Draw event, such as Ball, draws its sprite.)
void tsl_Object_Greeting_Draw_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Greeting_Draw_0", 1);
    RValue result = Value_Undefined();
    RValue white = Value_Real(0xFFFFFF);
    BuiltinCall(self, other, &result, g_FnDrawSetColour.id, &white);
    RValue font = Value_Real(GameFont::fnt_hello);
    BuiltinCall(self, other, &result, g_FnDrawSetFont.id, &font);
    trace.SetLine(2);
    RValue x = Value_Real(self->x), y = Value_Real(self->y);
    RValue text = Value_Undefined();
    Value_SetString(&text, "HELLO");
    BuiltinCall(self, other, &result, g_FnDrawText.id, &x, &y, &text);
    Value_Release(&text);
    Value_Release(&result);
}

namespace {
#define HELLO_ENTRY(index, name, kind) CodeTableEntry(#name, name),
const CodeTableEntry s_CodeTable[GAME_CODE_COUNT] = {GAME_CODE_TABLE(HELLO_ENTRY)};

VariableRecord* s_Variables[] = {nullptr};
BuiltinReference* s_Builtins[] = {&g_FnDrawSetColour, &g_FnDrawSetFont, &g_FnDrawText, nullptr};
}  // namespace

GameLink* GameLink_Fill(GameLink* link) {
    link->dataFile = g_GameDataFile;
    link->dataFileSize = g_GameDataFileSize;
    link->codeCount = GAME_CODE_COUNT;
    link->variables = s_Variables;
    link->builtins = s_Builtins;
    link->codeTable = s_CodeTable;
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}
