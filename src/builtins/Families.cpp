#include "builtins/DialogBuiltins.h"
#include "builtins/DsBuiltins.h"
#include "builtins/ExternalCalls.h"
#include "builtins/Highscores.h"
#include "builtins/ActionServices.h"
#include "buffers/BufferTable.h"
#include "builtins/FileFamily.h"
#include "builtins/GraphicsBuiltins.h"
#include "builtins/LayerBuiltins.h"
#include "builtins/PhysicsFamily.h"
#include "builtins/ParticleBuiltins.h"
#include "builtins/Registrars.h"
#include "builtins/SpriteBuiltins.h"
#include "builtins/StringBuiltins.h"

void Math_RegisterBuiltins() {
    RandomBuiltins_Register();
    MathBuiltins_Register();
    StringBuiltins_Register();
    ArrayBuiltins_Register();
}

void Game_RegisterBuiltins() {
    MotionBuiltins_Register();
    CollisionBuiltins_Register();
    InstanceBuiltins_Register();
    ActivationBuiltins_Register();
    RoomBuiltins_Register();
    MotionPlanningBuiltins_Register();
}

void Action_RegisterBuiltins() {
    ScoreActions_ResetParticles();
    ActionBuiltins_Register();
    ScoreActions_Register();
}

// "HighScore..": the table of this run pass, read from its file; the
// interaction registrar gets its dialog and highscore rows.
void HighScore_Start() {
    Score_Clear();
    Score_LoadFile();
    DialogBuiltins_Install();
}

void Misc_RegisterBuiltins() {
    EventBuiltins_Register();
    DebugBuiltins_Register();
    WindowPlatformBuiltins_Register();
    GameSpeedBuiltins_Register();
    DateBuiltins_Register();
    ExternalBuiltins_Register();
}

void Builtins_FillFamilies(BuiltinFamilies* families) {
    families->game = Game_RegisterBuiltins;
    families->math = Math_RegisterBuiltins;
    families->actions = Action_RegisterBuiltins;
    families->misc = Misc_RegisterBuiltins;
    families->files = FileFunctions_Register;
    families->inputDialogs = HighScore_Start;
    families->buffers = Buffer_RegisterFunctions;
    families->dataStructures = DS_RegisterFunctions;
    families->resources = Resource_RegisterBuiltins;
    families->particles = Particle_RegisterBuiltins;
    families->graphics = Graphics_RegisterBuiltins;
    families->d3d = D3DBuiltins_Register;
    families->shaders = ShaderBuiltins_Register;
    families->vertexFormats = VertexFormatBuiltins_Register;
    families->vertexBuffers = VertexBufferBuiltins_Register;
    families->physics = Physics_RegisterBuiltins;
    families->layers = Layer_RegisterBuiltins;
}
