/*
 * Keeps one atomic count of nested suspensions; the compare-exchange loop lets concurrent resumes
 * lower it but never below zero.
 */
#include "WatchSuspension.h"

#include <atomic>

namespace {
std::atomic<int> g_suspended{0};
}

void SuspendWatchDirectories() { ++g_suspended; }

void ResumeWatchDirectories()
{
    int v = g_suspended.load();
    while (v > 0 && !g_suspended.compare_exchange_weak(v, v - 1)) {
    }
}

bool WatchDirectoriesSuspended() { return g_suspended.load() > 0; }

int WatchSuspensionCount() { return g_suspended.load(); }
