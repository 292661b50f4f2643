// A private directory tree for a file test: a current directory, a game
// directory and a save area under one temporary root, all removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/FileLocations.h"
#include "gfx/PngWrite.h"

class FileSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("marrowen-io-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "cwd");
        std::filesystem::create_directories(root / "game");
        std::filesystem::create_directories(root / "save");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(root / "cwd");
        File_SetGameDirectory((root / "game").c_str());
        File_SetSaveArea((root / "save").c_str());
        File_SetWorkingDirectory(nullptr);
        File_SetParentWorkingDirectory(nullptr);
        PngWrite_StoreFile = File_StoreImage;
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string Game(const std::string& rel) const { return (root / "game" / rel).string(); }
    std::string Save(const std::string& rel) const { return (root / "save" / rel).string(); }
    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path root, previous;
};
