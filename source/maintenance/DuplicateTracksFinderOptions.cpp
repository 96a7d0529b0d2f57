/*
 * Loads and saves the finder's options, one value for each option under a common section. Load
 * fills in a default for a missing value and corrects the track count and the album name, while
 * Save writes the fields unchecked.
 */
#include "maintenance/DuplicateTracksFinderOptions.h"

#include "core/Registry.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Settings\\DupTracksFinder");

} // namespace

QString TDuplicateTracksFinderOptions::DefaultAlbumName()
{
    // The first argument is the context under which the translation is looked up. Changing it or
    // the text loses the translated name.
    return QCoreApplication::translate("TDuplicateTracksfinderForm", "Unbekanntes Album");
}

TDuplicateTracksFinderOptions TDuplicateTracksFinderOptions::Load()
{
    TDuplicateTracksFinderOptions o;
    o.Sampler = RegistryReadBoolDefault(kSection, QStringLiteral("Sampler"), true);
    o.SkipComplete = RegistryReadBoolDefault(kSection, QStringLiteral("SkipComplete"), true);
    o.SkipReviewed = RegistryReadBoolDefault(kSection, QStringLiteral("SkipReviewed"), true);
    o.UnifyAlbum = RegistryReadBoolDefault(kSection, QStringLiteral("UnifyAlbum"), false);
    // A stored 0 or -5 becomes 1, a stored 7 stays 7.
    o.TrackCount = std::max(1, RegistryReadIntegerDefault(kSection, QStringLiteral("TrackCount"), 2));
    o.AlbumName = RegistryReadStringDefault(kSection, QStringLiteral("AlbumName"), DefaultAlbumName());
    // The default above covers only a missing value, not one stored empty.
    if (o.AlbumName.isEmpty())
        o.AlbumName = DefaultAlbumName();
    return o;
}

void TDuplicateTracksFinderOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("Sampler"), Sampler);
    RegistryWriteBoolean(kSection, QStringLiteral("SkipComplete"), SkipComplete);
    RegistryWriteBoolean(kSection, QStringLiteral("SkipReviewed"), SkipReviewed);
    RegistryWriteBoolean(kSection, QStringLiteral("UnifyAlbum"), UnifyAlbum);
    RegistryWriteInteger(kSection, QStringLiteral("TrackCount"), TrackCount);
    RegistryWriteString(kSection, QStringLiteral("AlbumName"), AlbumName);
}
