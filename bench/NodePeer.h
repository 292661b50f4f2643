// The Node.js side of the JavaScript-mode benchmarks: one child process,
// `node --jitless` with the given flags, running a script that times its own
// work and prints one line of "name=value" figures.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct NodePeerRun {
    std::string version;  // "Node.js v20..." when it ran
    std::string figures;  // the line holding the first name asked for
    std::string error;    // why there are no figures
};

// `firstFigure` names the figure the script prints first ("split_text=").
inline NodePeerRun NodePeer_Run(const char* flags, const char* script, const char* firstFigure) {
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
        if (std::strncmp(line, firstFigure, std::strlen(firstFigure)) == 0) run.figures = line;
    }
    if (p) pclose(p);
    if (run.figures.empty()) run.error = "Node.js ran but printed no figures";
    return run;
}
