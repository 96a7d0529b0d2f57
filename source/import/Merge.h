#pragma once
// TMerge, the library's write service. A caller creates its own engine, sets
// options, folder ids and events, runs one or a few operations and frees it.
// The engine works on the caller's thread over the global connection and is
// used by one thread at a time.
#include "import/MergeContext.h"

class TMerge : public TMergeContext {
public:
    TMerge() = default;
};
