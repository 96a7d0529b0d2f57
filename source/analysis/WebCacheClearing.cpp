/*
 * Empties the chosen caches one after another and collects a short name for each one cleared; a
 * failed step is logged and the next one still runs.
 */
#include "analysis/WebCacheClearing.h"

#include "analysis/PuidTools.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "database/Connection.h"

namespace {

constexpr const char* kSender = "TClearCacheForm";

bool Empty(THTTPCache* cache)
{
    // A null cache counts as not emptied, so its name stays out of the result.
    if (!cache)
        return false;
    try {
        cache->Clear();
        return true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Clearing %1").arg(cache->CacheFolder()), &e);
        return false;
    }
}

} // namespace

QStringList ClearWebCaches(const TWebCacheChoice& choice)
{
    QStringList done;
    if (choice.MusicBrainz && Empty(GeneralHTTPCache()))
        done << QStringLiteral("mb");
    if (choice.Recognition) {
        if (Empty(MusicRecognitionHTTPCache()))
            done << QStringLiteral("ams");
        // Resetting the check dates needs the database, so it is skipped without a connection. A
        // failure here leaves "ams" in the result, since that cache is already empty.
        if (GlobalConnection) {
            try {
                TPUIDHelper::ResetPuidCacheCheckDates();
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("ResetPuidCacheCheckDates"), &e);
            }
        }
    }
    // What failed here is only looked up again later.
    if (Empty(FingerprintHTTPCache()))
        done << QStringLiteral("fingerprint");
    if (choice.Video && Empty(VideoSearchHTTPCache()))
        done << QStringLiteral("yt");
    return done;
}
