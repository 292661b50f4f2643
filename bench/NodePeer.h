// The Node.js side of the JavaScript-mode benchmarks: one child process,
// `node --jitless` with the given flags, running a script that times its own
// work and prints its figures as "name=value" words.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

struct NodePeerRun {
    std::string version;  // "Node.js v20..." when it ran
    std::string error;    // why there are no figures
    std::map<std::string, double> figures;
};

inline NodePeerRun NodePeer_Run(const char* flags, const char* script) {
    NodePeerRun run;
    if (std::system("command -v node >/dev/null") != 0) {
        run.error = "Node.js not run: install nodejs (scripts/deps.sh bench)";
        return run;
    }
    const std::string command =
        std::string("node --version && node --jitless ") + flags + " -e \"" + script + "\"";
    FILE* p = popen(command.c_str(), "r");
    char line[1024];
    while (p && std::fgets(line, sizeof line, p)) {
        if (line[0] == 'v' && run.version.empty()) run.version = std::string("Node.js ") + std::strtok(line, "\n");
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            if (equals != std::string::npos && equals > 0)
                run.figures[word.substr(0, equals)] = std::strtod(word.c_str() + equals + 1, nullptr);
        }
    }
    if (p) pclose(p);
    if (run.error.empty() && run.figures.empty()) run.error = "Node.js ran but printed no figures";
    return run;
}

// One benchmark row of the Node side: its figure `name` as `counter`.
inline void NodePeer_Report(benchmark::State& state, const NodePeerRun& run, const char* name, const char* counter) {
    for (auto _ : state) {
    }
    const auto figure = run.figures.find(name);
    if (!run.error.empty() || figure == run.figures.end()) {
        state.SkipWithError(run.error.empty() ? "Node.js printed no such figure" : run.error.c_str());
        return;
    }
    state.SetLabel(run.version + " --jitless");
    state.counters[counter] = figure->second;
}
