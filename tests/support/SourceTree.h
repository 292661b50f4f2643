// The source tree's files that tests read (assets, stated tables, committed
// references), found through MARROWEN_SOURCE_DIR, which ctest sets.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string SourceDir() {
    const char* dir = std::getenv("MARROWEN_SOURCE_DIR");
    return dir ? dir : ".";
}

// The tab-separated rows of a file, empty and comment ('#') lines left out;
// an empty result when the file cannot be read.
inline std::vector<std::vector<std::string>> TsvRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}
