// The physics built-ins: the family registrar ("Physics..") and the
// registrars of its files, run in the order of the family's table.
#pragma once

constexpr const char* PHYSICS_NO_WORLD = "The current room does not have a physics world representation";

void PhysicsJointBuiltins_Register();
void PhysicsParticleBuiltins_Register();
void Physics_RegisterBuiltins();
