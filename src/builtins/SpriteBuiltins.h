// The sprite and background built-ins (queries, creation, editing, saving,
// collision settings, prefetch and flush) and the resource family's
// registrar.
#pragma once

void SpriteBuiltins_Register();
void BackgroundBuiltins_Register();
// "Resource..": the sprite and background built-ins, then the other
// resource kinds' as they are built.
void Resource_RegisterBuiltins();
