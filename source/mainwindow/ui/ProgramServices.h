#pragma once
// The services the program wires into its subsystems before its first
// window: the merge engine's services, the hooks of the database, tag and
// search layers, the audio fingerprints, the commit's status files and
// playlist rewrites, the rip normaliser and, when a QApplication runs, the
// windows that the engines open themselves (delete confirmation, additional
// artists, the LAME set-up, the library's dialogs, the spectrum painters).
// MeloMK and the test driver both call it, so a driver command runs with
// every service the program has. The question service stays the caller's:
// the program asks with windows, the driver answers from its script.
void InstallProgramServices();
