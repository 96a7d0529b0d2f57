#pragma once
// Where the engine keeps the audio check results (title.quality and the
// checkrel rows) in step with its preview cycle: made final at commit,
// discarded at rollback, moved when one title row takes the place of
// another. The analysis tools install them; without them nothing happens.
// Called on the engine's thread inside its transaction; failures reach the
// engine.
#include <functional>

struct TCheckInfoHooks {
    std::function<void()> Commit;
    std::function<void()> Rollback;
    std::function<void(int sourceTrackId, int targetTrackId)> Copy;
};

inline TCheckInfoHooks& CheckInfoHooks()
{
    static TCheckInfoHooks hooks;
    return hooks;
}
