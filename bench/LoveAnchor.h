// The LOVE bunnymark of the anchors folder, run side by side with our own
// figures. It is looked for once: in the folder named by
// MARROWEN_LOVE_BUNNYMARK when that is set, else in shared/anchors/
// love-bunnymark beside a parent of this source folder. A folder without
// main.lua would leave LOVE waiting on its no-game screen, so the anchor is
// run only when the folder holds main.lua and `love` is installed; each run
// is bounded by `timeout`. Otherwise the comparison is skipped with the
// reason.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

struct LoveAnchor {
    std::string directory;  // empty when the anchor cannot run
    std::string reason;     // why, for the skip message
};

inline const LoveAnchor& LoveAnchor_Find() {
    static const LoveAnchor anchor = [] {
        LoveAnchor a;
        auto holdsMain = [](const std::string& dir) { return std::ifstream(dir + "/main.lua").good(); };
        if (const char* env = std::getenv("MARROWEN_LOVE_BUNNYMARK"); env && *env) {
            if (holdsMain(env))
                a.directory = env;
            else
                a.reason = std::string("MARROWEN_LOVE_BUNNYMARK=") + env + " holds no main.lua";
        } else {
            std::string dir = __FILE__;
            for (int up = 0; up < 6 && a.directory.empty() && dir.rfind('/') != std::string::npos; ++up) {
                dir.resize(dir.rfind('/'));
                if (holdsMain(dir + "/shared/anchors/love-bunnymark"))
                    a.directory = dir + "/shared/anchors/love-bunnymark";
            }
            if (a.directory.empty())
                a.reason = "no shared/anchors/love-bunnymark found (set MARROWEN_LOVE_BUNNYMARK)";
        }
        if (!a.directory.empty() && std::system("command -v love >/dev/null 2>&1") != 0) {
            a.directory.clear();
            a.reason = "love is not installed (apt-get install love)";
        }
        return a;
    }();
    return anchor;
}

// The shell command that runs the anchor with `environment` (VAR=value
// words) and `arguments`, its errors discarded, stopped after `seconds`.
inline std::string LoveAnchor_Command(const std::string& environment, const std::string& arguments,
                                      int seconds = 300) {
    return environment + " LIBGL_ALWAYS_SOFTWARE=1 timeout " + std::to_string(seconds) + " love '" +
           LoveAnchor_Find().directory + "' " + arguments + " 2>/dev/null";
}
