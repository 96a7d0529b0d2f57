#pragma once
// While suspended, the watched-folder threads ignore change notifications:
// operations that change the disk themselves bracket their work with these.
// The brackets nest; a resume without a suspension is ignored.
void SuspendWatchDirectories();
void ResumeWatchDirectories();
bool WatchDirectoriesSuspended();
int WatchSuspensionCount();

// Suspends for the lifetime of the object.
struct TWatchSuspension {
    TWatchSuspension() { SuspendWatchDirectories(); }
    ~TWatchSuspension() { ResumeWatchDirectories(); }
    TWatchSuspension(const TWatchSuspension&) = delete;
    TWatchSuspension& operator=(const TWatchSuspension&) = delete;
};
