// The sprite and background built-ins (queries, creation, editing, saving,
// collision settings, prefetch and flush) and the resource family's
// registrar.
#pragma once

void SpriteBuiltins_Register();
void BackgroundBuiltins_Register();
void FontBuiltins_Register();
void ScriptBuiltins_Register();
void PathBuiltins_Register();
void TimelineBuiltins_Register();
void ObjectBuiltins_Register();
void RoomDefinitionBuiltins_Register();
// "Resource..": the sprite, background, sound, font, script and asset,
// path, timeline, object and room built-ins, in that order.
void Resource_RegisterBuiltins();
