// Audio groups. Group 0 is part of the data file and always loaded; every
// other group keeps its samples in "audiogroup<N>.dat", which the script
// loads and unloads while the game runs. Loading reads the file on the game
// thread and prepares the group's sounds on a worker thread; the per-frame
// update notices the end of the work, marks the group loaded and posts the
// "audiogroup_load" event.
//
// States: 0 unloaded -> load -> 1 loading -> worker done, next frame -> 2
// loaded (event) -> unload -> 3 unloading -> no voice of the group left,
// next frame -> 0. Only the load percent is shared with the worker, under
// its thread's termination mutex; the end of the work is seen through the
// thread's running flag.
#pragma once

#include <cstdint>

#include "core/Thread.h"

struct AudioSound;

struct AudioGroupInfo {
    int32_t state = 0;  // 0 unloaded, 1 loading, 2 loaded, 3 unloading
    int32_t index = 0;
    int32_t soundCount = 0;
    int32_t assigned = 0;
    int32_t loaded = 0;
    int32_t percent = 0;
    uint8_t* fileData = nullptr;  // the whole group file while loaded
    int32_t fileSize = 0;
    char* name = nullptr;
    Thread* loader = nullptr;
    AudioSound** sounds = nullptr;  // borrowed from the asset table
};

// The AGRP reader's work: `count` groups, named.
void AudioGroup_Create(int32_t count);
void AudioGroup_SetName(int32_t group, const char* name);
int32_t AudioGroup_Count();
AudioGroupInfo* AudioGroup_Get(int32_t group);
// Every asset joins its group's sound list (start-up).
void AudioGroup_AssignSounds();
bool AudioGroup_LoadGroup(int32_t group);
bool AudioGroup_Unload(int32_t group);
bool AudioGroup_IsLoaded(int32_t group);
int32_t AudioGroup_GetProgress(int32_t group);
const char* AudioGroup_GetName(int32_t group);
void AudioGroup_Update();
// Frees every record, waiting for a worker still preparing.
void AudioGroup_Destroy();
