// The game globals behind the built-in global variables: score, lives and
// health with their captions, the cursor sprite, the transition kind, the
// last error and the working directory.
#pragma once

#include <cstdint>

#include "core/RValue.h"

struct GameGlobals {
    int32_t score;
    int32_t lives;
    double health;
    bool showScore, showLives, showHealth;
    bool captionChanged;  // written here and by the legacy caption action; kept in saved games
    RefString* captionScore;  // counted references, or null
    RefString* captionLives;
    RefString* captionHealth;
    int32_t cursorSprite;
    int32_t transitionKind;
    bool errorOccurred;
    RefString* errorLast;
    int32_t fontTexturePageSize;
    char* workingDirectory;  // null until set
};
extern GameGlobals g_GameGlobals;

// The values of every start pass (called before the built-in variables are
// registered): score 0, lives -1, health 100, show score only, the health
// caption "Health: ", cursor sprite -1, no error.
void GameGlobals_Reset();

// Sets the working directory once, from the data file's path.
void Variable_InitWorkingDirectory(const char* dataFilePath);

// What Runner_ShowError does to the error variables for each error it shows.
void GameGlobals_NoteError(const char* message);

// Conversions of the built-in variable setters.
int32_t Variable_RoundToInt(double d);  // nearest, halves to even
bool Variable_Truth(double d);          // rounded integer of 1 or more
