#include "platform/FileChooser.h"

#include <cstdlib>

#include "platform/Process.h"

bool Platform_ShowFileChooser(const FileDialogRequest& request, std::string* chosen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    std::vector<std::string> argv = {"zenity", "--file-selection"};
    if (request.save) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
    }
    if (request.title) argv.push_back(std::string("--title=") + request.title);
    std::string start = request.directory && *request.directory ? std::string(request.directory) + "/" : "";
    if (request.defaultName && *request.defaultName) start += request.defaultName;
    if (!start.empty()) argv.push_back("--filename=" + start);
    for (const auto& [description, pattern] : request.filters) {
        std::string patterns = pattern;
        for (char& c : patterns)
            if (c == ';') c = ' ';
        argv.push_back("--file-filter=" + description + " | " + (patterns.empty() ? "*" : patterns));
    }
    std::string out;
    int code = -1;
    if (!Platform_Spawn(argv, nullptr, true, nullptr, &out, &code) || code != 0) return false;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.empty()) return false;
    *chosen = out;
    return true;
}
