// Installs the sprites as the collision code's masks.
#pragma once

void Collision_InstallSpriteMasks();
