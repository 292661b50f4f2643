// A fixture with the mixer alone: a manual device (nothing mixes until the
// test renders) and its context made current.
#pragma once

#include <gtest/gtest.h>

#include "audio/al/AL.h"
#include "audio/al/ALCDevice.h"

class ManualDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ALC_SetOutputChoice(AL_OUTPUT_MANUAL);
        device = alcOpenDevice(nullptr);
        context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
    }
    void TearDown() override {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        ALC_SetOutputChoice(AL_OUTPUT_SYSTEM);
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};
