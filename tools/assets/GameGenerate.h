// Makes the builder's description of the game's data file from the asset
// tables: placeholder sprite frames, rasterised fonts and the shader texts
// laid on texture pages, and the description (JSON) that names them, beside
// the hand-written parts of assets/game.json (general settings, options,
// rooms). A sprite with an authored source (assets/sprites/**/<name>.txt)
// names it instead of placeholder frames. Sounds are synthesised beside it.
#pragma once

#include <string>

// Writes into `outDir`: game.json, pages/<n>.png, sounds/<name>.wav and
// game/GameVariables.h (the game module's variable table). Files whose
// bytes would not change are left untouched. Throws AssetError.
void Game_Generate(const std::string& assetsDir, const std::string& outDir);

// Writes `bytes` to `path` through a temporary file, unless the file holds
// them already.
void Game_WriteIfChanged(const std::string& path, const std::string& bytes);
