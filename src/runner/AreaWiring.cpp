// Connects the areas of the runtime at process start: the tables through
// which the execution core, the window procedure and the chunk dispatcher
// reach the runner and each other. Each area owns its routines; this file
// only says which routine answers which call.
#include "runner/AreaWiring.h"

#include <cstdint>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioBuiltins.h"
#include "audio/AudioServices.h"
#include "audio/AudioWiring.h"
#include "audio/LegacySound.h"
#include "audio/SoundSystem.h"
#include "builtins/Debug.h"
#include "builtins/DsBuiltins.h"
#include "builtins/Registrars.h"
#include "builtins/ServiceBuiltins.h"
#include "builtins/ExternalCalls.h"
#include "js/JsBuiltins.h"
#include "runner/Extensions.h"
#include "runner/UsageReport.h"
#include "core/DsMap.h"
#include "net/AsyncRequest.h"
#include "net/HttpClient.h"
#include "net/NetworkBuiltins.h"
#include "net/NetworkEvents.h"
#include "net/SocketSlots.h"
#include "net/Winsock.h"
#include "runner/EventDispatch.h"
#include "core/Console.h"
#include "builtins/ActionServices.h"
#include "builtins/Actions.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/RValue.h"
#include "gfx/Camera.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/PngWrite.h"
#include "gfx/Window.h"
#include "input/Gamepad.h"
#include "input/GamepadBuiltins.h"
#include "input/Gestures.h"
#include "files/IniBuiltins.h"
#include "input/InputState.h"
#include "input/InteractionBuiltins.h"
#include "files/FileLocations.h"
#include "files/IoHooks.h"
#include "input/Joysticks.h"
#include "files/PlatformBuiltins.h"
#include "physics/PhysicsChecks.h"
#include "physics/PhysicsServices.h"
#include "builtins/SoundBuiltins.h"
#include "resources/ParticleEffects.h"
#include "resources/Particles.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/ByteCodeChunks.h"
#include "runner/ChunkDispatch.h"
#include "runner/CommandLine.h"
#include "runner/DataFile.h"
#include "runner/FrameServices.h"
#include "runner/FrameTick.h"
#include "runner/GameHeader.h"
#include "runner/DebugOverlay.h"
#include "runner/GameTimer.h"
#include "runner/Layer.h"
#include "runner/Options.h"
#include "runner/RoomDraw.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/Runner.h"
#include "runner/RunState.h"
#include "runner/RunnerErrors.h"
#include "runner/ScriptTable.h"
#include "runner/ShaderChunk.h"
#include "runner/TextureChunks.h"
#include "runner/TimelineMoments.h"
#include "core/Time.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Constants.h"
#include "vm/CollisionMask.h"
#include "vm/Event.h"
#include "vm/CollisionTree.h"
#include "vm/Instance.h"
#include "vm/Interpreter.h"
#include "vm/InstanceCommands.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
void ShowError(const char* message, bool abort) { Runner_ShowError(message, abort); }
void ShowMessage(const char* text) { g_RunnerDialogs.showMessage(text); }

bool ScriptGetCode(int32_t script, int32_t* codeIndex) {
    CScript* s = Script_GetByIndex(script);
    if (!s) return false;
    *codeIndex = s->codeIndex;
    return true;
}

// What the interpreter asks of the runner: the string table, scripts'
// byte code and the game's local slots.
const char* StringText(int32_t index, bool* exists) {
    *exists = index >= 0 && static_cast<uint32_t>(index) < g_StringTable.count;
    if (!*exists) return nullptr;
    const DataReader r(g_GameData, "STRG");
    const uint32_t record = r.U32(g_StringTable.listAt + 4 * static_cast<uint32_t>(index), "string record");
    return record ? r.Text(record + 4, "string") : nullptr;
}
bool ScriptCode(int32_t script, CCode** code, const char** name) {
    CScript* s = Script_GetByIndex(script);
    if (!s) return false;
    *code = s->code;
    *name = s->name;
    return true;
}
int32_t LocalSlotCount() { return g_CodeEntries.localSlots; }

void RoomGoto(int32_t room) { g_PendingRoom = room; }
double GameSpeedGet() { return Time_GetGameSpeed(&g_GameTimer); }
void GameSpeedSet(double fps) { Time_SetGameSpeed(&g_GameTimer, fps, Time_GetMicroseconds()); }
bool Version2() { return g_GameHeaderRead && g_GameHeader.Version2(); }
void RequestGameEnd() { g_PendingRoom = ROOM_END_GAME; }

bool CollisionPoint(CInstance* inst, float x, float y) { return inst->CollisionPoint(x, y, true); }

void ProcessMessages() { Run_ProcessMessages(); }
uint64_t FeatureMask() { return g_GameHeader.functionClasses; }
const char* ConfigName() { return g_GameHeader.configName; }
bool Restarted() { return !Runner_FirstPass; }
const char* LaunchArgs() { return g_CommandLine.launchArgs; }
void LaunchGame(const char* game, const char* folder, const char*) { Runner_RequestLaunch(game, folder); }

void PerformAsyncEvent(int32_t event, int32_t) { Event_DispatchAsync(event); }
void PostAsyncEvent(const IoAsyncEntry* entries, int count, int event) {
    std::vector<DsNamedValue> named;
    for (int i = 0; i < count; ++i) named.push_back({entries[i].key, entries[i].real, entries[i].text});
    Async_PostEvent(DS_MapCreateWithEntries(count, named.data()), event);
}

void FillFamily(void (*&slot)(), void (*registrar)()) {
    if (!slot) slot = registrar;
}

int32_t FrameNumber() {
    return static_cast<int32_t>(g_FrameTiming.frameNumber & 0x7FFFFFFF);
}
int64_t CameraFrameNumber() {
    return g_FrameTiming.frameNumber;
}

// Cameras of version-2 projects: one per room view, cloned with the room.
void CamerasReset() {
    CameraManager_Clear();
    Camera_CreateDefault();
}
int32_t CameraFromView(const DataReader& r, uint32_t entry) {
    auto f = [&](uint32_t at) { return static_cast<float>(r.I32(entry + at, "view entry")); };
    CCamera* c = Camera_CreateFromView(f(4), f(8), f(12), f(16), f(44), f(48), f(36), f(40),
                                       r.I32(entry + 52, "view entry"));
    return c ? c->id : -1;
}
int32_t CameraClone(int32_t id) {
    CCamera* c = Camera_Clone(id);
    return c ? c->id : -1;
}
void CameraDestroy(int32_t id) {
    Camera_Destroy(id);
}
void CamerasStartRoom(CRoom*) {
    CameraManager_Init();
}
// The corners of a view's camera from the rows of its inverse
// view-projection: T - X + Y, T + X + Y, T + X - Y, T - X - Y.
bool ViewCorners(int32_t view, float corners[8]) {
    if (!g_CurrentRoom || view < 0 || view >= ROOM_VIEW_COUNT) return false;
    CCamera* c = Camera_Find(g_CurrentRoom->views[view].cameraId);
    if (!c) return false;
    if (c->dirty) Camera_Rebuild(c);
    const float(*m)[4] = c->inverseViewProjection.m;
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; ++k) {
        corners[2 * k] = m[3][0] + sx[k] * m[0][0] + sy[k] * m[1][0];
        corners[2 * k + 1] = m[3][1] + sx[k] * m[0][1] + sy[k] * m[1][1];
    }
    return true;
}
bool SpritePlayback(int32_t index, double* speed, int32_t* type) {
    const CSprite* s = Sprite_Exists(index) ? Sprite_GetByIndex(index) : nullptr;
    if (!s) return false;
    *speed = s->playbackSpeed;
    *type = s->playbackSpeedType;
    return true;
}
// The camera scripts run with an instance of no object as self and other;
// `event_object` reads the camera's id meanwhile.
CInstance* CreateCameraInstance() {
    return new CInstance(0, 0, 0, -1, false);
}
void DeleteCameraInstance(CInstance* inst) {
    delete inst;
}
void RunCameraScript(int32_t script, int32_t cameraId) {
    CInstance* self = g_CameraManager.scriptInstance;
    if (!self) return;
    const int32_t object = g_CurrentEventObject;
    g_CurrentEventObject = cameraId;
    RValue result = Value_Undefined();
    Script_Perform(script, self, self, 0, &result, nullptr);
    Value_Release(&result);
    g_CurrentEventObject = object;
}

// The drawing state at the end of a game: no font, default alignment,
// opaque black, then the GPU state's defaults.
void ResetDrawState() {
    Draw_SetFont(-1);
    Draw_SetHAlign(0);
    Draw_SetVAlign(0);
    Draw_SetColour(0);
    Draw_SetAlpha(1.0f);
    GPUState_Reset();
}
// The options chunk's draw colour: the colour every game (re)start begins with.
void SetStartColour(uint32_t colour) {
    DrawColour.defaultColour = colour;
    DrawColour.colour = colour;
    DrawColour.alpha = static_cast<int32_t>(colour >> 24);
}
void SetCursor(int32_t cursor) {
    g_WindowConfig.showCursorOption = g_Options.showCursor;
    Graphics_SetCursor(cursor);
}
bool WindowVisible() {
    return Window_Visible;
}
void SetDrawEvents(bool on) {
    Run_DrawEnabled = on ? 1 : 0;
}
// action_sleep with redraw: the frame so far is drawn and shown, and a new
// one begins.
void RedrawFrame() {
    if (g_FrameServices.drawRoom) g_FrameServices.drawRoom();
    Graphics_EndFrame(Run_DrawEnabled != 0);
    Graphics_StartFrame();
}
// The sound resource built-ins over the audio area's legacy sound records.
int32_t LegacySoundKind(int32_t index) {
    const LegacySound* s = Sound_GetByIndex(index);
    return s ? s->kind : -1;
}
bool LegacySoundPreload(int32_t index) {
    const LegacySound* s = Sound_GetByIndex(index);
    return s && s->preload != 0;
}
void LegacySoundDiscard(int32_t index) {
    if (LegacySound* s = Sound_GetByIndex(index)) s->ReleaseHandle();
}
void LegacySoundRestore(int32_t index) {
    if (LegacySound* s = Sound_GetByIndex(index)) s->Prepare();
}
void ConnectSoundBuiltins() {
    SoundBuiltinServices& s = g_SoundBuiltinServices;
    s.audioGetName = Audio_GetName;
    s.audioExists = Audio_Exists;
    s.soundGetName = Sound_GetName;
    s.soundExists = Sound_Exists;
    s.soundGetKind = LegacySoundKind;
    s.soundGetPreload = LegacySoundPreload;
    s.soundDiscard = LegacySoundDiscard;
    s.soundRestore = LegacySoundRestore;
    s.soundAddFromFile = Sound_Add;
    s.soundReplace = Sound_Replace;
    s.soundRemove = Sound_Delete;
}

// The legacy particle actions over the particle systems: their one system
// is persistent and made at depth 0, on a layer where the room has layers.
void ConnectActionParticles() {
    ActionParticleServices& p = g_ActionParticles;
    p.systemCreate = [] { return Particle_SystemCreate(-1, true); };
    p.systemDestroy = Particle_SystemDestroy;
    p.systemClear = Particle_SystemClear;
    p.systemDepth = Particle_SystemDepth;
    p.typeCreate = Particle_TypeCreate;
    p.typeShape = Particle_TypeShape;
    p.typeSprite = Particle_TypeSprite;
    p.typeSize = Particle_TypeSize;
    p.typeColour2 = [](int32_t t, uint32_t a, uint32_t b) {
        Particle_TypeColor2(t, static_cast<int32_t>(a), static_cast<int32_t>(b));
    };
    p.typeColourMix = [](int32_t t, uint32_t a, uint32_t b) {
        Particle_TypeColorMix(t, static_cast<int32_t>(a), static_cast<int32_t>(b));
    };
    p.typeAlpha2 = Particle_TypeAlpha2;
    p.typeLife = Particle_TypeLife;
    p.typeSpeed = Particle_TypeSpeed;
    p.typeDirection = Particle_TypeDirection;
    p.typeGravity = Particle_TypeGravity;
    p.typeStep = Particle_TypeStep;
    p.typeDeath = Particle_TypeDeath;
    p.emitterCreate = Particle_EmitterCreate;
    p.emitterDestroy = Particle_EmitterDestroy;
    p.emitterRegion = Particle_EmitterRegion;
    p.emitterBurst = Particle_EmitterBurst;
    p.emitterStream = Particle_EmitterStream;
    g_ActionEffect = Effect_Create;
}

}  // namespace

void Runner_ConnectAreas() {
    RunnerServices& r = g_RunnerServices;
    r.showError = ShowError;
    r.showMessage = ShowMessage;
    r.traceConsole = g_TraceConsole;
    r.scriptGetCode = ScriptGetCode;
    r.scriptFindByName = Script_FindByName;
    r.isInGameData = Run_IsInGameData;
    r.roomGoto = RoomGoto;
    r.roomFirst = Room_GetFirst;
    r.roomLast = Room_GetLast;
    r.gameSpeedGet = GameSpeedGet;
    r.gameSpeedSet = GameSpeedSet;
    r.savePrepend = File_GetSavePrePend;
    r.executablePath = File_GetExecutablePath;
    r.forgetActivation = Step_ForgetInstance;
    // The instance commands validate room changes; theirs replaces the plain
    // request above.
    Commands_InstallServices();

    RoomServices& rooms = g_RoomServices;
    rooms.exists = Room_Exists;
    rooms.first = Room_GetFirst;
    rooms.last = Room_GetLast;
    rooms.previous = Room_GetPrevious;
    rooms.next = Room_GetNext;
    rooms.createInstance = Room_CreateInstance;
    rooms.createInstanceAtDepth = Room_CreateInstanceAtDepth;
    rooms.destroyedCount = &Instance_DestroyedCount;
    g_ResourceServices.findByName[RESOURCE_ROOM] = Room_FindByName;

    InterpreterServices& vm = g_InterpreterServices;
    vm.stringText = StringText;
    vm.scriptCode = ScriptCode;
    vm.localSlotCount = LocalSlotCount;
    vm.processMessages = ProcessMessages;

    FrameServices& f = g_FrameServices;
    f.treeAdd = Collision_AddInstance;
    f.treeDelete = Collision_DeleteTree;
    f.treeReset = Collision_ResetTree;
    f.treeRebuild = Collision_RebuildTree;
    f.treeExists = Collision_TreeExists;
    f.collisionStep = Collision_Pass;
    f.collisionPoint = CollisionPoint;
    f.joystickStep = Joystick_Update;
    f.gestureStep = Gesture_Update;
    f.platformPoll = Platform_Update;
    f.asyncStep = Async_Dispatch;
    f.networkPoll = Network_Poll;
    g_NetworkPerformEvent = Event_DispatchNetworking;
    g_NetworkResetAsyncMap = Network_ResetAsyncMap;
    g_AsyncPerformEvent = PerformAsyncEvent;
    g_IoPostAsyncEvent = PostAsyncEvent;
    Http_Install();
    f.usageReport = UsageReport_Send;
    Extension_Install();
    g_PlatformServiceRows = ServiceBuiltins_RegisterBlock;
    f.virtualKeysDraw = VirtualButton_Draw;
    f.virtualKeysReset = IO_ResetVirtualKeys;
    f.gamepadsAnnounce = Gamepads_ReportConnected;
    f.camerasReset = CamerasReset;
    f.cameraFromView = CameraFromView;
    f.cameraClone = CameraClone;
    f.cameraDestroy = CameraDestroy;
    f.camerasStartRoom = CamerasStartRoom;
    f.camerasEndRoom = CameraManager_FreeScriptInstance;
    f.applyState = GPUState_ApplyAll;
    f.resetDrawState = ResetDrawState;
    f.setDrawColour = SetStartColour;
    f.setCursor = SetCursor;
    f.setInterpolation = Texture_SetInterpolation;
    f.windowVisible = WindowVisible;
    f.viewCorners = ViewCorners;
    f.spritePlayback = SpritePlayback;
    f.worldCreate = PhysicsWorld_Create;
    f.worldCopy = PhysicsWorld_Copy;
    f.worldDestroy = PhysicsWorld_Destroy;
    f.worldStep = PhysicsWorld_Step;
    f.instanceCreateBody = Physics_CreateInstanceBody;
    Physics_InstallServices();
    f.particlesUpdate = Particle_UpdateAll;
    f.particlesStartRoom = Particle_RoomStart;
    f.particlesEndRoom = Particle_RoomEnd;
    f.particlesFreeAll = Particle_FreeAll;
    f.effectsClear = Effect_Clear;
    g_RoomDrawServices.particleDepthBelow = Particle_SystemsDepthBelow;
    g_RoomDrawServices.particlesDraw = Particle_DrawSystemsAtDepth;

    CameraServices& cameras = g_CameraServices;
    cameras.runScript = RunCameraScript;
    cameras.createScriptInstance = CreateCameraInstance;
    cameras.deleteScriptInstance = DeleteCameraInstance;
    cameras.frameNumber = CameraFrameNumber;
    g_ResourcesFrameNumber = FrameNumber;
    Display_SetDrawEvents = SetDrawEvents;
    g_ActionRedrawFrame = RedrawFrame;

    Builtins_FillFamilies(&g_BuiltinFamilies);
    FillFamily(g_BuiltinFamilies.files, Ini_RegisterBuiltins);
    FillFamily(g_BuiltinFamilies.interaction, Interaction_RegisterBuiltins);
    FillFamily(g_BuiltinFamilies.gamepad, GamepadFunctions_Register);
    // The operator built-ins of JavaScript mode come with the platform's, in
    // every mode, so the table's indices do not depend on the data file.
    FillFamily(g_BuiltinFamilies.platform, [] {
        Platform_RegisterBuiltins();
        JS_Operators_Register();
    });
    FillFamily(g_BuiltinFamilies.sound, Sound_RegisterBuiltins);
    FillFamily(g_BuiltinFamilies.networking, Network_RegisterBuiltins);
    g_PlatformRegisterConstants = Platform_RegisterConstants;
    g_PlatformRegisterGlobalVariables = Platform_RegisterVariables;

    // Screenshots and saved surfaces, sprites and backgrounds are files of
    // the save area like any other.
    PngWrite_StoreFile = File_StoreImage;
    TextureChunks_Install();
    Audio_Install(Chunk_SetReader);
    ConnectSoundBuiltins();
    ConnectActionParticles();
    g_AudioServices.debugFlags = &g_DebugSwitches.displayFlags;
    // The audio displays are drawn by the overlay, in its font.
    g_AudioServices.drawTextOutlined = [](float x, float y, uint32_t outline, uint32_t colour, const char* text) {
        Debug_DrawTextOutlined(x, y, outline, colour, "%s", text);
    };
    g_AudioServices.fillRect = Graphics_FillRect;
    g_AudioServices.textWidth = [](const char* text) { return static_cast<int32_t>(Debug_TextWidth(text, INT32_MAX)); };
    g_AudioServices.lineHeight = [] { return static_cast<int32_t>(g_DebugOverlay.lineHeight); };
    g_DebugOverlayServices.drawAudio = [](int display) {
        if (display == 0)
            Audio_DrawDebugOverlay();
        else
            Audio_DrawSyncGroupDebug();
    };
    g_DebugOverlayServices.paused = [] { return Run_Paused != 0; };
    ShaderChunk_Install();
    TimelineMoments_Install();
    Resources_InstallChunkReaders(Chunk_SetReader, Version2);
    Input_InstallServices();
    Window_InputHandler = Input_HandleWindowEvent;
    Window_OnFocusLost = Platform_MarkPause;
    g_IoProcessMessages = ProcessMessages;
    g_IoWindowActive = Window_HasFocus;
    g_IoFeatureMask = FeatureMask;
    g_PlatformRunner.configName = ConfigName;
    g_PlatformRunner.restarted = Restarted;
    g_PlatformRunner.launchArgs = LaunchArgs;
    g_PlatformRunner.launchGame = LaunchGame;
    Window_OnGameEndRequest = RequestGameEnd;
    RoomDraw_Install();
    Layers_Install();
    ParticleLayers_Install();
    DebugOverlay_Install();
}

void Runner_PublishGameInfo() {
    GameInfo& g = g_GameInfo;
    g.version2 = Version2();
    g.externalCallsOff = (g_GameHeader.infoFlags & INFO_STEAM) != 0 || g_CommandLine.steam;
    g.debugDisabled = g_GameHeader.debuggerDisabled != 0;
    g.collisionTree = g_Options.collisionTree || g.version2;
    g_CollisionIntegerMode = g_Options.collisionTreeBounding || g.version2;
    g.usageMaskBit57 = ((g_GameHeader.functionClasses >> 57) & 1) != 0;
    g.formatVersion = g_GameHeader.formatVersion;
    g.gameId = static_cast<int32_t>(g_GameHeader.gameId);
    g.displayName = g_GameHeader.displayName;
    g.projectName = g_GameHeader.projectName;
    g_DllCallsOff = g_CommandLine.externalCallsSkipped;
    g_VmSwitches.executionEnabled = g_CommandLine.executionOn;
    g_VmSwitches.vmTrace = g_CommandLine.vmTrace;
    Network_TraceEnabled = g_CommandLine.networkDebug;
    // The physics library's checks are reported only in the debug mode.
    Physics_AssertHook = g_CommandLine.physicsAssertHook ? Debug_PhysicsAssertHook : nullptr;
    g_VMTrace = g_CommandLine.trace;
}
