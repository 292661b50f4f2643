// A test game module for running the whole runner in the test process: its
// code table is built from a builder-made fixture's code names, every
// routine logs its name when it runs and then does what the test asked of
// that name. The runner plays the fixture with "-game" under SDL's dummy
// video driver, where no window can carry a device, so the runner falls
// back to the null window and device; the clock never sleeps.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "builder/Builder.h"

class CInstance;

namespace TestGame {

// What ran, in order: code names, with the instance id for instance events.
extern std::vector<std::string> g_Log;
// Actions by code name, run after the name is logged.
extern std::map<std::string, std::function<void(CInstance* self)>> g_Actions;

// Writes the fixture to a temporary file and plays it; `extra` are further
// command-line words. Returns Runner_Main's exit code.
int Play(const GameDescription& description, const std::vector<std::string>& extra = {});
// The same for a built (and perhaps damaged) file.
int PlayBytes(const BuildResult& built, const std::vector<std::string>& extra = {});
// Plays a file of byte code with an empty game module, as marrowen-runner
// does; its debug file is written beside it.
int PlayByteCode(const BuildResult& built, const std::vector<std::string>& extra = {});
// The path the last Play wrote its data file to, and its directory.
const std::string& DataPath();
const std::string& Directory();
// Log entries whose text starts with a prefix.
std::vector<std::string> Matching(const std::string& prefix);
// The whole of a file (a run's output or debug text); empty when unreadable.
std::string ReadFile(const std::string& path);

}  // namespace TestGame
