#include "audio/AudioServices.h"

AudioServices g_AudioServices = {};
