// What the frame loop and the rooms ask of areas that other parts of the
// runtime build: layers and cameras (version-2 projects), physics worlds,
// the collision tree, particles, timelines, the asynchronous event sources,
// the debugger link, extensions and saved games. Each owner installs its
// routines at start-up; a null routine means the area is not running, and
// the loop then does what is true without it (no layer to start, no tree to
// rebuild, no particles to update, no event to raise).
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

class CInstance;
struct CRoom;
struct CPhysicsWorld;

struct FrameServices {
    // Layers of a room.
    // Layer_LoadRoomLayers: the list at `listAt` (0 none), read through the
    // room reader's bounds.
    void (*layersLoad)(CRoom* room, const DataReader& reader, uint32_t listAt);
    void (*layersCopy)(CRoom* target, const CRoom* source);                   // Layer_CopyRoomLayers
    void (*layersStart)(CRoom* room);                                         // Layer_StartRoom
    void (*layersRelease)(CRoom* room);                                       // the room's layer runtime
    void (*layersAnimate)(CRoom* room);                                       // Room_AnimateLayers
    void (*instancePlace)(CRoom* room, CInstance* inst);        // Layer_PlaceInstance
    void (*instanceToAssignedLayer)(CRoom* room, CInstance* inst);  // the layer the room data gives its id
    void (*instanceDetach)(CRoom* room, CInstance* inst);       // Layer_DetachInstance

    // Cameras.
    int32_t (*cameraFromView)(const DataReader& r, uint32_t viewEntry);  // Camera_CreateFromRoomView
    int32_t (*cameraClone)(int32_t camera);                                  // Camera_Clone; -1 none
    void (*cameraDestroy)(int32_t camera);
    void (*camerasReset)();                 // CameraManager_Clear and Camera_CreateDefault
    void (*camerasStartRoom)(CRoom* room);  // the camera manager's room set-up
    void (*camerasEndRoom)();               // frees the camera manager's script instance

    // Physics worlds.
    CPhysicsWorld* (*worldCreate)(float pixelsToMetres, int32_t updateSpeed, float gravityX, float gravityY);
    CPhysicsWorld* (*worldCopy)(const CPhysicsWorld* world);
    void (*worldDestroy)(CPhysicsWorld* world);
    void (*worldStep)(CPhysicsWorld* world, int32_t speed, bool anyPath);  // PhysicsWorld_Step
    void (*instanceCreateBody)(CInstance* inst, CRoom* room);             // CInstance::CreatePhysicsBody

    // The collision tree and pass.
    void (*treeAdd)(CInstance* inst);  // Collision_AddInstance
    void (*treeDelete)();
    void (*treeReset)();    // an empty tree
    void (*treeRebuild)();  // from the room's active instances
    bool (*treeExists)();
    void (*collisionStep)();  // Step_Collisions

    // Stages of other areas.
    void (*garbageCollect)();          // ZVObject_CollectGarbage
    void (*applyState)();              // GPUState_ApplyAll
    void (*applyPendingLoad)();        // Buffer_ApplyPendingLoad
    void (*platformPoll)();            // Platform_Poll
    void (*networkPoll)();             // Network_Poll
    void (*steamTick)();               // Steam_Tick, right after the network polling
    void (*steamShutdown)();           // Steam_Shutdown, after the sockets are closed
    void (*joystickStep)();            // Step_Joysticks
    void (*gestureStep)();             // the gesture update of the mouse stage
    void (*asyncStep)();               // the platform's asynchronous events and HTTP requests
    void (*particlesUpdate)();         // Particles_UpdateAuto
    void (*particlesStartRoom)();
    void (*particlesEndRoom)();
    void (*particlesFreeAll)();        // Particle_FreeAll, at the end of a game
    void (*effectsClear)();            // Effects_Clear
    void (*virtualKeysReset)();        // IO_ResetVirtualKeys
    void (*virtualKeysDraw)();         // IO_DrawVirtualKeys
    void (*gamepadsAnnounce)();        // Gamepad_AnnounceConnected
    void (*fitWindowToViews)(CRoom* room);
    void (*usageReport)();             // sent once, at the end of the first Draw stage
    void (*debugTick)();               // Debug_Tick
    void (*debugStart)();              // opens the debugger link when the command line asks for it
    void (*debugStop)();               // closes it
    void (*resetDrawState)();          // Draw_ResetState and the GPU state reset
    void (*setCursor)(int32_t cursor);   // the window's cursor: 0 default, -1 none
    void (*setInterpolation)(bool on);   // texture interpolation
    void (*setDrawColour)(uint32_t colour);

    // Questions of other areas.
    // A sprite's playback speed and its type (1 frames per game frame, else
    // frames per second); false when there is no such sprite.
    bool (*spritePlayback)(int32_t sprite, double* speed, int32_t* type);
    bool (*collisionPoint)(CInstance* inst, float x, float y);  // CInstance::CollisionPoint, precise
    // The four corners (x, y pairs) of a view's camera in a version-2
    // project; false without a camera.
    bool (*viewCorners)(int32_t view, float corners[8]);
    bool (*windowVisible)();                                     // window_get_visible
    bool (*timelineMoments)(int32_t timeline, int32_t* count);   // false: no such timeline
    float (*timelineMomentTime)(int32_t timeline, int32_t moment);
    void (*timelinePerformMoment)(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);

    // Audio.
    void (*audioTick)();           // Audio_Tick, once a frame
    void (*audioStopAll)();        // Sound_StopAll and Audio_StopAll
    bool (*audioPrepare)();        // Sound_Prepare and Audio_Prepare
    void (*audioPrepareGroups)();  // AudioGroups_Prepare
    void (*audioShutdown)();       // the sounds and audio assets

    // Drawing: the Draw stage's frame (views, layers, draw events, GUI).
    void (*drawRoom)();

    // Extensions.
    bool (*extensionsInit)();   // Extension_RunInitFunctions
    bool (*extensionsFinal)();  // Extension_RunFinalFunctions
    bool (*extensionsPrepare)();
};

extern FrameServices g_FrameServices;
