// The LOVE bunnymark of the anchors folder, run side by side with our own
// figures. It is looked for once: in the folder named by
// MARROWEN_LOVE_BUNNYMARK when that is set, else in shared/anchors/
// love-bunnymark beside a parent of this source folder. A folder without
// main.lua would leave LOVE waiting on its no-game screen, so the anchor is
// run only when the folder holds main.lua and `love` is installed; each run
// is bounded by `timeout`. Otherwise the comparison is skipped with the
// reason.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct LoveAnchor {
    std::string directory;  // empty when the anchor cannot run
    std::string reason;     // why, for the skip message
};

// Whether `love` can be run, asked once.
inline bool LoveGame_Installed() {
    static const bool installed = std::system("command -v love >/dev/null 2>&1") == 0;
    return installed;
}

// The shell command that runs the LOVE game in `directory` with
// `environment` (VAR=value words) and `arguments`, on the software
// rasteriser as our side runs, its errors discarded, stopped after `seconds`.
inline std::string LoveGame_Command(const std::string& directory, const std::string& environment,
                                    const std::string& arguments, int seconds = 300) {
    return environment + " LIBGL_ALWAYS_SOFTWARE=1 timeout " + std::to_string(seconds) + " love '" + directory +
           "' " + arguments + " 2>/dev/null";
}

// A LOVE game kept in the folder `name` of bench/.
inline std::string LoveGame_Beside(const char* name) {
    return std::string(MARROWEN_BENCH_DIR) + "/" + name;
}

// Runs `command` and reads the figures of its last line that starts with
// `tag`: each " key=" of `fields` into its double. False when the command
// failed or printed no such line.
inline bool LoveGame_Read(const std::string& command, const char* tag,
                          std::initializer_list<std::pair<const char*, double*>> fields) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char line[1024];
    bool found = false;
    while (std::fgets(line, sizeof line, p)) {
        if (std::strncmp(line, tag, std::strlen(tag)) != 0) continue;
        for (const auto& [key, out] : fields) {
            const char* at = std::strstr(line, key);
            *out = at ? std::atof(at + std::strlen(key)) : 0.0;
        }
        found = true;
    }
    return pclose(p) == 0 && found;
}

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
            std::string dir = MARROWEN_BENCH_DIR "/LoveAnchor.h";
            for (int up = 0; up < 6 && a.directory.empty() && dir.rfind('/') != std::string::npos; ++up) {
                dir.resize(dir.rfind('/'));
                if (holdsMain(dir + "/shared/anchors/love-bunnymark"))
                    a.directory = dir + "/shared/anchors/love-bunnymark";
            }
            if (a.directory.empty())
                a.reason = "no shared/anchors/love-bunnymark found (set MARROWEN_LOVE_BUNNYMARK)";
        }
        if (!a.directory.empty() && !LoveGame_Installed()) {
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
    return LoveGame_Command(LoveAnchor_Find().directory, environment, arguments, seconds);
}

// The median of `samples` runs of `one` (negative: a run failed).
template <typename One>
double LoveAnchor_MedianOf(int samples, One one) {
    std::vector<double> v;
    for (int i = 0; i < samples; ++i) {
        const double m = one();
        if (m < 0) return -1;
        v.push_back(m);
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A search for the largest N whose mean frame stays within one frame at 60
// fps, one probe at a time so that two searches can take turns and share
// the machine's load: doubling from 1,000, then bisection to within 2 %.
class LoveAnchor_MaxNSearch {
public:
    bool Done() const { return done; }
    int Next() const { return bisecting ? lo + (hi - lo) / 2 : hi; }
    // The mean frame of N = Next() in ms; negative when the run failed.
    void Record(double meanMs) {
        if (meanMs < 0) {
            failed = done = true;
            return;
        }
        const int n = Next();
        ++probes;
        const bool fits = meanMs <= 1000.0 / 60.0;
        if (!bisecting) {
            if (fits && hi < (1 << 22)) {
                lo = hi;
                hi *= 2;
                return;
            }
            bisecting = true;
            if (fits) lo = hi;
        } else {
            (fits ? lo : hi) = n;
        }
        if (hi - lo <= lo / 50 + 1 || lo == hi) done = true;
    }
    int Result() const { return failed ? -1 : lo; }
    int probes = 0;

private:
    int lo = 0, hi = 1000;
    bool bisecting = false, done = false, failed = false;
};
