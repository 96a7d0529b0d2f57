#pragma once
// Whether a job can have a given amount of memory before it starts.

// The kernel's figure answers when it reports at least megabytes free (no
// page is touched); with less, or without a figure, the memory is allocated
// and touched (TryAllocateRAM), which raises std::bad_alloc when it cannot
// be had.
void EnsureFreeRAM(int megabytes);
