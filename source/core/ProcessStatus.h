#pragma once
// Machine and process figures from /proc, in megabytes (1 MB = 1,048,576
// bytes) as doubles; -1 (or 0 where said) when a figure cannot be read.
#include <QString>

class TProcessStatusAPI {
public:
    // Physical memory of the machine: total and available (MemAvailable).
    static void GetPhysicalMemoryMB(double& total, double& available);
    // Virtual size of the own process; -1 when unknown.
    static double GetVirtualSizeMB();
    // Resident set and swapped-out size of the own process; 0 and 0 when unknown.
    static void GetProcessMemoryMB(double& workingSet, double& pageFileUsage);
    // Memory the process can still use: the smaller of the address space left
    // and the available physical memory.
    static double GetFreeMemoryMB();
    // Returns when at least 10 MB can still be used; otherwise logs, may ask
    // the user to free memory and retry, and else raises EMelomark.
    static void EnsureFreeMemory(bool askUser);
    // True when a process runs whose executable's file name or full path
    // equals name (ignoring case).
    static bool IsProcessRunning(const QString& name);
    // Address space the process may use (RLIMIT_AS, else the 47-bit user space).
    static double SupportedAddressSpaceMB();
};

// Bounds of the memory budget that the settings dialog offers.
void CalcMemoryBudget(double current, double& maximum, double& suggestion);
// Memory the program's heap has handed out.
double GetAllocatedMemoryMB();
// A 64-bit program never runs under a 32-bit emulation layer here.
bool IsWow64();

class TCPUInfo {
public:
    // The processor clock as "%1.1n GHz" in the user's locale, or "---".
    static QString GetCPUSpeedText();
};
