/*
 * Allocates and touches memory only when the kernel's free figure falls short.
 */
#include "core/MemoryProbe.h"

#include "core/ProcessStatus.h"
#include "core/SystemUtils.h"

void EnsureFreeRAM(int megabytes)
{
    if (TProcessStatusAPI::GetFreeMemoryMB() >= double(megabytes))
        return;
    TryAllocateRAM(megabytes);
}
