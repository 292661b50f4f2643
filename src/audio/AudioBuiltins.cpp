// The script interface of the sound systems: the legacy `sound_*`
// built-ins, the CD and raw multimedia commands, and the `audio_*` built-ins
// of the audio engine, registered in that order. Each routine is the guard
// of its family, the arguments read by position (a getter reports its own
// type error and gives 0 or no text), and the call.
//
// Guards: a legacy routine does nothing while the audio engine is selected
// or audio is off (three 3D ones only while audio is off); an engine
// routine does nothing while audio is off (except audio_stop_recording);
// the CD routines have none.
#include "audio/AudioBuiltins.h"

#include "audio/Audio.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioGroup.h"
#include "audio/CDAudio.h"
#include "audio/LegacySound.h"
#include "audio/SoundSystem.h"
#include "core/Console.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "files/BuiltinArgs.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
#define ROUTINE(name) void name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)

int32_t I(RValue* a, int i) {
    return Value_GetArgInt32(a, i);
}
double R(RValue* a, int i) {
    return Value_GetArgReal(a, i);
}
float F(RValue* a, int i) {
    return Value_GetArgFloat(a, i);
}
void Real(RValue* result, double v) {
    Value_SetReal(result, v);
}
void Truth(RValue* result, bool v) {
    Value_SetReal(result, v ? 1.0 : 0.0);
}
// The result's kind becomes real without a number: real 0 for a result the
// caller cleared.
void KindOnly(RValue* result) {
    Value_Release(result);
    result->flags = 0;
    result->kind = VALUE_REAL;
}

bool LegacyOff() {
    return g_UseNewAudio || g_NoAudio;
}

// The legacy record named by argument 0, loaded into the back end; null
// (after the report, unless `quiet`) when there is none.
LegacySound* Lookup(RValue* args, bool quiet = false) {
    LegacySound* s = Sound_GetByIndex(I(args, 0));
    if (!s) {
        if (!quiet) Vm_ReportError("Sound does not exist.", false);
        return nullptr;
    }
    Sound_GetHardwareId(s);
    return s;
}

// Legacy sound built-ins.
ROUTINE(F_SoundPlay) {
    if (LegacyOff()) return;
    if (LegacySound* s = Lookup(args)) {
        Sound_Play(s->fileName, s->handle, false);
        Sound_SetVolume(s->handle, s->volume, 1);
    }
}
ROUTINE(F_SoundLoop) {
    if (LegacyOff()) return;
    if (LegacySound* s = Lookup(args)) {
        Sound_Play(s->fileName, s->handle, true);
        Sound_SetVolume(s->handle, s->volume, 1);
    }
}
ROUTINE(F_SoundStop) {
    if (LegacyOff()) return;
    if (LegacySound* s = Lookup(args)) Sound_Stop(s->fileName, s->handle);
}
ROUTINE(F_SoundStopAll) {
    if (!LegacyOff()) Sound_StopAll();
}
ROUTINE(F_SoundIsPlaying) {
    if (LegacyOff()) return;
    LegacySound* s = Lookup(args, true);
    Truth(result, s && Sound_IsPlaying(s->fileName, s->handle));
}
ROUTINE(F_SoundVolume) {
    if (LegacyOff()) return;
    const double volume = R(args, 1);
    if (LegacySound* s = Lookup(args)) {
        s->volume = volume;
        Sound_SetVolume(s->handle, volume, 1);
    }
}
ROUTINE(F_SoundFade) {
    if (LegacyOff()) return;
    const double volume = R(args, 1);
    const int32_t ms = I(args, 2);
    if (LegacySound* s = Lookup(args)) Sound_SetVolume(s->handle, volume, ms);
}
ROUTINE(F_SoundPan) {
    if (LegacyOff()) return;
    R(args, 1);
    Lookup(args);
}
ROUTINE(F_SoundBackgroundTempo) {
    if (!LegacyOff()) R(args, 0);
}
ROUTINE(F_SoundGlobalVolume) {
    if (!LegacyOff()) Sound_SetMasterVolume(F(args, 0));
}
ROUTINE(F_SoundSetSearchDirectory) {
    if (!LegacyOff()) ArgText(args, 0);
}

// The effect and 3D built-ins only look the sound up (and load it); their
// arguments are read by the letters of their registration.
template <bool EngineOnlyGuard>
void LookupWith(RValue* args, const char* letters) {
    if (EngineOnlyGuard ? g_NoAudio : LegacyOff()) return;
    for (int i = 1; letters[i]; ++i) {
        if (letters[i] == 'i')
            I(args, i);
        else
            R(args, i);
    }
    Lookup(args);
}
ROUTINE(F_SoundEffectSet) {
    LookupWith<false>(args, "ii");
}
ROUTINE(F_SoundEffectChorus) {
    LookupWith<false>(args, "irrrriri");
}
ROUTINE(F_SoundEffectCompressor) {
    LookupWith<false>(args, "irrrrrr");
}
ROUTINE(F_SoundEffectEcho) {
    LookupWith<false>(args, "irrrri");
}
ROUTINE(F_SoundEffectFlanger) {
    LookupWith<false>(args, "irrrriri");
}
ROUTINE(F_SoundEffectGargle) {
    LookupWith<false>(args, "iii");
}
ROUTINE(F_SoundEffectEqualizer) {
    LookupWith<false>(args, "irrr");
}
ROUTINE(F_SoundEffectReverb) {
    LookupWith<false>(args, "irrrr");
}
ROUTINE(F_Sound3dPosition) {
    LookupWith<false>(args, "irrr");
}
ROUTINE(F_Sound3dVelocity) {
    LookupWith<true>(args, "irrr");
}
ROUTINE(F_Sound3dDistance) {
    LookupWith<true>(args, "irr");
}
ROUTINE(F_Sound3dCone) {
    LookupWith<true>(args, "irrriir");
}

// CD and raw multimedia commands.
ROUTINE(F_CdInit) {
    CD_Init();
}
ROUTINE(F_CdPresent) {
    Truth(result, CD_IsPresent());
}
ROUTINE(F_CdNumber) {
    Real(result, CD_TrackCount());
}
ROUTINE(F_CdPlaying) {
    Truth(result, CD_IsPlaying());
}
ROUTINE(F_CdPaused) {
    Truth(result, CD_IsPaused());
}
ROUTINE(F_CdTrack) {
    Real(result, CD_GetTrack());
}
ROUTINE(F_CdLength) {
    Real(result, CD_GetLength());
}
ROUTINE(F_CdTrackLength) {
    Real(result, CD_GetTrackLength(I(args, 0)));
}
ROUTINE(F_CdPosition) {
    Real(result, CD_GetPosition());
}
ROUTINE(F_CdTrackPosition) {
    Real(result, CD_GetTrackPosition());
}
ROUTINE(F_CdPlay) {
    const int32_t first = I(args, 0);
    CD_Play(first, I(args, 1));
}
ROUTINE(F_CdStop) {
    CD_Stop();
}
ROUTINE(F_CdPause) {
    CD_Pause();
}
ROUTINE(F_CdResume) {
    CD_Resume();
}
ROUTINE(F_CdSetPosition) {
    CD_SetPosition(I(args, 0));
}
ROUTINE(F_CdSetTrackPosition) {
    CD_SetTrackPosition(I(args, 0));
}
ROUTINE(F_CdOpenDoor) {
    CD_OpenDoor();
}
ROUTINE(F_CdCloseDoor) {
    CD_CloseDoor();
}
ROUTINE(F_MciCommand) {
    ArgText command(args, 0);
    Value_SetString(result, MCI_command(command.Get()).c_str());
}

// The audio engine.
#define ENGINE                 \
    do {                       \
        if (g_NoAudio) return; \
    } while (0)

ROUTINE(F_ListenerPosition) {
    ENGINE;
    Audio_ListenerSetPosition(0, R(args, 0), R(args, 1), R(args, 2));
}
ROUTINE(F_ListenerVelocity) {
    ENGINE;
    Audio_ListenerSetVelocity(0, R(args, 0), R(args, 1), R(args, 2));
}
ROUTINE(F_ListenerOrientation) {
    ENGINE;
    Audio_ListenerSetOrientation(0, R(args, 0), R(args, 1), R(args, 2), R(args, 3), R(args, 4), R(args, 5));
}
ROUTINE(F_EmitterPosition) {
    ENGINE;
    Audio_EmitterSetPosition(I(args, 0), R(args, 1), R(args, 2), R(args, 3));
}
ROUTINE(F_EmitterVelocity) {
    ENGINE;
    Audio_EmitterSetVelocity(I(args, 0), R(args, 1), R(args, 2), R(args, 3));
}
ROUTINE(F_System) {
    ENGINE;
    Real(result, Audio_GetSystem());
}
ROUTINE(F_EmitterCreate) {
    ENGINE;
    Real(result, Audio_CreateEmitter());
}
ROUTINE(F_EmitterFree) {
    ENGINE;
    Audio_FreeEmitter(I(args, 0));
}
ROUTINE(F_PlaySound) {
    ENGINE;
    const int32_t sound = I(args, 0);
    const double priority = R(args, 1);
    Real(result, Audio_PlaySimple(sound, priority, I(args, 2)));
}
ROUTINE(F_PlaySoundOn) {
    ENGINE;
    const int32_t emitter = I(args, 0), sound = I(args, 1), loop = I(args, 2);
    Real(result, Audio_PlaySound(emitter, sound, loop, R(args, 3)));
}
ROUTINE(F_PlaySoundAt) {
    ENGINE;
    const int32_t sound = I(args, 0);
    const double x = R(args, 1), y = R(args, 2), z = R(args, 3), ref = R(args, 4), max = R(args, 5),
                 factor = R(args, 6);
    const int32_t loop = I(args, 7);
    Real(result, Audio_PlaySoundAt(sound, x, y, z, ref, max, factor, loop, R(args, 8)));
}
ROUTINE(F_FalloffSetModel) {
    ENGINE;
    Audio_SetFalloffModel(I(args, 0));
}
ROUTINE(F_StopSound) {
    ENGINE;
    Audio_StopSound(I(args, 0));
}
ROUTINE(F_PauseSound) {
    ENGINE;
    Audio_PauseSound(I(args, 0));
}
ROUTINE(F_ResumeSound) {
    ENGINE;
    Audio_ResumeSound(I(args, 0));
}
ROUTINE(F_PauseAll) {
    ENGINE;
    Audio_PauseAll();
}
ROUTINE(F_ResumeAll) {
    ENGINE;
    Audio_ResumeAll();
}
ROUTINE(F_IsPlaying) {
    ENGINE;
    Truth(result, Audio_IsPlaying(I(args, 0)));
}
ROUTINE(F_IsPaused) {
    ENGINE;
    Truth(result, Audio_IsPaused(I(args, 0)));
}
ROUTINE(F_Exists) {
    ENGINE;
    Truth(result, Audio_Exists(I(args, 0)));
}
ROUTINE(F_MasterGain) {
    ENGINE;
    Audio_SetMasterGain(0, R(args, 0));
}
ROUTINE(F_EmitterExists) {
    ENGINE;
    Truth(result, Audio_EmitterExists(I(args, 0)));
}
ROUTINE(F_GetType) {
    ENGINE;
    Real(result, Audio_GetType(I(args, 0)));
}
ROUTINE(F_EmitterGain) {
    ENGINE;
    Audio_EmitterSetGain(I(args, 0), R(args, 1));
}
ROUTINE(F_EmitterPitch) {
    ENGINE;
    Audio_EmitterSetPitch(I(args, 0), R(args, 1));
}
ROUTINE(F_EmitterFalloff) {
    ENGINE;
    Audio_EmitterSetFalloff(I(args, 0), R(args, 1), R(args, 2), R(args, 3));
}
ROUTINE(F_ChannelNum) {
    ENGINE;
    Audio_SetChannelCount(I(args, 0));
}
ROUTINE(F_PlayMusic) {
    ENGINE;
    g_DebugConsole->Output("audio_play_music :: deprecated function\n");
}
ROUTINE(F_StopMusic) {
    ENGINE;
    g_DebugConsole->Output("audio_stop_music :: deprecated function\n");
}
ROUTINE(F_PauseMusic) {
    ENGINE;
    g_DebugConsole->Output("audio_pause_music :: deprecated function\n");
}
ROUTINE(F_ResumeMusic) {
    ENGINE;
    g_DebugConsole->Output("audio_resume_music :: deprecated function\n");
}
ROUTINE(F_MusicIsPlaying) {
    ENGINE;
    g_DebugConsole->Output("audio_music_is_playing :: deprecated function\n");
    Real(result, 0);
}
ROUTINE(F_MusicGain) {
    ENGINE;
    g_DebugConsole->Output("audio_music_gain :: deprecated function\n");
}
ROUTINE(F_SoundGain) {
    ENGINE;
    const int32_t id = I(args, 0);
    const float gain = F(args, 1);
    Audio_SetGain(id, gain, I(args, 2));
}
ROUTINE(F_SoundPitch) {
    ENGINE;
    const int32_t id = I(args, 0);
    Audio_SetPitch(id, F(args, 1));
}
ROUTINE(F_StopAll) {
    ENGINE;
    Audio_StopAll(false);
}
ROUTINE(F_SoundLength) {
    ENGINE;
    Real(result, Audio_GetLength(I(args, 0)));
}
ROUTINE(F_EmitterGetGain) {
    ENGINE;
    Real(result, Audio_EmitterGetGain(I(args, 0)));
}
ROUTINE(F_EmitterGetPitch) {
    ENGINE;
    Real(result, Audio_EmitterGetPitch(I(args, 0)));
}
template <int Component, bool Velocity>
void EmitterComponent(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ENGINE;
    double v[3];
    if (Velocity)
        Audio_EmitterGetVelocity(I(args, 0), v);
    else
        Audio_EmitterGetPosition(I(args, 0), v);
    Real(result, v[Component]);
}
ROUTINE(F_ListenerSetPosition) {
    ENGINE;
    Audio_ListenerSetPosition(I(args, 0), R(args, 1), R(args, 2), R(args, 3));
}
ROUTINE(F_ListenerSetVelocity) {
    ENGINE;
    Audio_ListenerSetVelocity(I(args, 0), R(args, 1), R(args, 2), R(args, 3));
}
ROUTINE(F_ListenerSetOrientation) {
    ENGINE;
    Audio_ListenerSetOrientation(I(args, 0), R(args, 1), R(args, 2), R(args, 3), R(args, 4), R(args, 5),
                                 R(args, 6));
}
ROUTINE(F_ListenerGetData) {
    ENGINE;
    Real(result, Audio_ListenerGetData(I(args, 0)));
}
ROUTINE(F_SetMasterGain) {
    ENGINE;
    const int32_t listener = I(args, 0);
    Audio_SetMasterGain(listener, R(args, 1));
}
ROUTINE(F_GetMasterGain) {
    ENGINE;
    Real(result, Audio_GetMasterGain(I(args, 0)));
}
ROUTINE(F_SoundGetGain) {
    ENGINE;
    Real(result, Audio_GetGain(I(args, 0)));
}
ROUTINE(F_SoundGetPitch) {
    ENGINE;
    Real(result, Audio_GetPitch(I(args, 0)));
}
ROUTINE(F_GetName) {
    ENGINE;
    Value_SetString(result, Audio_GetName(I(args, 0)));
}
ROUTINE(F_SoundSetTrackPosition) {
    ENGINE;
    const int32_t id = I(args, 0);
    Audio_SetTrackPos(id, F(args, 1));
}
ROUTINE(F_SoundGetTrackPosition) {
    ENGINE;
    Real(result, Audio_GetTrackPos(I(args, 0)));
}
ROUTINE(F_GroupLoad) {
    ENGINE;
    Truth(result, AudioGroup_LoadGroup(I(args, 0)));
}
ROUTINE(F_GroupUnload) {
    ENGINE;
    Truth(result, AudioGroup_Unload(I(args, 0)));
}
ROUTINE(F_GroupIsLoaded) {
    ENGINE;
    Truth(result, AudioGroup_IsLoaded(I(args, 0)));
}
ROUTINE(F_GroupLoadProgress) {
    ENGINE;
    Real(result, AudioGroup_GetProgress(I(args, 0)));
}
ROUTINE(F_GroupName) {
    ENGINE;
    Value_SetString(result, AudioGroup_GetName(I(args, 0)));
}
ROUTINE(F_GroupStopAll) {
    ENGINE;
    Audio_StopGroup(I(args, 0));
}
ROUTINE(F_GroupSetGain) {
    ENGINE;
    const int32_t group = I(args, 0);
    const float gain = F(args, 1);
    Audio_GroupSetGain(group, gain, I(args, 2));
}
ROUTINE(F_CreateBufferSound) {
    ENGINE;
    int32_t a[6];
    for (int i = 0; i < 6; ++i) a[i] = I(args, i);
    Real(result, Audio_CreateBufferSound(a[0], a[1], a[2], a[3], a[4], a[5]));
}
ROUTINE(F_FreeBufferSound) {
    ENGINE;
    Real(result, Audio_FreeBufferSound(I(args, 0)));
}
ROUTINE(F_CreatePlayQueue) {
    ENGINE;
    const int32_t type = I(args, 0), rate = I(args, 1);
    Real(result, Audio_CreatePlayQueue(type, rate, I(args, 2)));
}
ROUTINE(F_FreePlayQueue) {
    ENGINE;
    Real(result, Audio_FreePlayQueue(I(args, 0)));
}
ROUTINE(F_QueueSound) {
    ENGINE;
    const int32_t queue = I(args, 0), buffer = I(args, 1), offset = I(args, 2);
    Real(result, Audio_QueueBufferSound(queue, buffer, offset, I(args, 3)));
}
ROUTINE(F_StartRecording) {
    ENGINE;
    Real(result, Audio_StartRecording(I(args, 0)));
}
ROUTINE(F_StopRecording) {
    Real(result, Audio_StopRecording(I(args, 0)));
}
ROUTINE(F_GetRecorderCount) {
    ENGINE;
    Real(result, Audio_GetRecorderCount());
}
ROUTINE(F_GetRecorderInfo) {
    ENGINE;
    Real(result, Audio_GetRecorderInfo(I(args, 0)));
}
ROUTINE(F_SoundGetListenerMask) {
    ENGINE;
    Real(result, Audio_VoiceGetListenerMask(I(args, 0)));
}
ROUTINE(F_SoundSetListenerMask) {
    ENGINE;
    const int32_t id = I(args, 0);
    Audio_VoiceSetListenerMask(id, static_cast<uint32_t>(I(args, 1)));
}
ROUTINE(F_EmitterGetListenerMask) {
    ENGINE;
    Real(result, Audio_EmitterGetListenerMask(I(args, 0)));
}
ROUTINE(F_EmitterSetListenerMask) {
    ENGINE;
    const int32_t emitter = I(args, 0);
    Audio_EmitterSetListenerMask(emitter, static_cast<uint32_t>(I(args, 1)));
}
ROUTINE(F_GetListenerMask) {
    ENGINE;
    Real(result, Audio_GetListenerMask());
}
ROUTINE(F_SetListenerMask) {
    ENGINE;
    Audio_SetListenerMask(static_cast<uint32_t>(I(args, 0)));
}
ROUTINE(F_GetListenerInfo) {
    ENGINE;
    Real(result, Audio_GetListenerInfo(I(args, 0)));
}
ROUTINE(F_GetListenerCount) {
    ENGINE;
    Real(result, Audio_GetListenerCount());
}
ROUTINE(F_CreateSyncGroup) {
    ENGINE;
    Real(result, Audio_CreateSyncGroup(I(args, 0) > 0));
}
ROUTINE(F_DestroySyncGroup) {
    ENGINE;
    Audio_DestroySyncGroup(I(args, 0));
    KindOnly(result);
}
ROUTINE(F_PlayInSyncGroup) {
    ENGINE;
    const int32_t group = I(args, 0);
    Real(result, Audio_PlayInSyncGroup(group, I(args, 1)));
}
ROUTINE(F_StartSyncGroup) {
    ENGINE;
    Audio_StartSyncGroup(I(args, 0));
    KindOnly(result);
}
ROUTINE(F_PauseSyncGroup) {
    ENGINE;
    Audio_PauseSyncGroup(I(args, 0));
    KindOnly(result);
}
ROUTINE(F_ResumeSyncGroup) {
    ENGINE;
    Audio_ResumeSyncGroup(I(args, 0));
    KindOnly(result);
}
ROUTINE(F_StopSyncGroup) {
    ENGINE;
    Audio_StopSyncGroup(I(args, 0));
    KindOnly(result);
}
ROUTINE(F_SyncGroupGetTrackPos) {
    ENGINE;
    Real(result, Audio_GetSyncGroupTrackPos(I(args, 0)));
}
ROUTINE(F_SyncGroupDebug) {
    ENGINE;
    Audio_SetSyncGroupDebug(I(args, 0));
    KindOnly(result);
}
ROUTINE(F_SyncGroupIsPlaying) {
    ENGINE;
    Truth(result, Audio_IsSyncGroupPlaying(I(args, 0)));
}
ROUTINE(F_CreateStream) {
    ENGINE;
    ArgText name(args, 0);
    Real(result, Audio_CreateStream(name.Get()));
}
ROUTINE(F_DestroyStream) {
    ENGINE;
    Real(result, Audio_DestroyStream(I(args, 0)));
}
ROUTINE(F_Debug) {
    ENGINE;
    Audio_SetDebug(I(args, 0) > 0);
    KindOnly(result);
}
#undef ENGINE
#undef ROUTINE
}  // namespace

void Sound_RegisterBuiltins() {
    Builtin_AddFunction("sound_play", F_SoundPlay, 1, 0);
    Builtin_AddFunction("sound_loop", F_SoundLoop, 1, 0);
    Builtin_AddFunction("sound_stop", F_SoundStop, 1, 0);
    Builtin_AddFunction("sound_stop_all", F_SoundStopAll, 0, 0);
    Builtin_AddFunction("sound_isplaying", F_SoundIsPlaying, 1, 0);
    Builtin_AddFunction("sound_volume", F_SoundVolume, 2, 0);
    Builtin_AddFunction("sound_fade", F_SoundFade, 3, 0);
    Builtin_AddFunction("sound_pan", F_SoundPan, 2, 0);
    Builtin_AddFunction("sound_background_tempo", F_SoundBackgroundTempo, 1, 0);
    Builtin_AddFunction("sound_global_volume", F_SoundGlobalVolume, 1, 0);
    Builtin_AddFunction("sound_set_search_directory", F_SoundSetSearchDirectory, 1, 0);
    Builtin_AddFunction("sound_effect_set", F_SoundEffectSet, 2, 1);
    Builtin_AddFunction("sound_effect_chorus", F_SoundEffectChorus, 8, 1);
    Builtin_AddFunction("sound_effect_compressor", F_SoundEffectCompressor, 7, 1);
    Builtin_AddFunction("sound_effect_echo", F_SoundEffectEcho, 6, 1);
    Builtin_AddFunction("sound_effect_flanger", F_SoundEffectFlanger, 8, 1);
    Builtin_AddFunction("sound_effect_gargle", F_SoundEffectGargle, 3, 1);
    Builtin_AddFunction("sound_effect_equalizer", F_SoundEffectEqualizer, 4, 1);
    Builtin_AddFunction("sound_effect_reverb", F_SoundEffectReverb, 5, 1);
    Builtin_AddFunction("sound_3d_set_sound_position", F_Sound3dPosition, 4, 1);
    Builtin_AddFunction("sound_3d_set_sound_velocity", F_Sound3dVelocity, 4, 1);
    Builtin_AddFunction("sound_3d_set_sound_distance", F_Sound3dDistance, 3, 1);
    Builtin_AddFunction("sound_3d_set_sound_cone", F_Sound3dCone, 7, 1);

    Builtin_AddFunction("cd_init", F_CdInit, 0, 1);
    Builtin_AddFunction("cd_present", F_CdPresent, 0, 1);
    Builtin_AddFunction("cd_number", F_CdNumber, 0, 1);
    Builtin_AddFunction("cd_playing", F_CdPlaying, 0, 1);
    Builtin_AddFunction("cd_paused", F_CdPaused, 0, 1);
    Builtin_AddFunction("cd_track", F_CdTrack, 0, 1);
    Builtin_AddFunction("cd_length", F_CdLength, 0, 1);
    Builtin_AddFunction("cd_track_length", F_CdTrackLength, 1, 1);
    Builtin_AddFunction("cd_position", F_CdPosition, 0, 1);
    Builtin_AddFunction("cd_track_position", F_CdTrackPosition, 0, 1);
    Builtin_AddFunction("cd_play", F_CdPlay, 2, 1);
    Builtin_AddFunction("cd_stop", F_CdStop, 0, 1);
    Builtin_AddFunction("cd_pause", F_CdPause, 0, 1);
    Builtin_AddFunction("cd_resume", F_CdResume, 0, 1);
    Builtin_AddFunction("cd_set_position", F_CdSetPosition, 1, 1);
    Builtin_AddFunction("cd_set_track_position", F_CdSetTrackPosition, 1, 1);
    Builtin_AddFunction("cd_open_door", F_CdOpenDoor, 0, 1);
    Builtin_AddFunction("cd_close_door", F_CdCloseDoor, 0, 1);
    Builtin_AddFunction("MCI_command", F_MciCommand, 1, 1);

    Builtin_AddFunction("audio_listener_position", F_ListenerPosition, 3, 1);
    Builtin_AddFunction("audio_listener_velocity", F_ListenerVelocity, 3, 1);
    Builtin_AddFunction("audio_listener_orientation", F_ListenerOrientation, 6, 1);
    Builtin_AddFunction("audio_emitter_position", F_EmitterPosition, 4, 1);
    Builtin_AddFunction("audio_emitter_velocity", F_EmitterVelocity, 4, 1);
    Builtin_AddFunction("audio_system", F_System, 0, 1);
    Builtin_AddFunction("audio_emitter_create", F_EmitterCreate, 0, 1);
    Builtin_AddFunction("audio_emitter_free", F_EmitterFree, 1, 1);
    Builtin_AddFunction("audio_play_sound", F_PlaySound, 3, 1);
    Builtin_AddFunction("audio_play_sound_on", F_PlaySoundOn, 4, 1);
    Builtin_AddFunction("audio_play_sound_at", F_PlaySoundAt, 9, 1);
    Builtin_AddFunction("audio_falloff_set_model", F_FalloffSetModel, 1, 1);
    Builtin_AddFunction("audio_stop_sound", F_StopSound, 1, 1);
    Builtin_AddFunction("audio_pause_sound", F_PauseSound, 1, 1);
    Builtin_AddFunction("audio_resume_sound", F_ResumeSound, 1, 1);
    Builtin_AddFunction("audio_pause_all", F_PauseAll, 0, 1);
    Builtin_AddFunction("audio_resume_all", F_ResumeAll, 0, 1);
    Builtin_AddFunction("audio_is_playing", F_IsPlaying, 1, 1);
    Builtin_AddFunction("audio_is_paused", F_IsPaused, 1, 1);
    Builtin_AddFunction("audio_exists", F_Exists, 1, 1);
    Builtin_AddFunction("audio_master_gain", F_MasterGain, 1, 1);
    Builtin_AddFunction("audio_emitter_exists", F_EmitterExists, 1, 1);
    Builtin_AddFunction("audio_get_type", F_GetType, 1, 1);
    Builtin_AddFunction("audio_emitter_gain", F_EmitterGain, 2, 1);
    Builtin_AddFunction("audio_emitter_pitch", F_EmitterPitch, 2, 1);
    Builtin_AddFunction("audio_emitter_falloff", F_EmitterFalloff, 4, 1);
    Builtin_AddFunction("audio_channel_num", F_ChannelNum, 1, 1);
    Builtin_AddFunction("audio_play_music", F_PlayMusic, 2, 0);
    Builtin_AddFunction("audio_stop_music", F_StopMusic, 0, 1);
    Builtin_AddFunction("audio_pause_music", F_PauseMusic, 0, 1);
    Builtin_AddFunction("audio_resume_music", F_ResumeMusic, 0, 1);
    Builtin_AddFunction("audio_music_is_playing", F_MusicIsPlaying, 0, 1);
    Builtin_AddFunction("audio_music_gain", F_MusicGain, 2, 1);
    Builtin_AddFunction("audio_sound_gain", F_SoundGain, 3, 1);
    Builtin_AddFunction("audio_sound_pitch", F_SoundPitch, 2, 1);
    Builtin_AddFunction("audio_stop_all", F_StopAll, 0, 1);
    Builtin_AddFunction("audio_sound_length", F_SoundLength, 1, 1);
    Builtin_AddFunction("audio_emitter_get_gain", F_EmitterGetGain, 1, 1);
    Builtin_AddFunction("audio_emitter_get_pitch", F_EmitterGetPitch, 1, 1);
    Builtin_AddFunction("audio_emitter_get_x", EmitterComponent<0, false>, 1, 1);
    Builtin_AddFunction("audio_emitter_get_y", EmitterComponent<1, false>, 1, 1);
    Builtin_AddFunction("audio_emitter_get_z", EmitterComponent<2, false>, 1, 1);
    Builtin_AddFunction("audio_emitter_get_vx", EmitterComponent<0, true>, 1, 1);
    Builtin_AddFunction("audio_emitter_get_vy", EmitterComponent<1, true>, 1, 1);
    Builtin_AddFunction("audio_emitter_get_vz", EmitterComponent<2, true>, 1, 1);
    Builtin_AddFunction("audio_listener_set_position", F_ListenerSetPosition, 4, 1);
    Builtin_AddFunction("audio_listener_set_velocity", F_ListenerSetVelocity, 4, 1);
    Builtin_AddFunction("audio_listener_set_orientation", F_ListenerSetOrientation, 7, 1);
    Builtin_AddFunction("audio_listener_get_data", F_ListenerGetData, 1, 1);
    Builtin_AddFunction("audio_set_master_gain", F_SetMasterGain, 2, 1);
    Builtin_AddFunction("audio_get_master_gain", F_GetMasterGain, 1, 1);
    Builtin_AddFunction("audio_sound_get_gain", F_SoundGetGain, 1, 1);
    Builtin_AddFunction("audio_sound_get_pitch", F_SoundGetPitch, 1, 1);
    Builtin_AddFunction("audio_get_name", F_GetName, 1, 1);
    Builtin_AddFunction("audio_sound_set_track_position", F_SoundSetTrackPosition, 2, 1);
    Builtin_AddFunction("audio_sound_get_track_position", F_SoundGetTrackPosition, 1, 1);
    Builtin_AddFunction("audio_group_load", F_GroupLoad, 1, 0);
    Builtin_AddFunction("audio_group_unload", F_GroupUnload, 1, 0);
    Builtin_AddFunction("audio_group_is_loaded", F_GroupIsLoaded, 1, 0);
    Builtin_AddFunction("audio_group_load_progress", F_GroupLoadProgress, 1, 0);
    Builtin_AddFunction("audio_group_name", F_GroupName, 1, 0);
    Builtin_AddFunction("audio_group_stop_all", F_GroupStopAll, 1, 0);
    Builtin_AddFunction("audio_group_set_gain", F_GroupSetGain, 3, 0);
    Builtin_AddFunction("audio_create_buffer_sound", F_CreateBufferSound, 6, 0);
    Builtin_AddFunction("audio_free_buffer_sound", F_FreeBufferSound, 1, 0);
    Builtin_AddFunction("audio_create_play_queue", F_CreatePlayQueue, 3, 0);
    Builtin_AddFunction("audio_free_play_queue", F_FreePlayQueue, 1, 0);
    Builtin_AddFunction("audio_queue_sound", F_QueueSound, 4, 0);
    Builtin_AddFunction("audio_start_recording", F_StartRecording, 1, 0);
    Builtin_AddFunction("audio_stop_recording", F_StopRecording, 1, 0);
    Builtin_AddFunction("audio_get_recorder_count", F_GetRecorderCount, 0, 0);
    Builtin_AddFunction("audio_get_recorder_info", F_GetRecorderInfo, 1, 0);
    Builtin_AddFunction("audio_sound_get_listener_mask", F_SoundGetListenerMask, 1, 1);
    Builtin_AddFunction("audio_sound_set_listener_mask", F_SoundSetListenerMask, 2, 1);
    Builtin_AddFunction("audio_emitter_get_listener_mask", F_EmitterGetListenerMask, 1, 1);
    Builtin_AddFunction("audio_emitter_set_listener_mask", F_EmitterSetListenerMask, 2, 1);
    Builtin_AddFunction("audio_get_listener_mask", F_GetListenerMask, 0, 1);
    Builtin_AddFunction("audio_set_listener_mask", F_SetListenerMask, 1, 1);
    Builtin_AddFunction("audio_get_listener_info", F_GetListenerInfo, 1, 1);
    Builtin_AddFunction("audio_get_listener_count", F_GetListenerCount, 0, 1);
    Builtin_AddFunction("audio_create_sync_group", F_CreateSyncGroup, 1, 0);
    Builtin_AddFunction("audio_destroy_sync_group", F_DestroySyncGroup, 1, 0);
    Builtin_AddFunction("audio_play_in_sync_group", F_PlayInSyncGroup, 4, 0);
    Builtin_AddFunction("audio_start_sync_group", F_StartSyncGroup, 1, 0);
    Builtin_AddFunction("audio_pause_sync_group", F_PauseSyncGroup, 1, 0);
    Builtin_AddFunction("audio_resume_sync_group", F_ResumeSyncGroup, 1, 0);
    Builtin_AddFunction("audio_stop_sync_group", F_StopSyncGroup, 1, 0);
    Builtin_AddFunction("audio_sync_group_get_track_pos", F_SyncGroupGetTrackPos, 1, 0);
    Builtin_AddFunction("audio_sync_group_debug", F_SyncGroupDebug, 1, 0);
    Builtin_AddFunction("audio_sync_group_is_playing", F_SyncGroupIsPlaying, 1, 0);
    Builtin_AddFunction("audio_create_stream", F_CreateStream, 1, 0);
    Builtin_AddFunction("audio_destroy_stream", F_DestroyStream, 1, 0);
    Builtin_AddFunction("audio_debug", F_Debug, 1, 0);
}
