// The data-file builder: a game description (JSON, or built in C++ by tests
// and benchmarks) in, a FORM file out, with the C++ header that numbers the
// resources and orders the code table from the same description, so that
// compiled game code and data file cannot disagree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "asm/Assembler.h"
#include "builder/FormImage.h"
#include "builder/GameDescription.h"

struct BuildResult {
    std::vector<uint8_t> bytes;
    std::vector<std::string> codeNames;                             // by code index
    std::vector<bool> codeIsScript;  // script routines; the others run as (self, other) code
    std::map<std::string, std::vector<std::string>> resourceNames;  // kind -> names by index
    // Files that go beside the data file: "audiogroup<N>.dat" for every audio
    // group but the first that holds sounds, and the files of the sounds that
    // stream from their own file. Names are relative to the data file's folder.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // The debug file that goes beside the data file (".zvdebug"): each code
    // entry's debug table and source text; empty without byte code.
    std::vector<uint8_t> debugFile;
};

// Raises BuildError for descriptions that cannot be written.
BuildResult Builder_Build(const GameDescription& description);

// What keeps a description that can be written from being a game the
// runtime plays: no rooms, an empty room order, two resources of a kind with
// one name (a lookup by name could find only the first), a window outside 1
// to 16384 pixels. Empty for a playable game. The tool refuses such
// descriptions; tests may still build them on purpose.
std::vector<std::string> Builder_Check(const GameDescription& description);

// Parses a JSON description; raises BuildError naming what is wrong. Files
// the description names (texture-page images) are read relative to
// `baseDir` (the description's folder; empty: the working directory).
GameDescription Description_FromJson(const std::string& text, const std::string& baseDir = "");

// The C++ header of resource indices and the code table's order:
// GAME_CODE_TABLE(X) expands X(index, routine, SCRIPT or CODE) per entry.
std::string Builder_ResourceHeader(const BuildResult& result, const std::string& source);

// The byte code of a data file (format 15 and above) as the assembler's
// program: entries with their names, reference sites named from the
// variable, function and string chunks. Raises BuildError for a damaged file.
AsmProgram Builder_ReadByteCode(const std::vector<uint8_t>& bytes);

// Where the debug file of a data file goes: the same name with the
// extension ".zvdebug", as the runtime looks for it.
std::string Builder_DebugFilePath(const std::string& dataFile);

// A C++ source that holds the file as a byte array `symbol` with its size
// `symbol`Size (the executable's built-in copy of its data file).
std::string Builder_EmbedSource(const std::vector<uint8_t>& bytes, const std::string& symbol);
