/*
 * Plugs a non-interactive TNormalizeTree job into the static TCDRipRun::NormalizeHook. Mode 1
 * picks ReplayGain and any other value the gain tool, so -1 must not reach the hook.
 */
#include "CDRipNormalize.h"

#include "CDRip.h"
#include "analysis/NormalizeJob.h"

void InstallRipNormalizer()
{
    TCDRipRun::NormalizeHook = [](const QList<int>& albums, int mode, const std::function<void(int, int)>& progress) {
        TNormalizeTree job;
        job.Interactive = false;
        job.SetNormalizeMode(mode == 1 ? NORMALIZE_MODE_REPLAYGAIN : NORMALIZE_MODE_GAINTOOL);
        job.NormalizeAlbums(albums, false, progress);
    };
}
