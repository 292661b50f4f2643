// What the physics area gives the rest of the runtime: the rooms' worlds
// (made, copied, destroyed and stepped by the room and the frame loop) and
// the core's table of body routines behind the phy_* variables and the
// instances' bodies.
#pragma once

#include <cstdint>

struct CPhysicsWorld;
struct CRoom;
class CInstance;

// A room's world with its gravity, as room load makes it.
CPhysicsWorld* PhysicsWorld_Create(float pixelToMetreScale, int32_t updateSpeed, float gravityX,
                                   float gravityY);
CPhysicsWorld* PhysicsWorld_Copy(const CPhysicsWorld* source);
void PhysicsWorld_Destroy(CPhysicsWorld* world);
void PhysicsWorld_Step(CPhysicsWorld* world, int32_t gameSpeed, bool anyInstanceHasPath);
// CInstance::CreatePhysicsBody, for the room's instance creation.
void Physics_CreateInstanceBody(CInstance* inst, CRoom* room);

// Fills g_PhysicsServices.
void Physics_InstallServices();
// Steps per second: the game speed in projects with the game speed timer,
// else the current room's speed (0 without a room).
int32_t Physics_StepsPerSecond();
