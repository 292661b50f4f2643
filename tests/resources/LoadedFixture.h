// A builder-made (or damaged) data file read through the chunk dispatcher
// with the resources' readers installed, as the game's own file is; the
// game data and the tables read go with it.
#pragma once

#include "resources/ResourceChunks.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/Fixtures.h"

struct LoadedFixture {
    // `freeTables` empties what the test's chunks filled.
    LoadedFixture(FixtureImage image, void (*freeTables)()) : f(std::move(image)), freeTables(freeTables) {
        Resources_InstallChunkReaders(Chunk_SetReader, [] { return false; });
        saved = g_GameData;
        g_GameData = f.image;
        Code_Load(f.image);
    }
    ~LoadedFixture() {
        freeTables();
        g_GameData = saved;
    }
    LoadedFixture(const LoadedFixture&) = delete;
    LoadedFixture& operator=(const LoadedFixture&) = delete;
    void Dispatch() { Chunk_Dispatch(f.image); }

    FixtureImage f;
    void (*freeTables)();
    DataImage saved;
};
