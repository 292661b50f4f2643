// The room as the execution core sees it.
//
// This is the least of a room that instances, with-iteration, event
// performing and the built-in variables need: its size, caption, speed and
// flags, its eight legacy backgrounds and eight views, and its two instance
// lists. The runner owns rooms (loading, switching, layers, tiles, cameras)
// and grows this record with the rest of its fields; the core only reads and
// writes the ones below.
#pragma once

#include <cstdint>

#include "core/OpenHashMap.h"
#include "vm/Limits.h"

class CInstance;
struct CLayer;          // runner/Layer.h
struct LayerElement;    // runner/Layer.h
struct CPhysicsWorld;
struct CCode;
struct RoomTile;        // runner/RoomClass.h
struct RoomEntryArray;  // runner/RoomClass.h

// The room's depth-ordered list of instances, linked through each
// instance's `next` and `prev`, ascending `sortedDepth` from head to tail.
struct InstanceList {
    CInstance* head;
    CInstance* tail;
    int32_t count;
};

// Inserts after every instance of equal depth; the instance's sortedDepth
// becomes its depth.
void InstanceList_InsertByDepth(InstanceList* list, CInstance* inst);
void InstanceList_Remove(InstanceList* list, CInstance* inst);

struct RoomBackground {
    bool visible;
    bool foreground;
    int32_t index;  // background resource
    float x, y;
    bool htiled, vtiled;
    float hspeed, vspeed;
    float xscale, yscale;
    int32_t blend;
    float alpha;
};

struct RoomView {
    bool visible;
    float xview, yview, wview, hview;
    int32_t xport, yport, wport, hport;
    float angle;
    int32_t hborder, vborder;
    int32_t hspeed, vspeed;
    int32_t object;  // object or instance followed
    int32_t surfaceId;
    int32_t cameraId;
};

struct CRoom {
    int32_t width = 0;
    int32_t height = 0;
    char* caption = nullptr;  // owned, memory-manager block
    int32_t speed = 0;
    bool persistent = false;
    int32_t colour = 0;
    bool showColour = false;
    RoomBackground backgrounds[ROOM_BACKGROUND_COUNT] = {};
    bool viewsEnabled = false;
    RoomView views[ROOM_VIEW_COUNT] = {};
    InstanceList active = {};
    InstanceList deactivated = {};
    CPhysicsWorld* physicsWorld = nullptr;

    // The runner's part (runner/RoomClass.h): the definition the room is
    // made from, its creation code, tiles and name.
    int32_t lastFoundTile = 0;
    bool clearViewBackgrounds = false;
    bool clearDisplay = true;
    char* creationCodeText = nullptr;
    CCode* creationCode = nullptr;
    bool physicsEnabled = false;
    int32_t physicsGravityX = 0, physicsGravityY = 0;
    float physicsScale = 0;
    int32_t* createdIds = nullptr;
    int32_t createdCount = 0;
    const uint8_t* definitionRecord = nullptr;
    const uint8_t* definitionBase = nullptr;
    int32_t tileCount = 0, tileCapacity = 0;
    RoomTile* tiles = nullptr;
    RoomEntryArray* storedTiles = nullptr;
    RoomEntryArray* storedInstances = nullptr;
    char* name = nullptr;
    bool ownsDefinition = false;
    uint8_t* privateDefinition = nullptr;
    int32_t deactivatedMode = 1;

    // Layers (runner/Layer.h): the list by ascending depth, layers by id,
    // elements by id with the last one found, and instances' elements by
    // instance id. The maps get their entries when first used.
    CLayer* layerFirst = nullptr;
    CLayer* layerLast = nullptr;
    int32_t layerCount = 0;
    OpenHashMap<int32_t, CLayer*> layerMap;
    OpenHashMap<int32_t, LayerElement*> elementMap;
    OpenHashMap<int32_t, LayerElement*> instanceElementMap;
    LayerElement* lastFoundElement = nullptr;
};

// The running room, its index and the pending room change (-1 none; a room
// index; -100 or -400 end the game; -200 restart).
extern CRoom* g_CurrentRoom;
extern int32_t g_CurrentRoomIndex;
extern int32_t g_PendingRoom;
// game_restart: the pending change becomes -200 (the frame tick restarts the
// game), with the debugger tag "Game restarted" when tags are on.
void Game_Restart();
