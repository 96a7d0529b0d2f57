#pragma once
// Wires the library's loudness normaliser into the rip run, so that the
// "normalise after ripping" option works in the program and the driver alike.
void InstallRipNormalizer();
