// FreeType for the fonts read from font files: the runtime's one library
// instance, opened on first use.
#pragma once

struct FT_FaceRec_;

// Null when FreeType could not be started ("Error while initialising
// FreeType %d\n" on the debug console).
struct FT_LibraryRec_* Font_FreeTypeLibrary();
void Font_CloseFace(FT_FaceRec_* face);
