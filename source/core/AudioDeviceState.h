#pragma once
// One flag per output: its device was initialised successfully. The player
// sets them; the import wizard reads [0] before offering checks that decode
// audio.
extern bool AudioDeviceReady[2];
