#include "core/Globals.h"
#include "debug/DebugLink.h"
#include "runner/Runner.h"
#include "steam/SteamApi.h"
#include "vm/GameLink.h"

int main(int argc, char** argv) {
    Globals_StartUp();
    Debug_Install();
    Steam_Install();
    return Runner_Main(argc, argv, GameLink_Fill);
}
