#include "runner/FrameServices.h"

// Every routine starts null: the areas that provide them install them.
FrameServices g_FrameServices = {};
