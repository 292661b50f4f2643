#include "core/Globals.h"
#include "debug/DebugLink.h"
#include "runner/Runner.h"
#include "vm/GameLink.h"

int main(int argc, char** argv) {
    Globals_StartUp();
    Debug_Install();
    return Runner_Main(argc, argv, GameLink_Fill);
}
