#include "core/Globals.h"

int main(int argc, char** argv) {
    Globals_StartUp();
    return 0;
}
