// json_decode and json_encode of a 10 MB document of nested maps and lists,
// and in the same run python3's json module on the same text: MB/s of the
// document's size, the median of five rounds each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builtins/JsonText.h"
#include "core/DsTables.h"
#include "core/Globals.h"

namespace {
// A game-like save: a list of 12,000 records, each with strings, numbers,
// a nested map and a list.
std::string Document() {
    std::string s = "{\"version\": 3, \"records\": [";
    char piece[512];
    for (int i = 0; s.size() < 10 * 1000 * 1000; ++i) {
        std::snprintf(piece, sizeof piece,
                      "%s{\"id\": %d, \"name\": \"creature_%d\", \"level\": %d, \"hp\": %.3f, \"alive\": %s, "
                      "\"pos\": {\"x\": %d.5, \"y\": %d.25, \"room\": \"dungeon_%d\"}, "
                      "\"tags\": [\"a%d\", \"b%d\", %d, %d.75], \"stats\": {\"str\": %d, \"dex\": %d, \"int\": %d}}",
                      i ? ", " : "", i, i, i % 50, i * 1.125, i % 3 ? "true" : "false", i % 977, i % 613, i % 40,
                      i, i * 7, i % 100, i % 9, i % 20, i % 21, i % 22);
        s += piece;
    }
    return s + "]}";
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F>
double Seconds(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main() {
    Globals_StartUp();
    const std::string doc = Document();
    const double mb = doc.size() / 1e6;
    std::vector<double> decode, encode;
    std::string text;
    for (int round = 0; round < 5; ++round) {
        int32_t id = -1;
        decode.push_back(Seconds([&] { id = Json_Decode(doc.c_str()); }));
        encode.push_back(Seconds([&] { Json_EncodeMapTo(id, &text); }));
        DS_DestroyAll();
    }
    std::printf("json_decode: %.1f MB/s, json_encode: %.1f MB/s (%.1f MB document, %.1f MB written)\n",
                mb / Median(decode), mb / Median(encode), mb, text.size() / 1e6);

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "marrowen-json-bench.json";
    std::ofstream(file, std::ios::binary) << doc;
    const std::string peer =
        "python3 -c \"import json, time, statistics\n"
        "t = open('" + file.string() + "').read()\n"
        "d, e = [], []\n"
        "for _ in range(5):\n"
        "    a = time.perf_counter(); o = json.loads(t); b = time.perf_counter(); s = json.dumps(o); c = time.perf_counter()\n"
        "    d.append(b - a); e.append(c - b)\n"
        "mb = len(t) / 1e6\n"
        "print('python3 json.loads: %.1f MB/s, json.dumps: %.1f MB/s' % (mb / statistics.median(d), mb / statistics.median(e)))\"";
    const int rc = std::system(peer.c_str());
    std::filesystem::remove(file);
    return rc == 0 ? 0 : 1;
}
