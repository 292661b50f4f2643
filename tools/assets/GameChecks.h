// The rules a built game data file must keep, checked after every build:
// - each table's index resolves to the name the tables give it (objects,
//   sprites, scripts, fonts, shaders, sounds), so a stated index cannot drift;
// - room-template frames: 27 x 13, opaque, the magenta separator in column
//   13, only legend colours, the entrance markers of their openings and a
//   free cell in every shape and zone room;
// - race body-maps (frames 12-15 of the race sprites): only key colours or
//   black;
// - the game's code: every routine named tsl_Object_... or tsl_Script_...
//   that the code defines is one the tables name, not another spelling of
//   one (which the runtime would silently never call).
#pragma once

#include <string>
#include <vector>

#include "assets/AssetImage.h"
#include "assets/AssetTables.h"

// The problems found, each a sentence; empty when the file keeps every rule.
std::vector<std::string> Game_Check(const std::string& dataFile, const std::string& assetsDir,
                                    const std::string& codeDir);

// The rules one at a time (the tests use them): a frame of a room template
// (the sprite's rule by its name), a body-map frame of a race sprite, and
// the routines defined under `codeDir` against the tables' names.
void Check_TemplateFrame(const std::string& sprite, int32_t frame, const AssetImage& image,
                         std::vector<std::string>& problems);
void Check_BodyFrame(const std::string& sprite, int32_t frame, const AssetImage& image,
                     std::vector<std::string>& problems);
void Check_Code(const GameTables& tables, const std::string& codeDir, std::vector<std::string>& problems);
