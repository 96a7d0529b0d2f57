/*
 * Defines the flags once for the program, both starting false.
 */
#include "core/AudioDeviceState.h"

bool AudioDeviceReady[2] = {false, false};
