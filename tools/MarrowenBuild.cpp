// marrowen-build: writes game data files from JSON descriptions and checks
// existing ones.
//
//   marrowen-build build DESCRIPTION.json -o FILE [--header FILE.h] [--embed FILE.cpp --symbol NAME]
//                        [--files DIR]
//   marrowen-build verify FILE
//   marrowen-build check FOLDER...          (converts and checks every sprite source)
//   marrowen-build preview SOURCE -o FILE.png [--scale N]
//
// The files that go beside the data file (audio groups "audiogroup<N>.dat"
// and the files of streamed sounds) are written into DIR, by default the
// folder of FILE; a build that has such files and neither is refused.
//
// Exit codes: 0 done (or a sound file), 1 a build error or a file with
// problems, 2 a usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "builder/Builder.h"
#include "builder/FormVerifier.h"
#include "spritemaps/SpritePreview.h"
#include "spritemaps/SpriteSource.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: marrowen-build build DESCRIPTION.json -o FILE [--header FILE.h] "
                 "[--embed FILE.cpp --symbol NAME] [--files DIR]\n"
                 "       marrowen-build verify FILE\n"
                 "       marrowen-build check FOLDER...\n"
                 "       marrowen-build preview SOURCE -o FILE.png [--scale N]\n");
    return 2;
}

// Why a path is not a file that can be read; empty when it is one.
std::string Unreadable(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "there is no such file";
    if (std::filesystem::is_directory(status)) return "it is a folder";
    if (!std::filesystem::is_regular_file(status)) return "it is not a plain file";
    return "";
}

// False for anything but a readable plain file: a folder opens as a stream
// but fails at the first read, with an exception from the stream library.
bool ReadFile(const std::string& path, std::string& out) {
    if (!Unreadable(path).empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    return !in.bad();
}

int CannotRead(const std::string& path) {
    const std::string why = Unreadable(path);
    std::fprintf(stderr, "marrowen-build: cannot read %s: %s\n", path.c_str(),
                 why.empty() ? std::strerror(errno) : why.c_str());
    return 1;
}

// Writes through a temporary file and a rename, and leaves a file whose
// content is already right untouched (so that dependants are not rebuilt).
void WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw BuildError("cannot write " + path + ": it is a folder");
    std::string old;
    if (ReadFile(path, old) && old == bytes) return;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw BuildError("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw BuildError("cannot replace " + path);
}

int Build(int argc, char** argv) {
    std::string description, output, header, embed, symbol, files;
    for (int i = 2; i < argc; ++i) {
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (!std::strcmp(argv[i], "-o")) {
            if (!value(output)) return Usage();
        } else if (!std::strcmp(argv[i], "--header")) {
            if (!value(header)) return Usage();
        } else if (!std::strcmp(argv[i], "--embed")) {
            if (!value(embed)) return Usage();
        } else if (!std::strcmp(argv[i], "--symbol")) {
            if (!value(symbol)) return Usage();
        } else if (!std::strcmp(argv[i], "--files")) {
            if (!value(files)) return Usage();
        } else if (description.empty() && argv[i][0] != '-') {
            description = argv[i];
        } else {
            return Usage();
        }
    }
    if (description.empty() || (output.empty() && embed.empty() && header.empty())) return Usage();
    if (!embed.empty() && symbol.empty()) return Usage();
    std::string text;
    if (!ReadFile(description, text)) return CannotRead(description);
    try {
        const size_t slash = description.rfind('/');
        const std::string baseDir =
            slash == std::string::npos ? "" : description.substr(0, slash ? slash : 1);
        const GameDescription game = Description_FromJson(text, baseDir);
        // A description the runtime would refuse to play is refused here.
        const std::vector<std::string> problems = Builder_Check(game);
        for (const std::string& p : problems) std::fprintf(stderr, "marrowen-build: %s: %s\n", description.c_str(), p.c_str());
        if (!problems.empty()) return 1;
        BuildResult result = Builder_Build(game);
        if (!output.empty()) WriteFile(output, std::string(result.bytes.begin(), result.bytes.end()));
        if (!output.empty() && !result.debugFile.empty())
            WriteFile(Builder_DebugFilePath(output), std::string(result.debugFile.begin(), result.debugFile.end()));
        if (!header.empty()) WriteFile(header, Builder_ResourceHeader(result, description));
        if (!embed.empty()) WriteFile(embed, Builder_EmbedSource(result.bytes, symbol));
        if (!result.files.empty()) {
            if (files.empty() && !output.empty()) {
                const size_t cut = output.rfind('/');
                files = cut == std::string::npos ? "." : output.substr(0, cut ? cut : 1);
            }
            if (files.empty()) throw BuildError("the sounds need files beside the data file: give -o or --files");
            for (const auto& [name, bytes] : result.files) {
                const std::string path = files + "/" + name;
                std::error_code error;
                std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
                WriteFile(path, std::string(bytes.begin(), bytes.end()));
            }
        }
    } catch (const BuildError& e) {
        std::fprintf(stderr, "marrowen-build: %s: %s\n", description.c_str(), e.what());
        return 1;
    }
    return 0;
}

int Verify(int argc, char** argv) {
    if (argc != 3) return Usage();
    std::string bytes;
    if (!ReadFile(argv[2], bytes)) return CannotRead(argv[2]);
    auto problems = Form_VerifyGame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (const std::string& p : problems) std::printf("%s: %s\n", argv[2], p.c_str());
    std::printf("%s: %zu problem%s\n", argv[2], problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}
// Every sprite source under the folders, converted and checked.
int Check(int argc, char** argv) {
    if (argc < 3) return Usage();
    size_t problems = 0;
    for (int i = 2; i < argc; ++i)
        for (const std::string& p : SpriteSource_CheckFolder(argv[i])) {
            std::printf("%s\n", p.c_str());
            ++problems;
        }
    std::printf("%zu problem%s\n", problems, problems == 1 ? "" : "s");
    return problems ? 1 : 0;
}

// A picture of one source's frames, for reviewing what a text map or formula makes.
int Preview(int argc, char** argv) {
    std::string source, output;
    int scale = 8;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else if (source.empty() && argv[i][0] != '-')
            source = argv[i];
        else
            return Usage();
    }
    if (source.empty() || output.empty() || scale < 1) return Usage();
    try {
        const SpriteSource s = SpriteSource_Load(source);
        const int perRow = s.width > 100 ? 4 : s.width > 20 ? 6 : 8;
        const std::vector<uint8_t> png = SpritePreview_Png(s, scale, perRow);
        WriteFile(output, std::string(png.begin(), png.end()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowen-build: %s\n", e.what());
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    try {
        if (!std::strcmp(argv[1], "build")) return Build(argc, argv);
        if (!std::strcmp(argv[1], "verify")) return Verify(argc, argv);
        if (!std::strcmp(argv[1], "check")) return Check(argc, argv);
        if (!std::strcmp(argv[1], "preview")) return Preview(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowen-build: %s\n", e.what());
        return 1;
    }
    return Usage();
}
